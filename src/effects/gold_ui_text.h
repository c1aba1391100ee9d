#pragma once

#include <cstdint>

#include "effects/currency_ui_text.h"

// The money counter; it shows the unit form of the money held.
class GoldUIText : public CurrencyUIText {
public:
    static inline GoldUIText* instance = nullptr;

    std::int32_t effectCount = 30;  // coins per effect

    double StoredValue() const override;

    // Coins fly from `from` to this counter (money earned).
    void AddMoney(Engine::Transform* from);
    // Coins fly from this counter to `to` (money spent on what `to` shows).
    void ConsumeMoney(Engine::Transform* to);
    void PlayMoneyEffect(Engine::Transform* from, Engine::Transform* to);

protected:
    void Awake() override;
    void OnDestroy() override;
    std::string ChangedText(double value) const override;
};
