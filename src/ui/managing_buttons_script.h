#pragma once

#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

class ManagedButtonsScript;

// Keeps a set of ManagedButtonsScript buttons showing their status; refreshes them all
// whenever its object is switched on.
class ManagingButtonsScript : public Engine::Component {
public:
    std::vector<Engine::Ref<ManagedButtonsScript>> buttons;

    // UpdateStatus on each button in order; destroyed or unset entries are skipped. A call
    // made from inside a button's UpdateStatus is ignored: the pass under way covers it,
    // and going round again would never end.
    void UpdateStatusAll();

protected:
    void OnEnable() override;

private:
    bool _updating = false;
};
