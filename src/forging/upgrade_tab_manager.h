#pragma once

#include <cstdint>

#include "platform/math.h"

class PlayerDataClass;

// The forging screen's manager. For now it holds the money side of forging: the price
// of an attempt, the sale price of the weapon and the colour a chance is shown in; the
// screen joins them with its component.
//
// As with the chance model, each formula takes the record it reads as its first
// parameter; the forms without one read the live record and call these.
class UpgradeTabManager {
public:
    // Money price of an attempt at the record's swordLevel: 0 at level 0, else
    // floor(floor(1.8^(L - 1)) * 30 * abilityEffects[4]), the power and the product by 30
    // in single precision. Positive infinity from level 147 on, where the single-precision
    // price overflows, so no attempt can be paid.
    static double GetCostSwordPrice(const PlayerDataClass& data);

    // Sale price of a weapon of swordLevel, in double precision: 2^L * 100, raised by the
    // hammer tier (capped at 27), costumes 1 to 6, the leathers and collection shields and
    // abilityEffects[3], then doubled and floored.
    static double GetSellSwordPrice(const PlayerDataClass& data, std::int32_t swordLevel);
    // The same at the record's swordLevel.
    static double GetSellSwordPrice(const PlayerDataClass& data);

    // The same on the live record (SaveManager::data).
    static double GetCostSwordPrice();
    static double GetSellSwordPrice(std::int32_t swordLevel);
    static double GetSellSwordPrice();

    // Colour of a chance: red at 0, yellow at 50, green at 100; above 100 the red part
    // goes below 0 and is drawn as 0.
    static Engine::Color GetColorByPercent(float percent);
};
