/*
 * Turns a press of the Button on the same object into a tab selection. The button passes itself to
 * its group, which finds the tab by comparing pointers, so targetTabGroup must be set before a
 * press can select.
 */
#include "ui/tabs/tab_select_button.h"

#include "base/log.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/button.h"
#include "ui/tabs/tab_group.h"

namespace Brannoc::Reflection::UI {

void TabSelectButton::Awake() {
    auto* button = GetComponent<Engine::Button>();
    if (!RequireWire(button != nullptr, className(), "Button on its object")) return;
    button->onClick.AddListener(this, &TabSelectButton::SelectTab);
}

void TabSelectButton::SelectTab() {
    // Asked again at each press, since the lock picture may be older than the condition.
    if (!OpenTabCondition()) {
        OnOpenTabFailedByCondition();
        return;
    }
    TabGroup* group = targetTabGroup.get();
    if (group == nullptr) {
        Engine::Log::Warning("{} on {} is in no tab group's list: its press selects nothing", className(),
                             gameObject()->name());
        return;
    }
    group->SelectTab(this);
}

void TabSelectButton::UpdateLockedStatus() {
    if (Engine::Image* image = lockedImage.get()) image->gameObject()->SetActive(!OpenTabCondition());
}

}  // namespace Brannoc::Reflection::UI
