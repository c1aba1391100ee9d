#pragma once

#include <string>

#include "base/math.h"
#include "engine/objects/component.h"

namespace Engine {
class Text;
}  // namespace Engine

// A short floating text (the next attempt's chance, a bonus line): it pops in from a large
// scale with a fading shadow copy behind it, stays opaque, then fades out frame by frame.
class EffectText : public Engine::Component {
public:
    // The colour of the bonus lines of rewards (a restore, the 10x sale, costume bonuses).
    static constexpr Engine::Color kRewardColor{0.0f, 1.0f, 1.0f, 1.0f};

    Engine::Text* targetText = nullptr;
    Engine::Text* shadowText = nullptr;  // drawn behind the text
    float startDuration = 0.3f;          // seconds of the pop-in and of the shadow's fade
    float alphaOneduration = 1.0f;       // seconds fully opaque, from the start of the pop-in
    float duration = 0.5f;               // seconds of the fade-out, counted in frames of 1/60 s
    float popScale = 2.0f;               // the scale the text pops in from
    Engine::RoutineHandle alphaHandle;

    // Shows text in textColor (0..1 each) from the start of the effect; a running showing
    // is replaced.
    void InitPercentText(const std::string& text, Engine::Color textColor);

private:
    Engine::Routine FadeAlpha();
};
