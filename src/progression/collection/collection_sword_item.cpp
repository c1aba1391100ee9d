#include "progression/collection/collection_sword_item.h"

#include <string>

#include "core/saves/save_manager.h"

void CollectionSwordItem::SetId(std::int32_t _myId, ListItemManagerScript* _listManager) {
    ListItemParentScript::SetId(_myId, _listManager);
    const bool unlocked = SaveManager::data.highestSwordLevel >= _myId;
    Draw("Sprites/Swords/" + std::to_string(_myId), unlocked, "SwordName" + std::to_string(_myId));
}
