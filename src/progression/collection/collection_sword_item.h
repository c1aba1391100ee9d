#pragma once

#include "progression/collection/collection_item.h"

// A weapon of the collection: unlocked once the run's best level reaches it.
class CollectionSwordItem : public CollectionItem {
public:
    void SetId(std::int32_t _myId, ListItemManagerScript* _listManager) override;
};
