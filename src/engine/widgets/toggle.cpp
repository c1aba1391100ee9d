/*
 * Holds an on/off value and keeps it in step with a group and a check graphic. Taps and both
 * public setters go through Set, which asks the group, stores the value, has the others switched
 * off, and then updates the graphic and calls listeners.
 */
#include "engine/widgets/toggle.h"

#include "engine/drawing/graphic.h"
#include "engine/widgets/toggle_group.h"

namespace Engine {

void Toggle::set_graphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::set_group(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old != nullptr && old != group) old->UnregisterToggle(this);
    group_ = group;
    if (group != nullptr && isActiveAndEnabled()) {
        // Registration comes before the notice: the others may switch off only if the group's list
        // already holds this toggle as on.
        group->RegisterToggle(this);
        if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
    if (!IsInteractable()) return;
    set_isOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* g = group_.get();
    return g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = ActiveGroup();
    if (g != nullptr && !value && !g->allowSwitchOff && !g->AnyOtherToggleOn(this)) return;
    // Stored before the group is told, because each other toggle's own Set looks for another one
    // that is on and would otherwise refuse to switch off.
    isOn_ = value;
    if (g != nullptr && value) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) g->set_enabled(isOn_);
}

}  // namespace Engine
