#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

class ListItemManagerScript;

// The costume list in the shop: one entry per costume, built when the view shows (from
// scratch the first time, keeping the scroll afterwards).
class CostumeTabView : public Engine::Component {
public:
    Engine::Ref<ListItemManagerScript> costumeListManager;

protected:
    void Awake() override;
    void OnEnable() override;
};
