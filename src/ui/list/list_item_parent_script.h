#pragma once

#include <cstdint>

#include "base/object.h"
#include "engine/objects/component.h"

class ListItemManagerScript;

// Base of the component on each entry object of a recycling list. The list calls SetId
// whenever the object comes to show another entry index; objects outside the entries are
// hidden and get no call.
class ListItemParentScript : public Engine::Component {
public:
    std::int32_t myId = 0;  // the entry index shown
    Engine::Ref<ListItemManagerScript> listManager;

    // Stores both. Overrides call this first, then draw the entry for _myId.
    virtual void SetId(std::int32_t _myId, ListItemManagerScript* _listManager);
};
