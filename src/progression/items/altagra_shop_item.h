#pragma once

#include <cstdint>
#include <memory>

#include "ui/tree/tree_line_item.h"

namespace Engine {
class Sprite;
}  // namespace Engine

// One item of the ascension item shop: a node of the shop's tree. Touching it opens the
// item's detail dialog. The panel sprites, prerequisites, images and id are the tree
// node's own fields; under the shop's names they are:
//   unactivatedPanel      = cannotBuyPrevLockedPanel   (a prerequisite not owned)
//   activatedPanel        = boughtPanel                (owned)
//   halfActivatedPanel    = canBuyPanel                (buyable and affordable)
//   halfActivatedPanelRed = cannotBuyPrevUnlockedPanel (buyable, too little altagra)
// The lines it lights are those of AltagraShopItemLinesManager::instance: with no shop
// enabled, a refresh leaves every line as it is.
class AltagraShopItem : public TreeLineItem {
public:
    std::int32_t altagraPrice = 0;  // in altagra

    std::shared_ptr<Engine::Sprite>& unactivatedPanel() { return cannotBuyPrevLockedPanel; }
    std::shared_ptr<Engine::Sprite>& activatedPanel() { return boughtPanel; }
    std::shared_ptr<Engine::Sprite>& halfActivatedPanel() { return canBuyPanel; }
    std::shared_ptr<Engine::Sprite>& halfActivatedPanelRed() { return cannotBuyPrevUnlockedPanel; }

    // Owned: the id is in the record's altagraShopItemBought.
    bool GetIsActivated() const;
    // Every prerequisite owned (true for a root).
    bool GetIsPrevActivated() const { return GetIsPrevBought(); }

    bool GetIsBought() const override { return GetIsActivated(); }
    // Affordable now; whether it is buyable at all is the prerequisites' question.
    bool GetCanBuy() const override;
    TreeLineManager* GetLineManager() const override;

    // Opens the detail dialog with what the item is at this moment: its id, icon, price
    // and whether its prerequisites are owned now.
    void OnTouched();
};
