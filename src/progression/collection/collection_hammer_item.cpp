/*
 * Ties a hammer tier to its list entry; drawing and touch both ask IsUnlocked, so the record at
 * that moment decides.
 */
#include "progression/collection/collection_hammer_item.h"

#include <string>

#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "progression/collection/collection_detail_popup_args.h"

// Integer division: level 29 gives tier 2, so entries 0 to 2 are unlocked and 3 is not.
bool CollectionHammerItem::IsUnlocked(std::int32_t k) { return SaveManager::data.hammerLevel / 10 >= k; }

void CollectionHammerItem::SetId(std::int32_t _myId, ListItemManagerScript* _listManager) {
    ListItemParentScript::SetId(_myId, _listManager);
    Draw("Sprites/Hammer/" + std::to_string(_myId), IsUnlocked(_myId), "HammerName" + std::to_string(_myId));
    if (Engine::GameObject* mark = equippedShadow.get()) {
        // Set both ways, so a redraw also clears an old mark.
        mark->SetActive(_myId == SaveManager::data.hammerCostumeIndex);
    }
}

void CollectionHammerItem::Touched() {
    if (!IsUnlocked(myId)) return;
    OpenDetail(CollectionDetailPopupArgs::kHammer);
}
