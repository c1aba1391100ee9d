#pragma once

#include <vector>

#include "base/object.h"
#include "ui/popup_object_parent.h"

namespace Engine {
class GameObject;
}

// The dialog of a slot made of several dialog components: passes the start and the clear
// on to the PopupObjectParent of each target object, in order. Its own argument and
// callbacks stay unset; each target reads the manager's through its own base PopupStart.
class PopupFunctionCallScript : public PopupObjectParent {
public:
    std::vector<Engine::Ref<Engine::GameObject>> targetObjects;

    void PopupStart() override;
    void PopupDestoryed() override;
};
