/*
 * Draws one ability slot from a snapshot of the save record. UpdateUI takes the snapshot and
 * ShowText writes the name and value from it, so a switch of language can redraw the text without
 * reading the record. SetLock changes the record itself, saves, then refreshes this panel and the
 * tab. The two animation calls leave the snapshot alone and play a sound picked by the record's
 * current rank.
 */
#include "progression/abilities/ability_item.h"

#include <cstddef>
#include <string>

#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "progression/abilities/ability_tab.h"
#include "rules/ability_rules.h"

using Brannoc::Assist::SoundManager;

namespace {

// The record's slot of the panel; an empty slot when the list does not reach it.
AbilitySlot RecordSlot(std::int32_t index) {
    const std::vector<AbilitySlot>& slots = SaveManager::data.abilityList;
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return AbilitySlot{};
    return slots[static_cast<std::size_t>(index)];
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace

void AbilityItem::Awake() {
    RequireWire(static_cast<bool>(effectText), "AbilityItem", "effectText");
    RequireWire(static_cast<bool>(backgroundImage), "AbilityItem", "backgroundImage");
    // The text is the effect's name in the player's language: follow a switch of language
    // without showing values a running reroll has not revealed yet.
    const Engine::Ref<AbilityItem> self = this;
    languageListener_ = Engine::Localization::AddLanguageChangedListener([self] {
        if (self) self->ShowText();
    });
}

void AbilityItem::OnDestroy() {
    // 0 stands for no listener, so an item whose Awake never ran removes nothing.
    if (languageListener_ != 0) Engine::Localization::RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
}

void AbilityItem::UpdateUI() {
    // Everything below draws from shown_, so text, panel, lock mark and particles agree on one
    // reading of the record.
    shown_ = Rules::AbilityShownSlot(RecordSlot(abilityIndex));
    ShowText();
    if (Engine::Image* background = backgroundImage.get()) {
        // The rank is the picture's name: rank 3 loads Sprites/RankPanels/3.
        background->set_sprite(Engine::Resources::Load<Engine::Sprite>(kRankPanelPrefix + std::to_string(shown_.rank)));
        background->set_color(shown_.locked ? kLockedColor : Engine::Color::White());
    }
    SetActive(lockedImage, shown_.locked);
    if (Engine::Image* lockPicture = lockButtonImage.get()) {
        lockPicture->set_sprite(Engine::Resources::Load<Engine::Sprite>(shown_.locked ? kLockedIcon : kUnlockedIcon));
    }
    SetActive(legendParticle, shown_.rank == 3);
    SetActive(eternalParticle, shown_.rank == 4);
}

void AbilityItem::ShowText() {
    Engine::Text* text = effectText.get();
    if (text == nullptr) return;
    // The term joins prefix and kind, so kind 2 looks up AbilityEffect2.
    text->set_text(Engine::Localization::GetTerm(kEffectTermPrefix + std::to_string(shown_.kind)) +
                   Rules::AbilityValueText(shown_.kind, shown_.rank));
}

void AbilityItem::SetLock() {
    std::vector<AbilitySlot>& slots = SaveManager::data.abilityList;
    // The slot is written through a reference below, so the index must lie within the rules' slot
    // count and also within the list as it stands, which may be shorter.
    if (abilityIndex < 0 || abilityIndex >= Rules::kAbilitySlotCount ||
        static_cast<std::size_t>(abilityIndex) >= slots.size()) {
        Engine::Log::Warning("AbilityItem: slot {} is not one of the record's {} ability slots", abilityIndex,
                             slots.size());
        return;
    }
    AbilitySlot& slot = slots[static_cast<std::size_t>(abilityIndex)];
    slot.locked = !slot.locked;
    SoundManager::PlaySFX(slot.locked ? kLockSound : kUnlockSound);
    SaveManager::Save();
    // Only after the record has changed: UpdateUI reads it again, and the tab prices a reroll by
    // the locks it finds there.
    UpdateUI();
    if (AbilityTab* tab = abilityTab.get()) tab->UpdateUI();
}

void AbilityItem::PlayStartAnimation() {
    if (Engine::Animator* states = animator.get()) {
        // Switched on before Play, in case the animator was left disabled.
        states->set_enabled(true);
        states->Play(kStartState);
    }
    PlayRankSound();
}

void AbilityItem::PlayFlashAnimation() {
    if (Engine::Animator* states = animator.get()) {
        states->set_enabled(true);
        states->Play(kFlashState);
    }
    PlayRankSound();
}

// The rank of the slot as it will show; the flash comes before the panel's refresh, so
// that is the record's.
void AbilityItem::PlayRankSound() const {
    const std::int32_t rank = Rules::AbilityShownSlot(RecordSlot(abilityIndex)).rank;
    SoundManager::PlaySFX(kRankSoundPrefix + std::to_string(rank), true);
}
