#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Image;
}

namespace Brannoc::Reflection::UI {

class TabGroup;

// A button that selects its tab in a TabGroup. At creation it adds SelectTab (the most
// derived override) to the press listeners of the Button on its object. A subclass may
// refuse a press (a locked feature) through OpenTabCondition and react to the refusal,
// and restyles itself in OnChangedSelectedStatus. A subclass that overrides Awake calls
// this one's.
class TabSelectButton : public Engine::Component {
public:
    // The group it belongs to; set by the group at creation.
    Engine::Ref<TabGroup> targetTabGroup;
    // Optional: shown while the tab may not be opened, as of the last UpdateLockedStatus.
    Engine::Ref<Engine::Image> lockedImage;

    // The press: selects this button's tab when OpenTabCondition holds, otherwise only
    // calls OnOpenTabFailedByCondition.
    virtual void SelectTab();
    // Whether the tab may be opened now.
    virtual bool OpenTabCondition() { return true; }
    // The reaction to a refused press (usually an alert).
    virtual void OnOpenTabFailedByCondition() {}
    virtual void OnChangedSelectedStatus(bool /*selected*/) {}

    // Shows lockedImage exactly when OpenTabCondition is false.
    void UpdateLockedStatus();

protected:
    void Awake() override;
};

}  // namespace Brannoc::Reflection::UI
