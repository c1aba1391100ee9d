#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ability_slot.h"

// The numbers of the six ability slots as plain functions: how many are locked, what a
// reroll costs and in which currency, the rank a draw gives, the kinds a rank may draw,
// the strength and value text of a slot, and the reroll itself with the draws passed in,
// so that the game rolls with Engine::Random and the tools and the simulator with
// generators of their own. The totals the formulas read are
// PlayerDataClass::UpdateAbilityEffect.
namespace Rules {

// The slots a player has; a longer list (an edited save) keeps its extra entries unused.
inline constexpr std::int32_t kAbilitySlotCount = 6;
// Ranks 1 to 4 and kinds 1 to 8: the rows and columns of EnvVar::abilityEffects.
inline constexpr std::int32_t kAbilityRankCount = 4;
inline constexpr std::int32_t kAbilityKindCount = 8;

// Locked slots among the first six; entries past the sixth never count.
std::int32_t AbilityLockedCount(const std::vector<AbilitySlot>& slots);

// The price of a reroll with lockedCount locked slots (EnvVar::abilityRerollPrice): 200,
// 400, 1000, 3000 altagra for 0 to 3, 10 and 50 gems for 4 and 5. None with six locked,
// when nothing is left to roll, nor for a count outside 0 to 5.
std::optional<std::int32_t> AbilityRerollPrice(std::int32_t lockedCount);
// Whether that price is in gems rather than altagra: from four locks on.
bool AbilityRerollUsesGems(std::int32_t lockedCount);

// The rank a real draw r from [0, 100] gives: r <= 0.3 rank 4, r <= 3 rank 3, r <= 45
// rank 2, otherwise rank 1 (0.3 %, 2.7 %, 42 % and 55 %). The bounds are single precision,
// like the draw, so a draw of exactly 0.3f is rank 4.
std::int32_t AbilityRankForDraw(float r);

// The kinds a rank may draw, both ends included: 1 to 5 at ranks 1 and 2, 1 to 8 at ranks
// 3 and 4 (kinds 6 to 8 have strength only there). A rank below 3 counts as common.
struct AbilityKindRange {
    std::int32_t first = 1;
    std::int32_t last = 5;
};
AbilityKindRange AbilityKindsForRank(std::int32_t rank);

// Whether rank and kind name a cell of EnvVar::abilityEffects.
bool AbilityInTables(std::int32_t kind, std::int32_t rank);
// The strength of kind at rank (per cent for factor kinds, an amount for sums); none
// outside the tables.
std::optional<float> AbilityStrength(std::int32_t kind, std::int32_t rank);

// The slot as it is shown: itself when rolled within the tables, otherwise an empty slot
// with the same lock (a damaged entry shows, sounds and counts as nothing).
AbilitySlot AbilityShownSlot(const AbilitySlot& slot);

// The shortest text that reads back to the value, never in exponent form: 5, 7.5, -20,
// 0.1, 100000.
std::string AbilityNumberText(float value);
// What follows the effect's name on its panel: " +" before a strength of 0 or more, a
// space before a negative one, the number, then "%" unless the kind is 2 (an amount of
// money): " +5%", " -20%", " +100000". Empty for an empty slot or one outside the tables.
std::string AbilityValueText(std::int32_t kind, std::int32_t rank);

// A real draw from a to b, both ends included (Engine::Random::Range(float, float)).
using AbilityRealDraw = std::function<float(float a, float b)>;
// An integer draw from a (included) to b (excluded) (Engine::Random::Range(int, int)).
using AbilityIntDraw = std::function<std::int32_t(std::int32_t a, std::int32_t b)>;

// A freshly rolled, unlocked slot: a real draw from [0, 100] for the rank, then an integer
// draw for the kind over the rank's range. A kind drawn outside the range (a faulty
// generator) is clamped into it.
AbilitySlot RollAbilitySlot(const AbilityRealDraw& drawReal, const AbilityIntDraw& drawInt);

// Rerolls every unlocked slot among the first six, in index order, each with its rank draw
// and then its kind draw; locked slots and entries past the sixth stay as they are. A list
// shorter than six is first filled with empty slots, as loading does. Returns the indices
// rolled, in order.
std::vector<std::int32_t> RerollAbilities(std::vector<AbilitySlot>& slots, const AbilityRealDraw& drawReal,
                                          const AbilityIntDraw& drawInt);

}  // namespace Rules
