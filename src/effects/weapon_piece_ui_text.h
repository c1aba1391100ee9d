#pragma once

#include <cstdint>

#include "effects/currency_ui_text.h"

// The weapon fragment counter: the grouped whole number ("N0") after the first change.
// Fragment coins start at the weapon.
class WeaponPieceUIText : public CurrencyUIText {
public:
    static inline WeaponPieceUIText* instance = nullptr;

    Engine::Transform* weaponUIPosition = nullptr;  // where fragment coins start
    std::int32_t effectCount = 30;                  // the most coins of one effect

    double StoredValue() const override;

    // count coins (at most effectCount) fly from the weapon to this counter.
    void AddFragment(std::int32_t count);
    // As many coins as fragments are held (at most effectCount) fly from this counter to `to`.
    void ConsumeFragment(Engine::Transform* to);
    // min(count, effectCount) coins, count -1 meaning effectCount; none for 0 or less.
    void PlayFragmentEffect(Engine::Transform* from, Engine::Transform* to, std::int32_t count = -1);

protected:
    void Awake() override;
    void OnDestroy() override;
    std::string ChangedText(double value) const override;
};
