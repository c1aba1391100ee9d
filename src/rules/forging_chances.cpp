/*
 * Works out two chances and a fragment payout from what the player's record owns. The chances are
 * plain sums, while the payout is a chain in which ArrowShare adds and RingScaled multiplies. Each
 * payout step rounds to a whole number before the next one uses it, so reordering the steps can
 * change the result.
 */
#include "rules/forging_chances.h"

#include "core/player_data_class.h"
#include "core/saturating.h"
#include "rules/formula_terms.h"

namespace {

// round(n * share * owned): the extra fragments of one arrow.
std::int32_t ArrowShare(const PlayerDataClass& data, std::int32_t n, float share, const OrderedStringSet::Key& itemId) {
    const float scaled = static_cast<float>(n) * share;
    const float owned = scaled * static_cast<float>(OwnedCount(data, itemId));
    return RoundHalfEvenToInt32(owned);
}

// round(base^(costumes owned * owned) * n): one ring.
std::int32_t RingScaled(const PlayerDataClass& data, std::int32_t n, float base, const OrderedStringSet::Key& itemId) {
    // Not owned: the power 0, whatever the costumes (which are then not counted).
    const std::int32_t owned = OwnedCount(data, itemId);
    // With 10 costumes and the ring owned, base 1.02 gives 1.02^10, about 1.219, so 100 fragments
    // become 122.
    const std::int32_t exponent = owned == 0 ? 0 : data.GetCostumeUnlockCount() * owned;
    const float factor = PowSingle(base, static_cast<float>(exponent));
    return RoundHalfEvenToInt32(factor * static_cast<float>(n));
}

}  // namespace

float ForgingChances::GetProtectionChance(const PlayerDataClass& data) {
    std::int32_t p =
        3 * OwnedCount(data, "RedCandy") + 4 * OwnedCount(data, "BlueCandy") + 5 * OwnedCount(data, "OrangeCandy");
    if (IsCostumeOwned(data, 8)) p += 12;
    return static_cast<float>(p);
}

// Added one float at a time in a fixed order, since another order could change the last bit of the
// sum.
float ForgingChances::GetFragmentOnSuccessChance(const PlayerDataClass& data) {
    const float brown = 0.1f * static_cast<float>(OwnedCount(data, "BrownGlove"));
    const float yellow = 0.15f * static_cast<float>(OwnedCount(data, "YellowGlove"));
    const float blue = 0.2f * static_cast<float>(OwnedCount(data, "BlueGlove"));
    const float red = 0.25f * static_cast<float>(OwnedCount(data, "RedGlove"));
    float p = brown + yellow;
    p = p + blue;
    p = p + red;
    return p + AbilityEffect(data, 7);
}

std::int32_t ForgingChances::GetFragmentPayout(const PlayerDataClass& data, std::int32_t draw) {
    std::int32_t n = draw;

    // Each arrow works on the total including the arrows before it. With all three and a draw of
    // 10: a = 1, b = 2 (11 * 0.2 = 2.2), c = 4 (13 * 0.3 = 3.9), so n = 17.
    const std::int32_t a = ArrowShare(data, n, 0.1f, "PoisonArrow");
    const std::int32_t b = ArrowShare(data, SaturatingAdd(n, a), 0.2f, "FrozenArrow");
    const std::int32_t c = ArrowShare(data, SaturatingAdd(SaturatingAdd(n, a), b), 0.3f, "GoldArrow");
    n = SaturatingAdd(SaturatingAdd(SaturatingAdd(n, a), b), c);

    // The rings compound too: each one scales the rounded result of the previous ring.
    n = RingScaled(data, n, 1.02f, "WoodenRing");
    n = RingScaled(data, n, 1.03f, "SilverRing");
    n = RingScaled(data, n, 1.04f, "DevilRing");
    n = RingScaled(data, n, 1.05f, "KingRing");

    // Doubles by a saturating addition, so a large n stops at the int32 limit instead of wrapping.
    if (IsCostumeOwned(data, 4)) n = SaturatingAdd(n, n);

    // Ability and final factor are rounded separately. With n = 17 and an ability factor of 1, the
    // last step gives 25.5, which goes to the even 26.
    n = RoundHalfEvenToInt32(AbilityEffect(data, 5) * static_cast<float>(n));
    n = RoundHalfEvenToInt32(static_cast<float>(n) * 1.5f);
    return n;
}
