#include "progression/items/altagra_shop_item_lines_manager.h"

void AltagraShopItemLinesManager::OnEnable() {
    // First, so that the refresh below already colours this shop's lines.
    instance = this;
    TreeLineManager::OnEnable();
}

void AltagraShopItemLinesManager::OnDisable() {
    if (instance == this) instance = nullptr;
}

void AltagraShopItemLinesManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
