/*
 * Decides whether the abilities view may open by reading the save record on each call, so a newly
 * owned item counts at once. A refusal shows the alert or, with no popup manager, only logs a
 * warning.
 */
#include "progression/abilities/ability_tab_button.h"

#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

bool AbilityTabButton::OpenTabCondition() { return SaveManager::data.GetAscensionItemEnabled(kUnlockItem); }

void AbilityTabButton::OnOpenTabFailedByCondition() {
    if (PopupManager::instance == nullptr) {
        Engine::Log::Warning("AbilityTabButton: no PopupManager to show the abilities' lock");
        return;
    }
    PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup, PopupTermList{kLockedTitleTerm, kLockedContextTerm},
                                  true);
}
