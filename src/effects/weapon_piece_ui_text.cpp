/*
 * Shows the fragment count held in the save and flies coins between the weapon, this counter and a
 * target, with the number of coins capped by effectCount.
 */
#include "effects/weapon_piece_ui_text.h"

#include <algorithm>

#include "core/saves/save_manager.h"
#include "engine/objects/transform.h"
#include "engine/text/number_format.h"

using namespace Engine;

void WeaponPieceUIText::Awake() { instance = this; }

void WeaponPieceUIText::OnDestroy() {
    if (instance == this) instance = nullptr;
}

double WeaponPieceUIText::StoredValue() const { return static_cast<double>(SaveManager::data.weaponFragment); }

std::string WeaponPieceUIText::ChangedText(double value) const { return NumberFormat::Format(value, 0); }

void WeaponPieceUIText::AddFragment(std::int32_t count) { PlayFragmentEffect(weaponUIPosition, transform(), count); }

void WeaponPieceUIText::ConsumeFragment(Transform* to) {
    // The amount is read from the save at this moment, so the call belongs before the fragments
    // are deducted; with none left nothing flies.
    PlayFragmentEffect(transform(), to, SaveManager::data.weaponFragment);
}

void WeaponPieceUIText::PlayFragmentEffect(Transform* from, Transform* to, std::int32_t count) {
    // Replaced before the clamp, since -1 would otherwise end at the test below. With effectCount
    // 30, a count of 12 stays 12 and 100 becomes 30.
    if (count == -1) count = effectCount;
    count = std::min(count, effectCount);
    if (count <= 0) return;
    const bool onCounter = to == transform();
    PlayBurst(from, to, count, [self = Ref<WeaponPieceUIText>(this), onCounter] {
        if (onCounter && self) self->LandOnCounter();
    });
}
