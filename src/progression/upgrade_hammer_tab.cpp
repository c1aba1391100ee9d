#include "progression/upgrade_hammer_tab.h"

#include <cmath>
#include <cstdint>

#include "core/player_data_class.h"

float UpgradeHammerTab::GetHammerSuccessRateBonus(std::int32_t hammerLevel) {
    const std::int32_t t = hammerLevel / 30;
    const std::int32_t r = hammerLevel % 30;
    // Widened so that a tampered level cannot overflow the integer product.
    const std::int64_t triangle = static_cast<std::int64_t>(t) * (static_cast<std::int64_t>(t) + 1);
    const float half = 0.5f * static_cast<float>(triangle);
    const float banded = 3.0f * std::floor(half);
    const float perLevel = static_cast<float>(t + 1) * 0.1f;
    const float inBand = perLevel * static_cast<float>(r);
    const float base = 1.0f + banded;
    return base + inBand;
}

float UpgradeHammerTab::GetHammerSuccessRateBonus(const PlayerDataClass& data) {
    return GetHammerSuccessRateBonus(data.hammerLevel);
}
