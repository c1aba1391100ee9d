#pragma once

#include <cstdint>

class PlayerDataClass;

// The odds the forging attempt rolls against besides the success chance, and the
// fragment payout, as pure functions of the record. The attempt draws the random
// numbers and applies the results.
class ForgingChances {
public:
    // Chance in per cent that a failed attempt costs no durability: 3, 4 and 5 for the
    // red, blue and orange candies, 12 more with costume 8 (24 with all of them).
    static float GetProtectionChance(const PlayerDataClass& data);

    // Chance in per cent that a successful attempt also pays fragments: 0.1, 0.15, 0.2
    // and 0.25 for the four gloves plus abilityEffects[7], summed in single precision.
    // 0 without gloves and ability, so a success then never pays.
    static float GetFragmentOnSuccessChance(const PlayerDataClass& data);

    // Fragments paid for a draw n (the attempt draws n from L to 2L at weapon level L):
    // the arrows add their shares, the rings multiply by their collection powers,
    // costume 4 doubles, abilityEffects[5] scales and the result is multiplied by 1.5.
    // Every product is single precision and rounded to the nearest integer, halves to
    // even (10 -> 15, 11 -> 16, 13 -> 20, 15 -> 22 with nothing owned). Never overflows:
    // the counts saturate at the int32 limits.
    static std::int32_t GetFragmentPayout(const PlayerDataClass& data, std::int32_t draw);
};
