#pragma once

#include <cstdint>

class PlayerDataClass;

// The hammer transcendence view. For now it holds the transcendence factor of the
// forging chance, which the chance model reads; the view joins it with its screen.
class HammerTransTab {
public:
    // 1.05^level in single precision: every transcendence level multiplies the forging
    // success chance by 1.05.
    static float GetWeaopnUpgradeRateByHammerTransLevel(std::int32_t level);
    // The same for the record's hammerTransLevel.
    static float GetWeaopnUpgradeRateByHammerTransLevel(const PlayerDataClass& data);
};
