#pragma once

#include "engine/objects/component.h"

namespace Brannoc::Assist {

// Keeps the screen from dimming or sleeping while the app runs: an idle game is watched
// more than it is touched.
class DoNotSleepModeScript : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace Brannoc::Assist
