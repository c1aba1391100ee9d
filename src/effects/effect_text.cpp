#include "effects/effect_text.h"

#include <algorithm>
#include <cmath>

#include "assist/resource_object_pooler.h"
#include "assist/wait_for_second_pooler.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/text/text.h"
#include "engine/time/time.h"
#include "engine/tweens/tweens.h"

using namespace Engine;

namespace {
constexpr float kFramesPerSecond = 60.0f;  // the fade counts frames of the game's frame rate
constexpr float kShadowShade = 0.7f;
constexpr float kShadowStartScale = 2.0f;

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
}  // namespace

void EffectText::InitPercentText(const std::string& text, Color textColor) {
    gameObject()->SetActive(true);

    Transform* shadowTransform = shadowText != nullptr ? shadowText->transform() : nullptr;
    if (shadowText != nullptr) KillTweensOf(shadowText);
    KillTweensOf(transform());
    if (shadowTransform != nullptr) KillTweensOf(shadowTransform);

    if (targetText != nullptr) {
        targetText->set_color(textColor);
        targetText->set_text(text);
        targetText->set_color(WithAlpha(targetText->color(), 1.0f));
    }
    if (shadowText != nullptr) {
        const Color shade{textColor.r * kShadowShade, textColor.g * kShadowShade, textColor.b * kShadowShade,
                          textColor.a * kShadowShade};
        shadowText->set_color(shade);
        shadowText->set_text(text);
        shadowText->set_color(WithAlpha(shade, 1.0f));
        DOColor(shadowText, WithAlpha(shade, 0.0f), startDuration).SetEase(Ease::Linear);
    }

    transform()->set_localScale({popScale, popScale, 0.0f});
    if (shadowTransform != nullptr) shadowTransform->set_localScale({kShadowStartScale, kShadowStartScale, 0.0f});
    DOScale(transform(), Vector3::One(), startDuration).SetEase(Ease::InBack);
    if (shadowTransform != nullptr) DOScale(shadowTransform, Vector3::One(), startDuration).SetEase(Ease::Linear);

    if (alphaHandle) StopRoutine(alphaHandle);
    alphaHandle = StartRoutine(FadeAlpha());
}

Routine EffectText::FadeAlpha() {
    co_await Brannoc::Assist::WaitForSecondPooler::GetWaitForSeconds(alphaOneduration);

    const float frames = std::floor(duration * kFramesPerSecond);
    const Color c = targetText != nullptr ? targetText->color() : Color::White();
    // A one-frame fade has no second step to divide by: it shows its first step only.
    const float lastStep = std::max(frames - 1.0f, 1.0f);
    for (float i = 0.0f; i < frames; i += Time::timeScale()) {
        // A time scale below 1 takes steps between the whole ones, past the last of them.
        const float alpha = std::clamp(1.0f - i / lastStep, 0.0f, 1.0f);
        if (targetText != nullptr) targetText->set_color(WithAlpha(c, alpha));
        co_await NextFrame{};
    }

    if (targetText != nullptr) targetText->set_color(WithAlpha(targetText->color(), 0.0f));
    alphaHandle = {};
    // A text handed out by the pool goes back to it; one of the scene stays, transparent.
    if (Brannoc::Assist::ResourceObjectPooler::instance != nullptr) {
        Brannoc::Assist::ResourceObjectPooler::instance->ReturnTheObject(gameObject());
    }
}
