#pragma once

#include <cstdint>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Brannoc::Reflection::UI {

class TabSelectButton;
class TabViewItem;

// Switches among sibling views with a row of select buttons: selecting a tab hides the
// previous tab's view, shows the new one, and tells each button and view of the two tabs
// whether it is selected so that it can restyle itself. The group remembers its tab
// (OpennedTabSaveLoader) and opens it again when switched on; switched off during play it
// forgets, so it reopens on defaultTabIndex, while a scene load keeps the memory for the
// reloaded scene.
class TabGroup : public Engine::Component {
public:
    // One tab: the buttons that select it (may be empty) and its view (may be empty).
    struct TabButtonViewPair {
        std::vector<Engine::Ref<TabSelectButton>> tabButtons;
        Engine::Ref<TabViewItem> tabView;
    };

    // Opened when nothing is remembered; -1 for none.
    std::int32_t defaultTabIndex = -1;
    // The selected tab; -1 for none.
    std::int32_t prevSelectedTabIndex = -1;
    // Indexed by tab (set by the scene).
    std::vector<TabButtonViewPair> tabButtonViewList;

    // Selects tab index; -1 deselects. Selecting the selected tab tells its buttons and
    // view false, then true. An index outside the list is a caller error: it logs and
    // deselects.
    void SelectTab(std::int32_t index);
    // Selects the first tab whose buttons include targetButton; deselects when none does.
    void SelectTab(const TabSelectButton* targetButton);
    // Brings every button's lock picture up to date with its condition; run after a change
    // that may unlock a tab.
    void UpdateButtonLockStatus();
    // At creation: claims the buttons and views, tells every button it is not selected and
    // hides every view.
    void Init();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsTab(std::int32_t index) const;
};

}  // namespace Brannoc::Reflection::UI
