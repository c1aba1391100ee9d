#pragma once

#include <cstdint>

#include "progression/collection/collection_item.h"

// A weapon of the collection: unlocked once the run's best level reaches it.
class CollectionSwordItem : public CollectionItem {
public:
    // Whether weapon level k is unlocked for the run in the record.
    static bool IsUnlocked(std::int32_t k);

    void SetId(std::int32_t _myId, ListItemManagerScript* _listManager) override;
    // Bound to the entry's button: opens the weapon's detail, unless it is still locked.
    void Touched();
};
