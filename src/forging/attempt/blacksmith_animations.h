#pragma once

namespace Engine {
class Animator;
}  // namespace Engine

// The blacksmith's animation states, built in code. The clips move the children of the
// character object: "leftArm" swings about the shoulder (the hammer rides in its hand),
// "body" breathes.
//
// "PlayerIdle" loops at rest; "PlayerCharging" raises the hammer and holds it trembling;
// "PlayerHammering" brings it down (the blow calls PlayHammeringHitEvent) and up again,
// ending with HammeringEvent; "PlayerHammeringToIdle" is the last blow, ending at rest.
class BlacksmithAnimations {
public:
    // Length of a hammering clip and the time of its blow, in seconds.
    static constexpr float kHammeringLength = 0.3f;
    static constexpr float kHammeringToIdleLength = 0.4f;
    static constexpr float kBlowTime = 0.12f;

    // Adds the four states to the animator (replacing states of those names).
    static void AddStates(Engine::Animator& animator);
};
