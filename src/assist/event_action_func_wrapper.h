#pragma once

#include <cstdint>

#include "assist/event_action.h"

namespace Brannoc::Assist {

// One registration on the global event bus: the id handed out by AddEvent and the listener.
struct EventActionFuncWrapper {
    std::int32_t eventId = 0;
    EventAction action;
};

}  // namespace Brannoc::Assist
