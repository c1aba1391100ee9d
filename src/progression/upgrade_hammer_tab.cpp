/*
 * Forwards both overloads to Rules::HammerSuccessRateBonus, so a bare level and a record with that
 * hammerLevel give the same multiplier.
 */
#include "progression/upgrade_hammer_tab.h"

#include "core/player_data_class.h"
#include "rules/forging_rules.h"

float UpgradeHammerTab::GetHammerSuccessRateBonus(std::int32_t hammerLevel) {
    return Rules::HammerSuccessRateBonus(hammerLevel);
}

float UpgradeHammerTab::GetHammerSuccessRateBonus(const PlayerDataClass& data) {
    return Rules::HammerSuccessRateBonus(data.hammerLevel);
}
