#include "rules/forging_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/env_var.h"
#include "core/player_data_class.h"
#include "rules/formula_terms.h"

namespace Rules {
namespace {

// A decimal constant of the sale price: the single-precision value, widened
// (1.1 is 1.100000023841858).
constexpr double Widened(float factor) { return static_cast<double>(factor); }

// 0.9 to the power of the level, each computed once: the simulator asks
// for the chance millions of times, and the power is most of its cost.
float NinetyPercentPower(std::int32_t swordLevel) {
    constexpr std::int32_t kKept = 512;
    static const std::array<float, kKept> kept = [] {
        std::array<float, kKept> powers{};
        for (std::int32_t n = 0; n < kKept; ++n)
            powers[static_cast<std::size_t>(n)] = PowSingle(0.9f, static_cast<float>(n));
        return powers;
    }();
    if (swordLevel >= 0 && swordLevel < kKept) return kept[static_cast<std::size_t>(swordLevel)];
    return PowSingle(0.9f, static_cast<float>(swordLevel));
}

}  // namespace

// Every line is one single-precision product, in the order the chance is defined; the
// order matters for the last bit (level 1 gives 85.4, not 85.5).
float UpgradeMinPercent(const PlayerDataClass& data, std::int32_t swordLevel) {
    const bool lastDurability = data.swordDurability <= 1;

    float c = NinetyPercentPower(swordLevel);
    c = c * 0.95f;
    c = c * HammerSuccessRateBonus(data.hammerLevel);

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
    c = c * TranscendenceFactor(data.hammerTransLevel);

    c = c * 1000.0f;
    return std::floor(c) / 10.0f;
}

float ChargeBonusPercent(float chargingPercent) {
    const float charge = std::clamp(chargingPercent, 0.0f, 100.0f);
    const float scaled = charge * 5.0f;
    return scaled / 100.0f;
}

float UpgradePercent(const PlayerDataClass& data, float chargingPercent) {
    return UpgradeMinPercent(data, data.swordLevel) + ChargeBonusPercent(chargingPercent);
}

double AttemptPrice(const PlayerDataClass& data) {
    const std::int32_t level = data.swordLevel;
    if (level == 0) return 0.0;  // the first attempt on a fresh weapon is free
    const float power = PowSingle(1.8f, static_cast<float>(static_cast<std::int64_t>(level) - 1));
    const float b = std::floor(power);
    const float p = b * 30.0f;
    return std::floor(static_cast<double>(p) * static_cast<double>(AbilityEffect(data, 4)));
}

double SalePrice(const PlayerDataClass& data, std::int32_t swordLevel) {
    // 2 to a whole power is exact either way; ldexp spares the general power.
    double p = std::ldexp(1.0, swordLevel) * 100.0;

    const std::int32_t tier = std::min(EnvVar::hammerCount, data.hammerLevel / 10);
    p = p * std::pow(Widened(1.1f), static_cast<double>(tier));

    if (IsCostumeOwned(data, 1)) p = p * Widened(1.1f);
    if (IsCostumeOwned(data, 2)) p = p * Widened(1.2f);
    if (IsCostumeOwned(data, 3)) p = p * Widened(1.2f);
    if (IsCostumeOwned(data, 4)) p = p * Widened(1.25f);
    if (IsCostumeOwned(data, 5)) p = p * Widened(1.25f);
    if (IsCostumeOwned(data, 6)) p = p * Widened(1.25f);

    p = p * static_cast<double>(ItemFactor(data, 0.1f, "RedLeather"));
    p = p * static_cast<double>(ItemFactor(data, 0.15f, "BlackLeather"));
    p = p * static_cast<double>(ItemFactor(data, 0.2f, "GrayLeather"));
    p = p * static_cast<double>(ItemFactor(data, 0.3f, "BrownLeather"));
    p = p * static_cast<double>(ItemFactor(data, 0.5f, "GoldLeather"));

    p = p * static_cast<double>(CollectionFactor(data, 1.03f, "WoodenShield"));
    p = p * static_cast<double>(CollectionFactor(data, 1.05f, "WhiteShield"));
    p = p * static_cast<double>(CollectionFactor(data, 1.08f, "RedShield"));

    p = p * static_cast<double>(AbilityEffect(data, 3));
    p = p * 2.0;
    return std::floor(p);
}

float HammerSuccessRateBonus(std::int32_t hammerLevel) {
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

float TranscendenceFactor(std::int32_t hammerTransLevel) {
    return PowSingle(1.05f, static_cast<float>(hammerTransLevel));
}

std::int32_t SureLevelCount(const PlayerDataClass& data) {
    // Bounded by the number of weapons: an edited record (an endless transcendence factor,
    // a record at the top of the range) must not keep the caller here for ever.
    std::int32_t sure = 0;
    while (sure < EnvVar::swordCount && data.swordLevel + sure < data.preservedHighestSwordLevel &&
           UpgradeMinPercent(data, data.swordLevel + sure) >= 100.0f) {
        ++sure;
    }
    return sure;
}

std::int32_t MaxDurability(const PlayerDataClass& data) {
    std::int32_t maximum = 1;
    if (IsCostumeOwned(data, 2)) maximum += 1;
    if (data.GetAscensionItemEnabled("IronOre")) maximum += 1;
    return maximum;
}

float QuickPassWait(std::int32_t i, std::int32_t count) {
    if (i < count - 3) return std::min(0.2f, 1.0f / static_cast<float>(count));
    return 0.4f;
}

}  // namespace Rules
