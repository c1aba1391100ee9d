/*
 * Keeps the list of joined toggles and enforces the one-on rule across it. Switching a member goes
 * back through Toggle::Set, which may call NotifyToggleOn here and run listeners, so loops that
 * switch members work on the copy from Members. Queries read the list directly and skip references
 * to destroyed toggles.
 */
#include "engine/widgets/toggle_group.h"

#include <algorithm>

#include "engine/widgets/toggle.h"

namespace Engine {

std::vector<Ref<Toggle>> ToggleGroup::Members() const {
    // A copy: switching a member runs listeners that may join or leave the group.
    std::vector<Ref<Toggle>> members;
    members.reserve(toggles_.size());
    for (const Ref<Toggle>& t : toggles_) {
        if (t) members.push_back(t);
    }
    return members;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

bool ToggleGroup::AnyOtherToggleOn(const Toggle* toggle) const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [toggle](const Ref<Toggle>& t) { return t && t.get() != toggle && t->isOn(); });
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->isOn()) return t.get();
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, since Toggle::Set would otherwise refuse to switch off the last member
    // that is on.
    allowSwitchOff = true;
    for (const Ref<Toggle>& t : Members()) {
        // The reference is tested again because a listener run for an earlier member may have
        // destroyed this one.
        if (!t) continue;
        if (sendCallback) {
            t->set_isOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (const Ref<Toggle>& t : Members()) {
        if (!t || t.get() == toggle) continue;
        if (sendCallback) {
            t->set_isOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // A toggle registers both on joining and each time it is enabled, so one already listed is not
    // added twice.
    if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& t) { return t.get() == toggle; })) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

int ToggleGroup::toggleCount() const {
    return static_cast<int>(
        std::count_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return bool(t); }));
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff) return;
    const std::vector<Ref<Toggle>> members = Members();
    if (members.empty()) return;
    Toggle* first = GetFirstActiveToggle();
    if (first == nullptr) {
        // With members A, B and C all off, A is switched on.
        members.front()->set_isOn(true);
        return;
    }
    // With A off and B and C on, B stays and C goes off; B being on is what lets C's Set accept
    // the change.
    for (const Ref<Toggle>& t : members) {
        if (t && t.get() != first) t->set_isOn(false);
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

// While the group is disabled its toggles ignore it, so none or several may be on by the time it
// is enabled.
void ToggleGroup::OnEnable() { EnsureValidState(); }

}  // namespace Engine
