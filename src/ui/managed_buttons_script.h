#pragma once

#include <memory>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Sprite;
}

class ManagingButtonsScript;

// One button of a set that shows an enabled or a disabled picture; the set is refreshed
// together through its ManagingButtonsScript. Subclasses decide isEnabled in their own
// UpdateStatus and call this one to show it.
class ManagedButtonsScript : public Engine::Component {
public:
    Engine::Ref<ManagingButtonsScript> managingScript;
    std::shared_ptr<Engine::Sprite> enableSprite;
    std::shared_ptr<Engine::Sprite> disableSprite;
    bool isEnabled = false;

    // Shows enableSprite when isEnabled, else disableSprite, on the control's image.
    virtual void UpdateStatus();
    // Refreshes every button of the set.
    virtual void UpdateStatusAll();
};
