#pragma once

#include <cstdint>

class PlayerDataClass;

// The hammer upgrade tab. For now it holds the hammer's bonus to the forging chance,
// which the chance model reads; the tab's panel joins it with the hammer screen.
class UpgradeHammerTab {
public:
    // Multiplier of the forging success chance at a hammer level, in single precision:
    // 1 + 3 * floor(0.5 * t * (t + 1)) + ((t + 1) * 0.1) * r with t = level / 30 and
    // r = level mod 30, so it rises by 0.1 * (t + 1) per level and is continuous across
    // bands (1.0 at 0, 4.0 at 30, 135.1 at 269).
    static float GetHammerSuccessRateBonus(std::int32_t hammerLevel);
    // The same for the record's hammerLevel.
    static float GetHammerSuccessRateBonus(const PlayerDataClass& data);
};
