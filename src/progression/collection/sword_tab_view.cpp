/*
 * Builds or refreshes the weapon list on each enable; isInit keeps Init from running again on a
 * built list.
 */
#include "progression/collection/sword_tab_view.h"

#include "core/env_var.h"
#include "ui/list/list_item_manager_script.h"

void SwordTabView::OnEnable() {
    ListItemManagerScript* list = listItem.get();
    if (list == nullptr) return;
    if (list->isInit) {
        list->ReInit(EnvVar::swordCount);
    } else {
        list->Init(EnvVar::swordCount);
    }
}
