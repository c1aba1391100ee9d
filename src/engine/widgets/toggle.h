#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace Engine {

class Graphic;
class ToggleGroup;

// An on/off switch: a tap flips it while it accepts presses, and its graphic (a check
// mark) is shown only while it is on. In a group, switching one on switches the others off.
class Toggle : public Selectable, public PointerClickHandler {
public:
    // Called with the new value each time the value changes by a tap or by set_isOn; not
    // called when a change is refused (the last switch of a group that must keep one on).
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    // The same change without calling onValueChanged (nor the listeners of the toggles it
    // switches off in its group), for showing a stored value.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    // Shown (enabled) while on.
    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* graphic);

    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();
    // In effect only while both the toggle and the group are active and enabled.
    ToggleGroup* ActiveGroup() const;

    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    bool isOn_ = false;
};

}  // namespace Engine
