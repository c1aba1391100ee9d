/*
 * Answers the shop tree's questions about one item from the live save record and opens its detail
 * dialog on a touch. Nothing is bought here: the dialog receives a snapshot and does the purchase
 * itself.
 */
#include "progression/items/altagra_shop_item.h"

#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "progression/items/altagra_shop_item_lines_manager.h"
#include "progression/items/ascension_item_detail_popup_arguments.h"
#include "ui/popup_manager.h"

bool AltagraShopItem::GetIsActivated() const { return SaveManager::data.GetAscensionItemEnabled(itemId); }

// An exact match is enough: 50 altagra buys an item priced 50.
bool AltagraShopItem::GetCanBuy() const { return SaveManager::data.altagra >= altagraPrice; }

TreeLineManager* AltagraShopItem::GetLineManager() const { return AltagraShopItemLinesManager::instance; }

void AltagraShopItem::OnTouched() {
    if (PopupManager::instance == nullptr) {
        Engine::Log::Warning("AltagraShopItem {}: no PopupManager to show the item", itemId);
        return;
    }
    AscensionItemDetail_PopupArguments args;
    args.iconSprite = iconImage ? iconImage->sprite() : nullptr;
    args.itemId = itemId;
    args.cost = altagraPrice;
    // The dialog relies on this answer for as long as it is open and does not ask the tree again.
    args.isPrevActivated = GetIsPrevActivated();
    args.item = this;
    PopupManager::instance->Popup(GameScenePopupIndex::AscensionItemDetail_Popup, args, true);
}
