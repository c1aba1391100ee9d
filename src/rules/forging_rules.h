#pragma once

#include <cstdint>

class PlayerDataClass;

// The numbers of forging as plain functions of the record: the chance of an attempt, its
// price and the sale price, the hammer's bonus, the transcendence factor, the sure
// levels the attempt passes quickly and the durability maximum. Chances and factors are
// single precision, prices double; every product is rounded in the order written, so the
// game, the tools and the simulator get the same last bit. The components keep the
// names they are known by (UpgradeButton::GetUpgradeMinPercent, ...) as forwards.
namespace Rules {

// Chance in per cent, one decimal kept (floored), of an attempt at the level with no charge.
float UpgradeMinPercent(const PlayerDataClass& data, std::int32_t swordLevel);
// The points the gauge's charge (0 to 100, clamped) adds to the chance: up to five, not rounded.
float ChargeBonusPercent(float chargingPercent);
// The chance at the record's level with the gauge's charge: the chance with no charge
// plus the charge's points.
float UpgradePercent(const PlayerDataClass& data, float chargingPercent);

// Price of the next attempt at the record's level: 0 at level 0, then floor(1.8^(L-1)) * 30
// scaled by the attempt-cost ability and floored; +Infinity once it overflows (level 147).
double AttemptPrice(const PlayerDataClass& data);
// What the weapon at the level sells for: 2^L * 100, the hammer tier, costumes 1 to 6,
// the leathers and shields, the sale ability, times two, floored.
double SalePrice(const PlayerDataClass& data, std::int32_t swordLevel);

// The hammer's chance multiplier at a hammer level (bands of 30 levels).
float HammerSuccessRateBonus(std::int32_t hammerLevel);
// The transcendence factor 1.05^level, rounded once to single precision.
float TranscendenceFactor(std::int32_t hammerTransLevel);

// How many levels from the weapon's level up to (not including) the all-time record
// are sure (a chance of 100 % or more): the attempt passes all but the last of them
// quickly. Never more than the number of weapons, whatever the record holds.
std::int32_t SureLevelCount(const PlayerDataClass& data);

// Hearts of a weapon: 1, one more with costume 2, one more with the item "IronOre".
std::int32_t MaxDurability(const PlayerDataClass& data);

// Real seconds the quick pass waits after level i (from 0) of a run of count sure levels:
// at most 0.2 s each (a long run takes about a second), and 0.4 s for the last three so
// the end is seen.
float QuickPassWait(std::int32_t i, std::int32_t count);
// Real seconds a broken weapon shows before the restore is offered.
inline constexpr float kBreakWaitSeconds = 1.0f;

// The daily gem bonus: gems per claim, and claims a day (the attendance of a new day
// resets the count).
inline constexpr std::int32_t kDailyGemsPerClaim = 30;
inline constexpr std::int32_t kDailyGemClaimsPerDay = 3;

}  // namespace Rules
