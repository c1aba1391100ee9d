#pragma once

#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on (a row of tabs). Toggles join by set_group and take
// part while they are active and enabled. Unless allowSwitchOff, one stays on: tapping the
// switch that is on does nothing, and when the group starts with none on, its first
// toggle is switched on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    bool AnyOtherToggleOn(const Toggle* toggle) const;
    // The first member (in joining order) that is on, or null.
    Toggle* GetFirstActiveToggle() const;
    // Switches every member off, even when allowSwitchOff is false.
    void SetAllTogglesOff(bool sendCallback = true);

    // Called by a toggle that was switched on: switches the other members off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Without allowSwitchOff: switches the first member on when none is, and all but the
    // first that is on off when several are.
    void EnsureValidState();

    int toggleCount() const;

protected:
    void Start() override;
    void OnEnable() override;

private:
    std::vector<Ref<Toggle>> Members() const;

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
