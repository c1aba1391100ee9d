#pragma once

#include "ui/tree/tree_line_line.h"

// One line of the ascension item shop's tree, from an item to one of its prerequisites
// (Init, from the tree line: width = the distance, rotation = the direction in degrees).
// It is lit while the prerequisite it leaves is owned.
class AltagraShopItemLine : public TreeLineLine {
public:
    // activatedColor when isActivated, else unactivatedColor.
    void SetColor(bool isActivated);
};
