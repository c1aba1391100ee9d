/*
 * Turns random draws into ability slots, and slots into prices, strengths and text, with EnvVar's
 * tables supplying the prices and strengths. A reroll passes each unlocked slot through
 * RollAbilitySlot, where the rank drawn first decides the range the kind is drawn from. Kinds and
 * ranks count from 1, so table lookups check AbilityInTables before subtracting one. Nothing is
 * remembered between calls: the caller owns the list and the generators.
 */
#include "rules/ability_rules.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>

#include "core/env_var.h"
#include "core/saves/save_repair.h"

namespace Rules {

static_assert(kAbilitySlotCount == SaveRepair::kAbilitySlots, "loading pads the list to the slots a player has");
static_assert(kAbilityKindCount == static_cast<std::int32_t>(EnvVar::abilityEffects.size()));
static_assert(kAbilityRankCount == static_cast<std::int32_t>(EnvVar::abilityEffects[0].size()));
// One entry more than there are slots: the last, for six locks, is never read because
// AbilityRerollPrice returns none first.
static_assert(EnvVar::abilityRerollPrice.size() == kAbilitySlotCount + 1);

namespace {

// Four locks and more are paid in gems.
constexpr std::int32_t kFirstGemLockCount = 4;
// Ranks from here on may draw the rare kinds.
constexpr std::int32_t kFirstRareRank = 3;
// The only kind whose strength is an amount of money rather than per cent.
constexpr std::int32_t kMoneyKind = 2;

}  // namespace

std::int32_t AbilityLockedCount(const std::vector<AbilitySlot>& slots) {
    // The shorter of the two lengths, so a list not yet padded to six is not read past its end.
    const std::size_t counted = std::min(slots.size(), static_cast<std::size_t>(kAbilitySlotCount));
    return static_cast<std::int32_t>(std::count_if(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(counted),
                                                   [](const AbilitySlot& slot) { return slot.locked; }));
}

std::optional<std::int32_t> AbilityRerollPrice(std::int32_t lockedCount) {
    // Must precede the cast: a negative count would turn into a huge index.
    if (lockedCount < 0 || lockedCount >= kAbilitySlotCount) return std::nullopt;
    return EnvVar::abilityRerollPrice[static_cast<std::size_t>(lockedCount)];
}

bool AbilityRerollUsesGems(std::int32_t lockedCount) { return lockedCount >= kFirstGemLockCount; }

std::int32_t AbilityRankForDraw(float r) {
    // The first bound that holds wins, so the tests must run from the rarest up: 2.0 fails 0.3,
    // passes 3 and gives rank 3.
    if (r <= 0.3f) return 4;
    if (r <= 3.0f) return 3;
    if (r <= 45.0f) return 2;
    return 1;
}

AbilityKindRange AbilityKindsForRank(std::int32_t rank) {
    if (rank >= kFirstRareRank) return {1, kAbilityKindCount};
    return {1, 5};
}

bool AbilityInTables(std::int32_t kind, std::int32_t rank) {
    return kind >= 1 && kind <= kAbilityKindCount && rank >= 1 && rank <= kAbilityRankCount;
}

std::optional<float> AbilityStrength(std::int32_t kind, std::int32_t rank) {
    if (!AbilityInTables(kind, rank)) return std::nullopt;
    return EnvVar::abilityEffects[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(rank - 1)];
}

AbilitySlot AbilityShownSlot(const AbilitySlot& slot) {
    if (AbilityInTables(slot.kind, slot.rank)) return slot;
    return AbilitySlot{0, 0, slot.locked};
}

std::string AbilityNumberText(float value) {
    // Fixed notation with the shortest digits that read back: 100000 stays 100000 where the
    // general form would write 1e+05.
    char buffer[64];
    // to_chars writes no terminator, so the string is built from the range up to result.ptr.
    const std::to_chars_result result =
        std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed);
    return {buffer, result.ptr};
}

std::string AbilityValueText(std::int32_t kind, std::int32_t rank) {
    const std::optional<float> strength = AbilityStrength(kind, rank);
    if (!strength) return {};
    // A negative number brings its own minus sign, so it gets only the space.
    std::string text = *strength >= 0.0f ? " +" : " ";
    text += AbilityNumberText(*strength);
    if (kind != kMoneyKind) text += '%';
    return text;
}

AbilitySlot RollAbilitySlot(const AbilityRealDraw& drawReal, const AbilityIntDraw& drawInt) {
    const std::int32_t rank = AbilityRankForDraw(drawReal(0.0f, 100.0f));
    const AbilityKindRange kinds = AbilityKindsForRank(rank);
    // The integer draw leaves out its upper end, so the last kind needs one past it.
    const std::int32_t kind = std::clamp(drawInt(kinds.first, kinds.last + 1), kinds.first, kinds.last);
    // Rank comes before kind here, the reverse of the lookups' parameters; both are integers, so a
    // swap would still compile.
    return AbilitySlot{rank, kind, false};
}

std::vector<std::int32_t> RerollAbilities(std::vector<AbilitySlot>& slots, const AbilityRealDraw& drawReal,
                                          const AbilityIntDraw& drawInt) {
    if (slots.size() < static_cast<std::size_t>(kAbilitySlotCount)) {
        slots.resize(static_cast<std::size_t>(kAbilitySlotCount));
    }
    std::vector<std::int32_t> rolled;
    for (std::int32_t i = 0; i < kAbilitySlotCount; ++i) {
        AbilitySlot& slot = slots[static_cast<std::size_t>(i)];
        // Skipped before any draw, so a locked slot uses up no random numbers; with slots 0 and 2
        // locked, rolled ends as 1, 3, 4, 5.
        if (slot.locked) continue;
        slot = RollAbilitySlot(drawReal, drawInt);
        rolled.push_back(i);
    }
    return rolled;
}

}  // namespace Rules
