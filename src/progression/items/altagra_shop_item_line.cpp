/*
 * Forwards the shop's colour call to the tree line's SetActivated.
 */
#include "progression/items/altagra_shop_item_line.h"

void AltagraShopItemLine::SetColor(bool isActivated) { SetActivated(isActivated); }
