#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/ability_slot.h"
#include "core/env_var.h"
#include "core/player_data_class.h"

// Records for the formula tests, shaped as loading leaves them: eleven costume flags
// with costume 0 owned, six ability slots and the ability totals derived from them.
namespace rules_test {

inline PlayerDataClass RepairedRecord() {
    PlayerDataClass data;
    data.costumeUnlocked.assign(EnvVar::costumePrice.size(), false);
    data.costumeUnlocked[0] = true;
    data.abilityList.assign(6, AbilitySlot{});
    data.abilityEffects.assign(EnvVar::abilityEffectInitValue.begin(), EnvVar::abilityEffectInitValue.end());
    return data;
}

inline void OwnCostumes(PlayerDataClass& data, std::initializer_list<std::size_t> costumes) {
    for (std::size_t k : costumes) data.costumeUnlocked.at(k) = true;
}

inline void OwnItems(PlayerDataClass& data, std::initializer_list<std::string_view> items) {
    for (std::string_view id : items) data.altagraShopItemBought.Add(id);
}

// Puts (rank, kind) abilities in the first slots and recomputes the totals as the game does.
inline void SetAbilities(PlayerDataClass& data, std::initializer_list<AbilitySlot> slots) {
    std::size_t i = 0;
    for (const AbilitySlot& slot : slots) data.abilityList.at(i++) = slot;
    data.UpdateAbilityEffect();
}

// base^exponent rounded once to float: how the tests write a single-precision power.
inline float Pow32(float base, int exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace rules_test
