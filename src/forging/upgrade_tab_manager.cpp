#include "forging/upgrade_tab_manager.h"

#include <algorithm>
#include <cmath>

#include "core/env_var.h"
#include "core/player_data_class.h"
#include "core/save_manager.h"
#include "forging/formula_terms.h"

namespace {

// (1 + bonus * owned) of one ascension item, computed in single precision and widened.
double ItemFactor(const PlayerDataClass& data, float bonus, const char* itemId) {
    const float owned = OwnedCount(data, itemId) != 0 ? 1.0f : 0.0f;
    const float scaled = bonus * owned;
    const float factor = 1.0f + scaled;
    return static_cast<double>(factor);
}

// base^(costumes owned * owned) of a collection item, the power in single precision, widened.
double CollectionFactor(const PlayerDataClass& data, float base, const char* itemId) {
    const std::int32_t exponent = data.GetCostumeUnlockCount() * OwnedCount(data, itemId);
    return static_cast<double>(PowSingle(base, static_cast<float>(exponent)));
}

// A decimal constant of the sale price: the single-precision value, widened
// (1.1 is 1.100000023841858).
constexpr double Widened(float factor) { return static_cast<double>(factor); }

}  // namespace

double UpgradeTabManager::GetCostSwordPrice(const PlayerDataClass& data) {
    const std::int32_t level = data.swordLevel;
    if (level == 0) return 0.0;  // the first attempt on a fresh weapon is free
    const float power = PowSingle(1.8f, static_cast<float>(static_cast<std::int64_t>(level) - 1));
    const float b = std::floor(power);
    const float p = b * 30.0f;
    return std::floor(static_cast<double>(p) * static_cast<double>(AbilityEffect(data, 4)));
}

double UpgradeTabManager::GetSellSwordPrice(const PlayerDataClass& data, std::int32_t swordLevel) {
    double p = std::pow(2.0, static_cast<double>(swordLevel)) * 100.0;

    const std::int32_t tier = std::min(EnvVar::hammerCount, data.hammerLevel / 10);
    p = p * std::pow(Widened(1.1f), static_cast<double>(tier));

    if (IsCostumeOwned(data, 1)) p = p * Widened(1.1f);
    if (IsCostumeOwned(data, 2)) p = p * Widened(1.2f);
    if (IsCostumeOwned(data, 3)) p = p * Widened(1.2f);
    if (IsCostumeOwned(data, 4)) p = p * Widened(1.25f);
    if (IsCostumeOwned(data, 5)) p = p * Widened(1.25f);
    if (IsCostumeOwned(data, 6)) p = p * Widened(1.25f);

    p = p * ItemFactor(data, 0.1f, "RedLeather");
    p = p * ItemFactor(data, 0.15f, "BlackLeather");
    p = p * ItemFactor(data, 0.2f, "GrayLeather");
    p = p * ItemFactor(data, 0.3f, "BrownLeather");
    p = p * ItemFactor(data, 0.5f, "GoldLeather");

    p = p * CollectionFactor(data, 1.03f, "WoodenShield");
    p = p * CollectionFactor(data, 1.05f, "WhiteShield");
    p = p * CollectionFactor(data, 1.08f, "RedShield");

    p = p * static_cast<double>(AbilityEffect(data, 3));
    p = p * 2.0;
    return std::floor(p);
}

double UpgradeTabManager::GetSellSwordPrice(const PlayerDataClass& data) {
    return GetSellSwordPrice(data, data.swordLevel);
}

Engine::Color UpgradeTabManager::GetColorByPercent(float percent) {
    const float red = percent > 50.0f ? (100.0f - percent) / 50.0f : 1.0f;
    const float green = percent < 50.0f ? percent / 50.0f : 1.0f;
    return Engine::Color{red, green, 0.0f, 1.0f};
}

double UpgradeTabManager::GetCostSwordPrice() { return GetCostSwordPrice(SaveManager::data); }

double UpgradeTabManager::GetSellSwordPrice(std::int32_t swordLevel) {
    return GetSellSwordPrice(SaveManager::data, swordLevel);
}

double UpgradeTabManager::GetSellSwordPrice() { return GetSellSwordPrice(SaveManager::data); }
