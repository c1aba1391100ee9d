#pragma once

#include <cstdint>

// The numbers of hammer transcendence as plain functions of the transcendence level: the
// two prices of the next level, the chances of an attempt and the draw that decides it,
// and how many decimals a chance is shown with. Chances are single precision, in the
// order written, so the view, the tools and the simulator agree to the last bit. The
// factor a level gives the forging chance is Rules::TranscendenceFactor (forging_rules.h).
// The view keeps the names it is known by (HammerTransTab::GetAltagraPrice, ...) as
// forwards.
namespace Rules {

// Altagra for an attempt at the level: floor(1.4^level * 100) in single precision (the
// float 1.4 is a little below 1.4, so level 2 costs 195). Saturates at the int32 limit,
// which it passes from level 51 on. A negative level counts as 0.
std::int32_t TranscendenceAltagraPrice(std::int32_t level);
// Gems for an attempt at the level: 100, and 50 more every ten levels. Saturates at the
// int32 limit. A negative level counts as 0.
std::int32_t TranscendenceGemPrice(std::int32_t level);

// The base fraction of an attempt's chance: 0.95^level up to level 29, 0.85^(level - 20)
// from level 30 on.
float TranscendenceBaseChance(std::int32_t level);
// The chance in per cent of an attempt paid in altagra: base * 100.
float TranscendenceAltagraChance(std::int32_t level);
// The chance in per cent of an attempt paid in gems: base * 1000, above 100 while the
// attempt is sure (the view shows at most 100).
float TranscendenceGemChance(std::int32_t level);
// Whether an attempt at the level succeeds with roll, a draw from [0, 100]: roll below
// the chance of the currency paid.
bool TranscendenceAttemptSucceeds(std::int32_t level, bool useAltagra, float roll);

// Decimals a chance is shown with: 3 below 1 %, 2 below 10 %, otherwise 1.
std::int32_t TranscendenceChanceDecimals(float percent);

}  // namespace Rules
