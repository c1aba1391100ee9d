/*
 * Repairs a loaded record in place: lists are padded first, then numbers are brought into range,
 * and the derived ability totals come last. Short lists grow and longer ones are not cut.
 */
#include "core/saves/save_repair.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/env_var.h"
#include "core/player_data_class.h"

namespace {

void AtLeastZero(std::int32_t& value) { value = std::max(value, 0); }

// Takes indexes counted from 1, so a table of 4 accepts 1 to 4. The lower bound is tested first,
// which keeps a negative value from becoming huge in the cast.
bool InTable(std::int32_t oneBased, std::size_t size) {
    return oneBased >= 1 && static_cast<std::size_t>(oneBased) <= size;
}

}  // namespace

void SaveRepair::Repair(PlayerDataClass& data) {
    while (data.costumeUnlocked.size() < EnvVar::costumePrice.size()) data.costumeUnlocked.push_back(false);
    // Needs the padding above, which gives an empty list its element 0.
    data.costumeUnlocked[0] = true;

    if (data.swordDurability <= 0) data.swordDurability = 1;

    for (std::int32_t* value :
         {&data.swordLevel, &data.highestSwordLevel, &data.preservedHighestSwordLevel,
          &data.preservedHighestHammerLevel, &data.gem, &data.altagra, &data.weaponFragment, &data.ascensionCount,
          &data.watchGoldAdCount, &data.watchRestoreAdCount, &data.watchAdsToGetGemCount, &data.tutorialIndex,
          &data.questIndex, &data.hammerTransLevel}) {
        AtLeastZero(*value);
    }
    // Levels run from 0 to 269: ten per hammer tier.
    data.hammerLevel = std::clamp(data.hammerLevel, 0, EnvVar::hammerCount * 10 - 1);
    const auto costumes = static_cast<std::int32_t>(EnvVar::costumePrice.size());
    if (data.playerCostumeIndex < 0 || data.playerCostumeIndex >= costumes) data.playerCostumeIndex = 0;
    // Here -1 is a valid value and the default, unlike the player costume, whose default is 0.
    if (data.hammerCostumeIndex < -1 || data.hammerCostumeIndex >= EnvVar::hammerCount) data.hammerCostumeIndex = -1;
    if (!std::isfinite(data.money)) data.money = 0.0;

    while (data.abilityList.size() < static_cast<std::size_t>(kAbilitySlots)) data.abilityList.push_back(AbilitySlot{});
    for (AbilitySlot& slot : data.abilityList) {
        const bool empty = slot.rank == 0 && slot.kind == 0;
        // Both numbers must fit or the whole slot is cleared: rank 0 with kind 3 is not empty,
        // fails the rank test and is reset.
        if (!empty && !(InTable(slot.rank, EnvVar::abilityEffects[0].size()) &&
                        InTable(slot.kind, EnvVar::abilityEffectInitValue.size()))) {
            slot = AbilitySlot{};
        }
    }

    // Starts at the stored size, so existing entries keep their values: with 3 stored and 5 in the
    // table, only entries 3 and 4 are appended.
    for (std::size_t i = data.abilityEffects.size(); i < EnvVar::abilityEffectInitValue.size(); ++i) {
        data.abilityEffects.push_back(EnvVar::abilityEffectInitValue[i]);
    }

    data.UpdateAbilityEffect();
}
