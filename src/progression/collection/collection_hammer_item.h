#pragma once

#include <cstdint>

#include "progression/collection/collection_item.h"

// A hammer of the collection: unlocked once the run's hammer reaches its tier (ten
// levels a tier); its mark shows while it is the chosen hammer costume.
class CollectionHammerItem : public CollectionItem {
public:
    // Whether hammer tier k is unlocked for the run in the record.
    static bool IsUnlocked(std::int32_t k);

    void SetId(std::int32_t _myId, ListItemManagerScript* _listManager) override;
    // Bound to the entry's button: opens the hammer's detail, unless it is still locked.
    void Touched();
};
