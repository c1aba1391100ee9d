#pragma once

#include <cstdint>

#include "core/env_var.h"

class PlayerDataClass;

// The hammer upgrade's numbers as plain functions of the record: what the next level
// costs and where the levels end. The hammer's bonus to the forging chance is
// HammerSuccessRateBonus (rules/forging_rules.h), which the chance model shares.
namespace Rules {

// Ten levels to a hammer: the last level is 269, the last one that has a next level.
inline constexpr std::int32_t kHammerLevelCount = EnvVar::hammerCount * 10;
inline constexpr std::int32_t kLastHammerLevel = kHammerLevelCount - 1;

// Whether hammerLevel is the last one (or past it): no upgrade is sold there.
constexpr bool IsMaxHammerLevel(std::int32_t hammerLevel) { return hammerLevel >= kLastHammerLevel; }
// Whether a hammer of that level exists to show (its picture, name and bonus).
constexpr bool HasHammerLevel(std::int32_t hammerLevel) { return hammerLevel < kHammerLevelCount; }

// Money from hammerLevel to hammerLevel + 1, in double precision:
// floor(1.5^level * 100 * 0.93^m) with m = min(154, highestSwordLevel) and 0.93 the
// single-precision constant widened (0.9300000071525574), times one single-precision
// bracket per spell book owned (green 0.95, red 0.9, blue 0.85, white 0.8, black 0.65)
// and the hammer-cost ability total abilityEffects[2]. The product is not rounded again,
// so the cost may have a fractional part. 100 at level 0 with nothing owned.
double HammerUpgradeCost(const PlayerDataClass& data, std::int32_t hammerLevel);
// The same at the record's hammerLevel.
double HammerUpgradeCost(const PlayerDataClass& data);

}  // namespace Rules
