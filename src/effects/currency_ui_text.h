#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/objects/component.h"

namespace Engine {
class Animator;
class Image;
class Text;
class Transform;
}  // namespace Engine

// What the four currency counters share: each follows one amount of the player record at
// every fixed step and rewrites its text when the amount changed; nobody else writes the
// text. The coin effects are decoration and never touch the amounts.
class CurrencyUIText : public Engine::Component {
public:
    static constexpr const char* kLandingState = "CoinEarnAnimation";

    Engine::Text* targetText = nullptr;
    Engine::Image* iconImage = nullptr;  // its picture goes onto every coin of this counter
    double prevMoney = 0.0;              // the amount the text shows now
    Engine::Animator* animator = nullptr;

    // The amount this counter follows, read from the player record.
    virtual double StoredValue() const = 0;

protected:
    // The text of an amount after a change (the text at start is always the unit form).
    virtual std::string ChangedText(double value) const = 0;

    void Start() override;
    void FixedUpdate() override;

    // Launches count coins from `from` to `to` on this counter; onLand runs for every coin
    // that arrives. Nothing for a count of 0 or less, or without a source or target.
    void PlayBurst(Engine::Transform* from, Engine::Transform* to, std::int32_t count, std::function<void()> onLand);
    // The landing on the counter itself: the landing animation restarts, with a pop, only
    // once the running animation is at least half played.
    void LandOnCounter();
};
