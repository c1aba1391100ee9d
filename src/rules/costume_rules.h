#pragma once

#include <cstdint>
#include <optional>

class PlayerDataClass;

// Buying and wearing costumes as plain functions of the record. The bonuses a costume
// gives live with the formulas they change (chance, sale price, durability, fragments,
// ascension requirement); these only decide what the costume list may do.
namespace Rules {

// Number of costumes: the length of the price table.
std::int32_t CostumeCount();
// Price in gems of costume index, or nothing when there is no such costume.
std::optional<std::int32_t> CostumePrice(std::int32_t index);

// What the costume list shows for an entry.
enum class CostumeStatus {
    NotOwned,  // the purchase button
    Owned,     // the wear button
    Worn,      // the worn mark; owned too
};
// A costume counts as worn only when it is owned: a damaged record's worn index on a
// costume not owned shows that costume for sale.
CostumeStatus GetCostumeStatus(const PlayerDataClass& data, std::int32_t index);

enum class CostumePurchaseCheck {
    Allowed,
    NoSuchCostume,
    AlreadyOwned,
    NotEnoughGems,  // gems below the price; equal gems buy
};
CostumePurchaseCheck CheckCostumePurchase(const PlayerDataClass& data, std::int32_t index);

// Pays the price and marks the costume owned when the check allows it; otherwise
// changes nothing. Returns the check. Wearing is a separate choice.
CostumePurchaseCheck BuyCostume(PlayerDataClass& data, std::int32_t index);

}  // namespace Rules
