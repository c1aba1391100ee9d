#pragma once

#include <cstdint>

class PlayerDataClass;

// The numbers of an ascension as plain functions of the record: how many fragments the
// next one needs, what it pays, and the record it leaves. The ascension screen, the
// tools and the simulator call these, so they agree to the last fragment.
namespace Rules {

// Fragments needed for the next ascension. With n = ascensionCount: 100 (n + 1) up to
// n = 3, then floor(1.3^(n - 3) * 400) in single precision (100, 200, 300, 400, 520, 675,
// 878, 1142, ...); times abilityEffects[6], rounded half to even; times 0.85 again with
// costume 7, rounded the same way (0.9 and costume 7 give 76 for the first). Never more
// than the int32 limit: from about the 63rd ascension the power passes it, and a wrapped
// requirement would be negative and let every player ascend. A negative count (a record
// not yet repaired) counts as none.
std::int32_t FragmentCountForAscension(const PlayerDataClass& data);

// Altagra an ascension would pay now: one for every fragment held, all of them, not only
// the requirement. A negative count (a record not yet repaired) pays nothing.
std::int32_t AscensionAltagraPayout(const PlayerDataClass& data);

// Money after an ascension: 100 plus the starting-money ability (abilityEffects[1]), the
// sum taken in single precision and widened.
double AscensionStartingMoney(const PlayerDataClass& data);

// The record after an ascension: money back to its starting amount, every fragment paid
// out as altagra (added without overflow), fragments 0, hammer level 0 without a hammer
// costume, weapon and run record at level 0, one ascension more, and the weapon's
// durability full at its maximum for what is owned. Everything else survives: gems,
// altagra held, items, abilities, constellation, costumes and the one worn, the
// transcendence level, the all-time records, quests, tutorial and settings.
PlayerDataClass AscendedRecord(const PlayerDataClass& before);

}  // namespace Rules
