#include "progression/hammer_trans_tab.h"

#include "core/player_data_class.h"
#include "forging/formula_terms.h"

float HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(std::int32_t level) {
    return PowSingle(1.05f, static_cast<float>(level));
}

float HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(const PlayerDataClass& data) {
    return GetWeaopnUpgradeRateByHammerTransLevel(data.hammerTransLevel);
}
