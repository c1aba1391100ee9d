#include "rules/transcendence_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rules/formula_terms.h"

namespace Rules {
namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Levels are repaired to 0 or more at load; a price must never turn negative, or paying
// it would credit the player.
std::int32_t PricedLevel(std::int32_t level) { return std::max(level, 0); }

}  // namespace

std::int32_t TranscendenceAltagraPrice(std::int32_t level) {
    const float power = PowSingle(1.4f, static_cast<float>(PricedLevel(level)));
    const float price = std::floor(power * 100.0f);
    // Converting a float at or above 2^31 to int32 is undefined; from level 51 it is there.
    if (!(price < 2147483648.0f)) return kInt32Max;
    return static_cast<std::int32_t>(price);
}

std::int32_t TranscendenceGemPrice(std::int32_t level) {
    const std::int64_t price = static_cast<std::int64_t>(PricedLevel(level) / 10) * 50 + 100;
    return static_cast<std::int32_t>(std::min<std::int64_t>(price, kInt32Max));
}

float TranscendenceBaseChance(std::int32_t level) {
    if (level <= 29) return PowSingle(0.95f, static_cast<float>(level));
    return PowSingle(0.85f, static_cast<float>(level - 20));
}

float TranscendenceAltagraChance(std::int32_t level) { return TranscendenceBaseChance(level) * 100.0f; }

float TranscendenceGemChance(std::int32_t level) { return TranscendenceBaseChance(level) * 1000.0f; }

bool TranscendenceAttemptSucceeds(std::int32_t level, bool useAltagra, float roll) {
    const float chance = useAltagra ? TranscendenceAltagraChance(level) : TranscendenceGemChance(level);
    return roll < chance;
}

std::int32_t TranscendenceChanceDecimals(float percent) {
    if (percent < 1.0f) return 3;
    if (percent < 10.0f) return 2;
    return 1;
}

}  // namespace Rules
