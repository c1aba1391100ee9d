#include "forging/selling/sell_button.h"
#include "core/game_scene_popup_index.h"

#include <any>

#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/saves/save_manager.h"
#include "ui/popup_manager.h"

void SellButton::SellSword() {
    // The screen shows this button only for a weapon above level 0; a fresh weapon is
    // never sold (each sale would pay ten times the fresh weapon's price for nothing).
    if (SaveManager::data.swordLevel <= 0) {
        Engine::Log::Info("Sale of a level 0 weapon dropped");
        return;
    }
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/MoneyTabOpen");
    if (PopupManager::instance == nullptr) return;
    PopupManager::instance->Popup(GameScenePopupIndex::Get10x_Popup, std::any(transform()), true);
}
