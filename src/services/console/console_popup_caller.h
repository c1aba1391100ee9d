#pragma once

#include "engine/objects/component.h"

// Opens the development console with the back-quote key. Only in the development build
// (the desktop game started with --dev); players never reach it.
class Console_PopupCaller : public Engine::Component {
protected:
    void Update() override;
};
