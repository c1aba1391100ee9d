#pragma once

#include "engine/objects/component.h"

// Applies the saved mute switches to the sound manager's user volumes when it starts with
// its scene (after the save store has loaded the record).
class StartSoundSetter : public Engine::Component {
protected:
    void Start() override;
};
