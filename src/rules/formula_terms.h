#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/env_var.h"
#include "core/player_data_class.h"

// Small pieces shared by the game's formulas. The formulas themselves are written out
// step by step with float temporaries; these only fix how a power is taken, how a float
// becomes a whole number, and how the record is read when a list is shorter than the
// repaired record would have it.

// base^exponent as a single-precision factor. The power is taken in double and rounded
// to float once, which gives the correctly rounded float; the float pow of C libraries
// may be a unit off in the last place, and not the same unit on every library.
inline float PowSingle(float base, float exponent) {
    // Anything to the power 0 is exactly 1: the factor of every item not owned.
    if (exponent == 0.0f) return 1.0f;
    // The formulas take the same few powers again and again (a bonus to the costume
    // count, the transcendence level), and the simulator asks millions of times: the last
    // answers are kept, per thread, in a small table keyed by both operands' bits.
    struct Kept {
        std::uint32_t base = 0;
        std::uint32_t exponent = 0;
        float value = 0.0f;
        bool used = false;
    };
    thread_local std::array<Kept, 64> kept{};
    const auto b = std::bit_cast<std::uint32_t>(base);
    const auto e = std::bit_cast<std::uint32_t>(exponent);
    Kept& slot = kept[((b * 2654435761u) ^ (e * 40503u)) >> 26];
    if (slot.used && slot.base == b && slot.exponent == e) return slot.value;
    const auto value = static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    slot = {b, e, value, true};
    return value;
}

// Nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4), clamped to the int32
// range; NaN gives 0. The explicit tie rule does not depend on the floating-point mode.
inline std::int32_t RoundHalfEvenToInt32(float value) {
    if (std::isnan(value)) return 0;
    float rounded = std::floor(value);
    const float fraction = value - rounded;  // exact: both are floats of the same binade or smaller
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(rounded, 2.0f) != 0.0f)) rounded += 1.0f;
    if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// 1 when the ascension item is owned, else 0: the formulas multiply by it.
inline std::int32_t OwnedCount(const PlayerDataClass& data, const OrderedStringSet::Key& itemId) {
    return data.OwnsItem(itemId) ? 1 : 0;
}

// Whether costume k is owned; a list shorter than k (a record not yet repaired) owns nothing beyond it.
inline bool IsCostumeOwned(const PlayerDataClass& data, std::size_t k) {
    return k < data.costumeUnlocked.size() && data.costumeUnlocked[k];
}

// The factor (1 + bonus * owned) of one ascension item, in single precision. Formulas in
// double precision widen the result.
inline float ItemFactor(const PlayerDataClass& data, float bonus, const OrderedStringSet::Key& itemId) {
    const float owned = OwnedCount(data, itemId) != 0 ? 1.0f : 0.0f;
    const float scaled = bonus * owned;
    return 1.0f + scaled;
}

// The factor base^(costumes owned * owned) of an item that grows with the costume
// collection, the power in single precision.
inline float CollectionFactor(const PlayerDataClass& data, float base, const OrderedStringSet::Key& itemId) {
    // Not owned: the power 0, whatever the costumes (which are then not counted).
    const std::int32_t owned = OwnedCount(data, itemId);
    const std::int32_t exponent = owned == 0 ? 0 : data.GetCostumeUnlockCount() * owned;
    return PowSingle(base, static_cast<float>(exponent));
}

// Ability effect total k, or its neutral value when the list does not reach it yet.
inline float AbilityEffect(const PlayerDataClass& data, std::size_t k) {
    return k < data.abilityEffects.size() ? data.abilityEffects[k] : EnvVar::abilityEffectInitValue.at(k);
}
