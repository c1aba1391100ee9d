/*
 * Prices the next hammer upgrade from the player's record. The base is floored once, then
 * multiplied by one factor per spell book and by the ability total. The factors are formed in
 * single precision before widening, so reordering or retyping them can change the last bits.
 */
#include "rules/hammer_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/player_data_class.h"
#include "rules/formula_terms.h"

namespace Rules {
namespace {

// A single-precision constant taken into a double-precision formula as its float value.
constexpr double Widened(float value) { return static_cast<double>(value); }

// The bracket (1 - discount * owned) of one spell book, in single precision.
float SpellBookBracket(const PlayerDataClass& data, float discount, const OrderedStringSet::Key& itemId) {
    // Several copies of a book discount no more than one.
    const float owned = OwnedCount(data, itemId) != 0 ? 1.0f : 0.0f;
    const float scaled = discount * owned;
    return 1.0f - scaled;
}

}  // namespace

double HammerUpgradeCost(const PlayerDataClass& data, std::int32_t hammerLevel) {
    const std::int32_t m = std::min(EnvVar::swordCount, data.highestSwordLevel);
    const double growth = std::pow(1.5, static_cast<double>(hammerLevel));
    const double discount = std::pow(Widened(0.93f), static_cast<double>(m));
    // At level 2 with m = 1 this is floor(225 * 0.93) = floor(209.25) = 209.
    const double base = std::floor(growth * 100.0 * discount);

    double cost = base;
    // An owned green book turns a base of 209 into about 198.55.
    cost = cost * Widened(SpellBookBracket(data, 0.05f, "GreenSpellBook"));
    cost = cost * Widened(SpellBookBracket(data, 0.1f, "RedSpellBook"));
    cost = cost * Widened(SpellBookBracket(data, 0.15f, "BlueSpellBook"));
    cost = cost * Widened(SpellBookBracket(data, 0.2f, "WhiteSpellBook"));
    cost = cost * Widened(SpellBookBracket(data, 0.35f, "BlackSpellBook"));
    cost = cost * Widened(AbilityEffect(data, 2));
    return cost;
}

double HammerUpgradeCost(const PlayerDataClass& data) { return HammerUpgradeCost(data, data.hammerLevel); }

}  // namespace Rules
