/*
 * Gives the forging chance's transcendence factor for a bare level or a record's hammerTransLevel;
 * level 2 gives 1.05 * 1.05 = 1.1025.
 */
#include "progression/hammer_trans_tab.h"

#include "core/player_data_class.h"
#include "rules/forging_rules.h"

float HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(std::int32_t level) {
    return Rules::TranscendenceFactor(level);
}

float HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(const PlayerDataClass& data) {
    return Rules::TranscendenceFactor(data.hammerTransLevel);
}
