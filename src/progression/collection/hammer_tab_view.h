#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

class ListItemManagerScript;

// The collection's hammer list: one entry per hammer tier, built when the view shows (from
// scratch the first time, keeping the scroll afterwards).
class HammerTabView : public Engine::Component {
public:
    Engine::Ref<ListItemManagerScript> listItem;

protected:
    void OnEnable() override;
};
