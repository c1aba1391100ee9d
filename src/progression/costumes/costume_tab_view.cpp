/*
 * Fills the costume list each time the view is enabled, letting the list's own isInit flag choose
 * between a first build and a refresh.
 */
#include "progression/costumes/costume_tab_view.h"

#include "rules/costume_rules.h"
#include "ui/list/list_item_manager_script.h"

void CostumeTabView::Awake() { RequireWire(static_cast<bool>(costumeListManager), className(), "costumeListManager"); }

void CostumeTabView::OnEnable() {
    ListItemManagerScript* list = costumeListManager.get();
    if (list == nullptr) return;
    if (list->isInit) {
        list->ReInit(Rules::CostumeCount());
    } else {
        list->Init(Rules::CostumeCount());
    }
}
