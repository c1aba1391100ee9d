/*
 * Decides whether the transcendence view may open and what a refused press shows.
 */
#include "progression/hammer/hammer_trans_tab_button.h"

#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

// Read from the live record at each call, so a newly gained item counts at the next press.
bool HammerTransTab_Button::OpenTabCondition() { return SaveManager::data.GetAscensionItemEnabled(kUnlockItem); }

void HammerTransTab_Button::OnOpenTabFailedByCondition() {
    // Without a popup manager the refused press would leave no trace, so it is logged.
    if (PopupManager::instance == nullptr) {
        Engine::Log::Warning("HammerTransTab_Button: no PopupManager to show the transcendence lock");
        return;
    }
    PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup, PopupTermList{kLockedTitleTerm, kLockedContextTerm},
                                  true);
}
