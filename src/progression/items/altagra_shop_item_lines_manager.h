#pragma once

#include "ui/tree/tree_line_manager.h"

// The ascension item shop's tree: the items under itemGroup, their lines under lineGroup
// and the map from an item id to the lines leaving it (GetNextLines). While enabled it is
// the shop the items colour their lines through; enabling it refreshes every item.
class AltagraShopItemLinesManager : public TreeLineManager {
public:
    // The enabled shop; null while none is.
    static inline AltagraShopItemLinesManager* instance = nullptr;

    // Refreshes every item under itemGroup, shown or not.
    void UpdateAltagraShopItemStatus() { UpdateItemStatus(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
