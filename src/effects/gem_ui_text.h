#pragma once

#include <cstdint>

#include "effects/currency_ui_text.h"

// The gem counter. It shows the unit form of 0 at start and the grouped whole number
// ("N0") after the first change. Gems spent fly to what they bought, which pulses.
class GemUIText : public CurrencyUIText {
public:
    static inline GemUIText* instance = nullptr;
    static constexpr float kPulseScale = 1.5f;

    std::int32_t effectCount = 30;  // coins per effect

    double StoredValue() const override;

    // Coins fly from `from` to this counter (gems earned).
    void AddMoney(Engine::Transform* from);
    // Coins fly from this counter to `to` (gems spent on what `to` shows).
    void ConsumeMoney(Engine::Transform* to);
    void PlayMoneyEffect(Engine::Transform* from, Engine::Transform* to);

protected:
    void Awake() override;
    void OnDestroy() override;
    std::string ChangedText(double value) const override;
};
