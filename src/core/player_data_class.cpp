#include "core/player_data_class.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "base/log.h"
#include "core/env_var.h"

void PlayerDataClass::AddConstellationPoint(std::string_view constellationId, std::int32_t count) {
    const std::int64_t sum = std::int64_t{GetConstellationPoint(constellationId)} + count;
    // Saturate rather than overflow: a wrapped counter would be written to the save.
    const std::int64_t clamped = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max());
    constellationPoint.Set(constellationId, static_cast<std::int32_t>(clamped));
}

std::int32_t PlayerDataClass::GetConstellationPoint(std::string_view constellationId) const {
    return constellationPoint.Get(constellationId).value_or(0);
}

bool PlayerDataClass::GetAscensionItemEnabled(std::string_view itemId) const {
    return altagraShopItemBought.Contains(itemId);
}

void PlayerDataClass::UpdateAbilityEffect() {
    const std::size_t kinds = EnvVar::abilityEffectInitValue.size();
    // Loading guarantees the length; a shorter list is filled rather than written past.
    if (abilityEffects.size() < kinds) abilityEffects.resize(kinds);
    for (std::size_t k = 0; k < kinds; ++k) abilityEffects[k] = EnvVar::abilityEffectInitValue[k];

    for (const AbilitySlot& slot : abilityList) {
        if (slot.rank <= 0 || slot.kind <= 0) continue;  // an empty slot
        const std::int32_t r = slot.rank - 1;
        const std::int32_t k = slot.kind - 1;
        // A rank or kind past the tables can only come from an edited save file;
        // skip it instead of reading past the table.
        if (static_cast<std::size_t>(k) >= kinds || static_cast<std::size_t>(r) >= EnvVar::abilityEffects[0].size()) {
            Engine::Log::Warning("Ability slot ({}, {}) is outside the ability tables; ignored", slot.rank, slot.kind);
            continue;
        }
        const float strength = EnvVar::abilityEffects[k][r];
        float& effect = abilityEffects[k];
        if (EnvVar::abilityEffectInitValue[k] != 0.0f) {
            const float factor = 1.0f + strength * 0.01f;
            effect = factor * effect;
        } else {
            effect = effect + strength;
        }
    }
}

std::int32_t PlayerDataClass::GetCostumeUnlockCount() const {
    return static_cast<std::int32_t>(std::count(costumeUnlocked.begin(), costumeUnlocked.end(), true));
}

bool PlayerDataClass::Attend(std::int32_t today) {
    if (lastAttendance >= today) return false;
    lastAttendance = today;
    watchAdsToGetGemCount = 0;
    canShare = true;
    AddConstellationPoint("Lamb", 1);
    initLambPoint = false;
    return true;
}
