#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

class ListItemManagerScript;

// The collection's weapon list: one entry per weapon, built when the view shows (from
// scratch the first time, keeping the scroll afterwards, so entries the run has reached
// since are drawn unlocked).
class SwordTabView : public Engine::Component {
public:
    Engine::Ref<ListItemManagerScript> listItem;

protected:
    void OnEnable() override;
};
