#include "rules/ascension_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/player_data_class.h"
#include "core/saturating.h"
#include "rules/forging_rules.h"
#include "rules/formula_terms.h"

namespace Rules {
namespace {

// Costume 7 lowers every requirement by 15 %.
constexpr std::size_t kRequirementCostume = 7;
// abilityEffects[6]: the requirement factor.
constexpr std::size_t kRequirementAbility = 6;
// abilityEffects[1]: money added to the start after an ascension.
constexpr std::size_t kStartingMoneyAbility = 1;

// The requirement before any bonus, as a float: past the int32 range it stays large (or
// infinite) instead of wrapping, and the rounding below clamps it.
float RequirementBase(std::int32_t ascensions) {
    const std::int64_t n = std::max<std::int64_t>(ascensions, 0);
    if (n <= 3) return static_cast<float>(100 * (n + 1));
    const float power = PowSingle(1.3f, static_cast<float>(n - 3));
    const float scaled = power * 400.0f;
    return std::floor(scaled);
}

}  // namespace

std::int32_t FragmentCountForAscension(const PlayerDataClass& data) {
    const float base = RequirementBase(data.ascensionCount);
    const float withAbility = AbilityEffect(data, kRequirementAbility) * base;
    std::int32_t required = RoundHalfEvenToInt32(withAbility);
    if (IsCostumeOwned(data, kRequirementCostume)) {
        const float lowered = static_cast<float>(required) * 0.85f;
        required = RoundHalfEvenToInt32(lowered);
    }
    return required;
}

std::int32_t AscensionAltagraPayout(const PlayerDataClass& data) { return std::max(data.weaponFragment, 0); }

double AscensionStartingMoney(const PlayerDataClass& data) {
    const float money = 100.0f + AbilityEffect(data, kStartingMoneyAbility);
    return static_cast<double>(money);
}

PlayerDataClass AscendedRecord(const PlayerDataClass& before) {
    PlayerDataClass after = before;
    after.money = AscensionStartingMoney(before);
    after.altagra = SaturatingAdd(before.altagra, AscensionAltagraPayout(before));
    after.weaponFragment = 0;
    after.hammerLevel = 0;
    after.hammerCostumeIndex = -1;
    after.swordLevel = 0;
    after.highestSwordLevel = 0;
    after.ascensionCount = SaturatingAdd(before.ascensionCount, 1);
    after.swordMaxDurability = MaxDurability(after);
    after.swordDurability = after.swordMaxDurability;
    return after;
}

}  // namespace Rules
