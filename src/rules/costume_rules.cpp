/*
 * Answers what a costume costs, how it stands in the player's record, and whether it can be
 * bought, and carries out the purchase. The price table decides which indexes exist; the record
 * holds the gems, the owned flags and the worn index. BuyCostume alone writes to the record, and
 * only after CheckCostumePurchase allows it.
 */
#include "rules/costume_rules.h"

#include <cstddef>

#include "core/env_var.h"
#include "core/player_data_class.h"
#include "rules/formula_terms.h"

namespace Rules {

std::int32_t CostumeCount() { return static_cast<std::int32_t>(EnvVar::costumePrice.size()); }

std::optional<std::int32_t> CostumePrice(std::int32_t index) {
    if (index < 0 || index >= CostumeCount()) return std::nullopt;
    return EnvVar::costumePrice[static_cast<std::size_t>(index)];
}

CostumeStatus GetCostumeStatus(const PlayerDataClass& data, std::int32_t index) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || !IsCostumeOwned(data, static_cast<std::size_t>(index))) return CostumeStatus::NotOwned;
    return data.playerCostumeIndex == index ? CostumeStatus::Worn : CostumeStatus::Owned;
}

// The price lookup comes first because it also proves the index is not negative, which the cast
// below needs. Ownership is tested before gems, so an owned costume is never reported as too
// expensive.
CostumePurchaseCheck CheckCostumePurchase(const PlayerDataClass& data, std::int32_t index) {
    const std::optional<std::int32_t> price = CostumePrice(index);
    if (!price) return CostumePurchaseCheck::NoSuchCostume;
    if (IsCostumeOwned(data, static_cast<std::size_t>(index))) return CostumePurchaseCheck::AlreadyOwned;
    if (data.gem < *price) return CostumePurchaseCheck::NotEnoughGems;
    return CostumePurchaseCheck::Allowed;
}

CostumePurchaseCheck BuyCostume(PlayerDataClass& data, std::int32_t index) {
    const CostumePurchaseCheck check = CheckCostumePurchase(data, index);
    if (check != CostumePurchaseCheck::Allowed) return check;
    const auto k = static_cast<std::size_t>(index);
    // A record not yet repaired may hold a shorter list; the new flag must still stick.
    if (data.costumeUnlocked.size() <= k) data.costumeUnlocked.resize(k + 1, false);
    // Allowed implies that a price exists and that gem covers it, so the dereference is valid and
    // gem does not go below zero.
    data.gem -= *CostumePrice(index);
    data.costumeUnlocked[k] = true;
    return check;
}

}  // namespace Rules
