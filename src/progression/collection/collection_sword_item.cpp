#include "progression/collection/collection_sword_item.h"

#include <string>

#include "core/saves/save_manager.h"
#include "progression/collection/collection_detail_popup_args.h"

bool CollectionSwordItem::IsUnlocked(std::int32_t k) { return SaveManager::data.highestSwordLevel >= k; }

void CollectionSwordItem::SetId(std::int32_t _myId, ListItemManagerScript* _listManager) {
    ListItemParentScript::SetId(_myId, _listManager);
    Draw("Sprites/Swords/" + std::to_string(_myId), IsUnlocked(_myId), "SwordName" + std::to_string(_myId));
}

void CollectionSwordItem::Touched() {
    // The record at the touch decides, not the look the entry was last drawn with.
    if (!IsUnlocked(myId)) return;
    OpenDetail(CollectionDetailPopupArgs::kSword);
}
