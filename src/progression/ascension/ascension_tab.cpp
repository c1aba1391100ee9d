/*
 * Gates the tab's opening on the saved record: either an alert pops up and the base show is
 * skipped, or the call goes on to UnderTab.
 */
#include "progression/ascension/ascension_tab.h"

#include "assist/sound_manager.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "progression/ascension/ascension_tab_view.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

void AscensionTab::ShowTab() {
    Brannoc::Assist::SoundManager::PlaySFX(kOpenSound, true);
    const PlayerDataClass& data = SaveManager::data;
    // Both conditions must hold to refuse: with ascensionCount at 1 the tab opens even with 0
    // fragments.
    if (data.ascensionCount == 0 && data.weaponFragment < AscensionTabView::GetFragmentCountForAscension()) {
        if (PopupManager* popups = PopupManager::instance) {
            popups->Popup(GameScenePopupIndex::Alert_Popup,
                          PopupTermList{kLockedTitleTerm, kLockedContextTerm, "850", "800"}, true);
        }
        return;
    }
    UnderTab::ShowTab();
}
