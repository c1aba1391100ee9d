#include "forging/attempt/blacksmith_animations.h"

#include <memory>

#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"

using namespace Engine;

namespace {

// Arm angles about the shoulder, degrees, counter-clockwise from hanging straight down;
// the blacksmith faces right and the hammer is held across the hand, head forward, so
// at the blow the arm reaches forward and the head comes down on the weapon before him.
constexpr float kRest = 25.0f;
constexpr float kRaised = 165.0f;
constexpr float kStruck = 35.0f;  // the head on the weapon lying on the anvil

Vector3 Arm(float degrees) { return {0.0f, 0.0f, degrees}; }

struct Clips {
    std::shared_ptr<AnimationClip> idle;
    std::shared_ptr<AnimationClip> charging;
    std::shared_ptr<AnimationClip> hammering;
    std::shared_ptr<AnimationClip> hammeringToIdle;
};

Clips BuildClips() {
    Clips clips;

    clips.idle = std::make_shared<AnimationClip>("PlayerIdle", 1.6f, true);
    clips.idle
        ->AnimateRotation(
            "leftArm",
            {{0.0f, Arm(kRest), Ease::InOutSine}, {0.8f, Arm(kRest + 6.0f), Ease::InOutSine}, {1.6f, Arm(kRest)}})
        .AnimateScale("body", {{0.0f, {1.0f, 1.0f, 1.0f}, Ease::InOutSine},
                               {0.8f, {1.0f, 1.02f, 1.0f}, Ease::InOutSine},
                               {1.6f, {1.0f, 1.0f, 1.0f}}});

    // Raised in a quarter of a second, then a small tremble while the gauge runs.
    clips.charging = std::make_shared<AnimationClip>("PlayerCharging", 0.45f, true);
    clips.charging->AnimateRotation("leftArm", {{0.0f, Arm(kRaised - 4.0f), Ease::InOutSine},
                                                {0.22f, Arm(kRaised + 4.0f), Ease::InOutSine},
                                                {0.45f, Arm(kRaised - 4.0f)}});

    // Down fast, a beat on the anvil, then back up for the next blow.
    clips.hammering = std::make_shared<AnimationClip>("PlayerHammering", BlacksmithAnimations::kHammeringLength);
    clips.hammering
        ->AnimateRotation("leftArm", {{0.0f, Arm(kRaised), Ease::InQuad},
                                      {BlacksmithAnimations::kBlowTime, Arm(kStruck), Ease::OutQuad},
                                      {BlacksmithAnimations::kHammeringLength, Arm(kRaised)}})
        .AddEvent(BlacksmithAnimations::kBlowTime, "PlayHammeringHitEvent")
        .AddEvent(BlacksmithAnimations::kHammeringLength, "HammeringEvent");

    // The last blow, and the arm comes back to rest.
    clips.hammeringToIdle =
        std::make_shared<AnimationClip>("PlayerHammeringToIdle", BlacksmithAnimations::kHammeringToIdleLength);
    clips.hammeringToIdle
        ->AnimateRotation("leftArm", {{0.0f, Arm(kRaised), Ease::InQuad},
                                      {BlacksmithAnimations::kBlowTime, Arm(kStruck), Ease::OutQuad},
                                      {BlacksmithAnimations::kHammeringToIdleLength, Arm(kRest)}})
        .AddEvent(BlacksmithAnimations::kBlowTime, "PlayHammeringHitEvent")
        .AddEvent(BlacksmithAnimations::kHammeringToIdleLength, "HammeringEvent");

    return clips;
}

}  // namespace

void BlacksmithAnimations::AddStates(Animator& animator) {
    static const Clips clips = BuildClips();
    animator.AddState("PlayerIdle", clips.idle);
    animator.AddState("PlayerCharging", clips.charging);
    animator.AddState("PlayerHammering", clips.hammering);
    animator.AddState("PlayerHammeringToIdle", clips.hammeringToIdle);
}
