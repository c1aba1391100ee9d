/*
 * Polls an amount at each fixed step and redraws the text only on a change, with subclasses
 * supplying the amount and its format. Coin bursts run separately as routines and report back
 * through their landing action.
 */
#include "effects/currency_ui_text.h"

#include <utility>

#include "assist/to_string_with_unit.h"
#include "base/log.h"
#include "effects/coin_burst.h"
#include "engine/drawing/image.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/text/text.h"

using namespace Engine;

void CurrencyUIText::Start() {
    RequireWire(targetText != nullptr, "CurrencyUIText", "targetText");
    // Shows prevMoney, not the stored amount. If that is 0 and 500 is stored, the first fixed step
    // sees the difference and writes 500.
    if (targetText != nullptr) targetText->set_text(Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(prevMoney));
}

void CurrencyUIText::FixedUpdate() {
    const double value = StoredValue();
    if (value == prevMoney) return;
    prevMoney = value;
    if (targetText != nullptr) targetText->set_text(ChangedText(value));
}

void CurrencyUIText::PlayBurst(Transform* from, Transform* to, std::int32_t count, std::function<void()> onLand) {
    // Tested before the pointers, so a burst of no coins logs no warning.
    if (count <= 0) return;
    if (from == nullptr || to == nullptr) {
        Log::Warning("{}: a coin flight without {}; no coins", gameObject()->name(),
                     from == nullptr ? "source" : "target");
        return;
    }
    CoinBurst burst;
    burst.sprite = iconImage != nullptr ? iconImage->sprite() : nullptr;
    burst.parent = transform()->root();
    burst.from = from;
    burst.to = to;
    burst.count = count;
    burst.onLand = std::move(onLand);
    StartRoutine(CoinBurst::Run(std::move(burst)));
}

void CurrencyUIText::LandOnCounter() {
    if (animator == nullptr) return;
    animator->set_enabled(true);
    // Coins landing close together would otherwise keep restarting the animation: at 0.3 the
    // landing is ignored, at 0.5 it restarts.
    if (animator->normalizedTime() < 0.5f) return;
    animator->Play(kLandingState, 0.0f);
    CoinBurst::PlayLandingSound();
}
