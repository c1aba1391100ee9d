/*
 * Gives a broken weapon back in a single pass: PopupStart runs RestoreWeapon, which writes the
 * level and durability into the player record, redraws the views that show them, saves, and closes
 * the dialog through HidePopup. isPopupOn is shared static state, so OnDestroy clears it too in
 * case the dialog is torn down while open.
 */
#include "forging/durability/restore_weapon_popup.h"
#include "core/game_scene_popup_index.h"

#include <cstdint>

#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/saturating.h"
#include "core/saves/save_manager.h"
#include "effects/effect_text.h"
#include "engine/text/localization.h"
#include "forging/durability/sword_durability_manager.h"
#include "forging/forging_tutorials.h"
#include "forging/screen/sword_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "ui/popup_manager.h"

void RestoreWeapon_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    // Set before RestoreWeapon, which ends in HidePopup and clears the flag again; set afterwards,
    // it would stay true with the dialog closed.
    isPopupOn = true;
    RestoreWeapon();
}

void RestoreWeapon_Popup::RestoreWeapon() {
    const auto* level = std::any_cast<std::int32_t>(&myArgs);
    if (level == nullptr) {
        // Only a break opens this dialog, always with the level; anything else is dropped.
        Engine::Log::Error("Restore dialog opened without the broken weapon's level");
        HidePopup();
        return;
    }
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/SwordUpgradeSuccessTouch_PanelClose");
    PlayerDataClass& data = SaveManager::data;
    data.watchRestoreAdCount = SaturatingAdd(data.watchRestoreAdCount, 1);
    data.canWatchRewardAndRevive = false;
    // The record is filled in before the refreshes below, since InitSwordDurability and
    // UpdateSprite read it rather than take arguments.
    data.swordLevel = *level;
    data.swordDurability = data.swordMaxDurability;
    if (SwordDurabilityManager::instance) SwordDurabilityManager::instance->InitSwordDurability();
    if (SwordManager::instance) SwordManager::instance->UpdateSprite();
    if (UpgradeTabManager::instance) UpgradeTabManager::instance->UpdateUI();
    SaveManager::Save();
    HidePopup();
    if (EffectText* text = targetEffectText.get()) {
        text->InitPercentText(Engine::Localization::GetTerm("RestoreWeapon"), EffectText::kRewardColor);
    }
}

void RestoreWeapon_Popup::HidePopup() {
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/Upgrade4", true);
    if (PopupManager::instance) PopupManager::instance->HidePopup(GameScenePopupIndex::RestoreWeapon_Popup, true);
    isPopupOn = false;
    ForgingTutorials::PlayAscensionTutorialIfDue();
}

void RestoreWeapon_Popup::OnDestroy() { isPopupOn = false; }
