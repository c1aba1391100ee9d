/*
 * Keeps the maximum durability in the player record and draws it as a row of child hearts.
 * InitSwordDurability clears the row and builds one heart per point of the maximum, so a heart's
 * child index equals the durability point it stands for. PlayConsumeDurabilityMotion relies on
 * that match to find the heart to break, without a rebuild.
 */
#include "forging/durability/sword_durability_manager.h"

#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "forging/durability/sword_durability_heart.h"
#include "rules/forging_rules.h"

using namespace Engine;

SwordDurabilityManager* SwordDurabilityManager::instance = nullptr;

void SwordDurabilityManager::Awake() {
    instance = this;
    RequireWire(!heartTemplate.empty(), "SwordDurabilityManager", "heartTemplate");
}

void SwordDurabilityManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::int32_t SwordDurabilityManager::ComputeMaxDurability(const PlayerDataClass& data) {
    return Rules::MaxDurability(data);
}

void SwordDurabilityManager::UpdateSwordMaxDurability() {
    SaveManager::data.swordMaxDurability = ComputeMaxDurability(SaveManager::data);
}

void SwordDurabilityManager::UpdateSwordMaxDurabilityAndAddDurability() {
    PlayerDataClass& data = SaveManager::data;
    const std::int32_t old = data.swordMaxDurability;
    UpdateSwordMaxDurability();
    // Adds just the change in the maximum, so points already lost stay lost: 1 of 2 becomes 2 of
    // 3, not 3 of 3.
    data.swordDurability += data.swordMaxDurability - old;
    InitSwordDurability();
}

void SwordDurabilityManager::InitSwordDurability() {
    ClearDurabilityHearts();
    const PlayerDataClass& data = SaveManager::data;
    // The distance between neighbours, 0.3 at the default spacing. Three hearts stand at -0.3, 0
    // and 0.3; two stand at -0.3 and 0.
    const float step = spacing + 0.25f;
    const std::int32_t count = data.swordMaxDurability;
    // Integer division rounding toward zero: with an even count the row leans left.
    const float first = step * static_cast<float>((-count) / 2);  // NOLINT(bugprone-integer-division): wanted
    for (std::int32_t i = 0; i < count; ++i) {
        GameObject* heart = Resources::Instantiate(heartTemplate, transform());
        if (heart == nullptr) return;  // Resources has logged the missing template
        Transform* t = heart->transform();
        // A lost point still gets its heart object, with the halves hidden, so places and child
        // indexes do not shift.
        const bool held = i < data.swordDurability;
        for (int half = 0; half < 2 && half < t->childCount(); ++half) t->GetChild(half)->gameObject()->SetActive(held);
        t->set_localPosition({first + step * static_cast<float>(i), 0.0f, 0.0f});
    }
}

void SwordDurabilityManager::ClearDurabilityHearts() {
    Transform* row = transform();
    // At once, so that a rebuild in the same frame starts from an empty row.
    for (int i = row->childCount() - 1; i >= 0; --i) DestroyImmediate(row->GetChild(i)->gameObject());
}

void SwordDurabilityManager::PlayConsumeDurabilityMotion() {
    // The point must already be taken from the record: going from 3 to 2 leaves 2, the index of
    // the third heart, which is the one to break.
    const std::int32_t lost = SaveManager::data.swordDurability;
    Transform* row = transform();
    if (lost < 0 || lost >= row->childCount()) {
        Log::Warning("No heart at place {} of {} to break", lost, row->childCount());
        return;
    }
    if (auto* heart = row->GetChild(lost)->GetComponent<SwordDurabilityHeart>()) heart->Break();
}
