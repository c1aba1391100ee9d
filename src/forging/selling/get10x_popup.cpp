#include "forging/selling/get10x_popup.h"
#include "core/game_scene_popup_index.h"

#include <any>

#include "assist/sound_manager.h"
#include "core/saturating.h"
#include "core/saves/save_manager.h"
#include "effects/effect_text.h"
#include "effects/gold_ui_text.h"
#include "engine/objects/transform.h"
#include "engine/text/localization.h"
#include "forging/durability/sword_durability_manager.h"
#include "forging/screen/sword_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "ui/popup_manager.h"

void Get10x_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    Get10x();
}

void Get10x_Popup::Get10x() {
    SaveManager::data.watchGoldAdCount = SaturatingAdd(SaveManager::data.watchGoldAdCount, 1);
    AddMoney(10.0f);
    HidePopup();
    if (EffectText* text = targetEffectText.get()) {
        text->InitPercentText(Engine::Localization::GetTerm("Get10x"), EffectText::kRewardColor);
    }
}

void Get10x_Popup::AddMoney(float multiplier) {
    PlayerDataClass& data = SaveManager::data;
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/SellSword");
    if (GoldUIText::instance) {
        // The sell button; a dialog opened by anything else sends its coins from itself.
        auto* const* from = std::any_cast<Engine::Transform*>(&myArgs);
        GoldUIText::instance->AddMoney(from != nullptr && *from != nullptr ? *from : transform());
    }
    data.money = data.money + UpgradeTabManager::GetSellSwordPrice() * static_cast<double>(multiplier);
    data.swordLevel = 0;
    if (SwordManager::instance) SwordManager::instance->UpdateSprite();
    if (UpgradeTabManager::instance) UpgradeTabManager::instance->UpdateUI();
    if (SwordDurabilityManager::instance) {
        SwordDurabilityManager::instance->UpdateSwordMaxDurability();
        data.swordDurability = data.swordMaxDurability;
        SwordDurabilityManager::instance->InitSwordDurability();
    } else {
        data.swordDurability = data.swordMaxDurability;
    }
    data.isSellTry = true;
    // Set here rather than when the dialog closes, so that this save carries it: a quit
    // right after a sale must not lose the restore of the next break.
    data.canWatchRewardAndRevive = true;
    SaveManager::Save();
}

void Get10x_Popup::HidePopup() {
    SaveManager::data.canWatchRewardAndRevive = true;
    if (PopupManager::instance) PopupManager::instance->HidePopup(GameScenePopupIndex::Get10x_Popup, true);
}
