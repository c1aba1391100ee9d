#pragma once

#include <array>
#include <cstdint>

// The game's fixed tables. They are constant-initialised (no code runs to fill them),
// so they are valid before any other static initialiser reads them and never change.
class EnvVar {
public:
    // Hammer tiers; a tier is ten hammer levels, so levels run from 0 to 269.
    static constexpr std::int32_t hammerCount = 27;
    // Weapon kinds; a weapon at level L shows kind L mod swordCount.
    static constexpr std::int32_t swordCount = 154;

    // Gem price per costume index; the count is the number of costumes.
    static const std::array<std::int32_t, 11> costumePrice;
    // Hammer effect set played while each costume is worn.
    static const std::array<std::int32_t, 11> costumeEffectIndex;
    // Ability reroll price by the number of locked slots (0 to 6).
    static const std::array<std::int32_t, 7> abilityRerollPrice;
    // Neutral value per ability effect kind (index = kind - 1): 1 marks a factor, 0 a sum.
    static const std::array<float, 8> abilityEffectInitValue;
    // Strength per kind (outer index = kind - 1) and rank (inner index = rank - 1).
    static const std::array<std::array<float, 4>, 8> abilityEffects;
};
