/*
 * Grows a record's short lists to the lengths the current tables expect, leaving stored entries
 * and longer lists as they are.
 */
#include "core/save_repair.h"

#include <cstddef>

#include "core/env_var.h"
#include "core/player_data_class.h"

void SaveRepair::Repair(PlayerDataClass& data) {
    while (data.costumeUnlocked.size() < EnvVar::costumePrice.size()) data.costumeUnlocked.push_back(false);
    // Must follow the padding, which makes index 0 exist.
    data.costumeUnlocked[0] = true;

    if (data.swordDurability <= 0) data.swordDurability = 1;

    while (data.abilityList.size() < static_cast<std::size_t>(kAbilitySlots)) data.abilityList.push_back(AbilitySlot{});

    // Starting at the stored size keeps existing values.
    for (std::size_t i = data.abilityEffects.size(); i < EnvVar::abilityEffectInitValue.size(); ++i) {
        data.abilityEffects.push_back(EnvVar::abilityEffectInitValue[i]);
    }

    data.UpdateAbilityEffect();
}
