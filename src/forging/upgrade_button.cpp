#include "forging/upgrade_button.h"

#include <algorithm>
#include <cmath>

#include "core/player_data_class.h"
#include "core/save_manager.h"
#include "forging/formula_terms.h"
#include "progression/hammer_trans_tab.h"
#include "progression/upgrade_hammer_tab.h"

namespace {

// The factor (1 + bonus * owned) of one ascension item, in single precision.
float ItemFactor(const PlayerDataClass& data, float bonus, const char* itemId) {
    const float owned = OwnedCount(data, itemId) != 0 ? 1.0f : 0.0f;
    const float scaled = bonus * owned;
    return 1.0f + scaled;
}

// The factor base^(costumes owned * owned) of an item that grows with the costume collection.
float CollectionFactor(const PlayerDataClass& data, float base, const char* itemId) {
    const std::int32_t exponent = data.GetCostumeUnlockCount() * OwnedCount(data, itemId);
    return PowSingle(base, static_cast<float>(exponent));
}

}  // namespace

// Every line is one single-precision product, in the order the chance is defined; the
// order matters for the last bit (level 1 gives 85.4, not 85.5).
float UpgradeButton::GetUpgradeMinPercent(const PlayerDataClass& data, std::int32_t swordLevel) {
    const bool lastDurability = data.swordDurability <= 1;

    float c = PowSingle(0.9f, static_cast<float>(swordLevel));
    c = c * 0.95f;
    c = c * UpgradeHammerTab::GetHammerSuccessRateBonus(data.hammerLevel);

    if (IsCostumeOwned(data, 5)) c = c * 1.4f;
    if (IsCostumeOwned(data, 6) && lastDurability) c = c * 1.35f;
    if (IsCostumeOwned(data, 7)) c = c * 1.15f;
    if (IsCostumeOwned(data, 8)) c = c * 1.15f;
    if (IsCostumeOwned(data, 9)) c = c * 1.2f;
    if (IsCostumeOwned(data, 10)) c = c * 1.2f;

    c = c * ItemFactor(data, 0.05f, "CopperIngot");
    c = c * ItemFactor(data, 0.1f, "IronIngot");
    c = c * ItemFactor(data, 0.2f, "SilverIngot");

    if (lastDurability) {
        c = c * ItemFactor(data, 0.07f, "BrownShoe");
        c = c * ItemFactor(data, 0.1f, "WhiteShoe");
        c = c * ItemFactor(data, 0.12f, "BlueShoe");
        c = c * ItemFactor(data, 0.15f, "YellowShoe");
    }

    c = c * ItemFactor(data, 0.2f, "WhiteSkull");
    c = c * ItemFactor(data, 0.35f, "RedSkull");

    c = c * CollectionFactor(data, 1.03f, "WhiteKiteShield");
    c = c * CollectionFactor(data, 1.04f, "BlueKiteShield");
    c = c * CollectionFactor(data, 1.06f, "RedKiteShield");
    c = c * CollectionFactor(data, 1.1f, "RedSkullShield");

    c = c * AbilityEffect(data, 0);
    c = c * HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(data.hammerTransLevel);

    c = c * 1000.0f;
    return std::floor(c) / 10.0f;
}

float UpgradeButton::GetUpgradeMinPercent(const PlayerDataClass& data) {
    return GetUpgradeMinPercent(data, data.swordLevel);
}

float UpgradeButton::GetUpgradePercent(const PlayerDataClass& data, float chargingPercent) {
    const float charge = std::clamp(chargingPercent, 0.0f, 100.0f);
    const float scaled = charge * 5.0f;
    const float bonus = scaled / 100.0f;
    return GetUpgradeMinPercent(data) + bonus;
}

float UpgradeButton::GetUpgradeMinPercent(std::int32_t swordLevel) {
    return GetUpgradeMinPercent(SaveManager::data, swordLevel);
}

float UpgradeButton::GetUpgradeMinPercent() { return GetUpgradeMinPercent(SaveManager::data); }

float UpgradeButton::GetUpgradePercent(float chargingPercent) {
    return GetUpgradePercent(SaveManager::data, chargingPercent);
}

float UpgradeButton::GetUpgradePercent() { return GetUpgradePercent(SaveManager::data, graphPercent); }
