/*
 * Builds the hammer list on the first enable and refreshes it on later ones, with the list's own
 * isInit deciding which.
 */
#include "progression/collection/hammer_tab_view.h"

#include "core/env_var.h"
#include "ui/list/list_item_manager_script.h"

void HammerTabView::OnEnable() {
    ListItemManagerScript* list = listItem.get();
    if (list == nullptr) return;
    if (list->isInit) {
        list->ReInit(EnvVar::hammerCount);
    } else {
        list->Init(EnvVar::hammerCount);
    }
}
