#pragma once

#include "engine/objects/component.h"

namespace Brannoc::Assist {

// Plays the button click; scene buttons call Play on click.
class PlayClickSound : public Engine::Component {
public:
    static constexpr const char* kClickClip = "Sounds/SFX/ButtonClick";

    void Play();
};

}  // namespace Brannoc::Assist
