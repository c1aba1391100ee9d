/*
 * Records the entry index and the owning list for overrides to draw from.
 */
#include "ui/list/list_item_parent_script.h"

#include "ui/list/list_item_manager_script.h"

void ListItemParentScript::SetId(std::int32_t _myId, ListItemManagerScript* _listManager) {
    myId = _myId;
    listManager = _listManager;
}
