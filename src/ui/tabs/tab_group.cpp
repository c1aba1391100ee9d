/*
 * Drives a list of buttons and views so that one tab is selected at a time. Awake ties the listed
 * buttons and views to this group and turns them off; OnEnable then refreshes the locks and picks
 * the remembered index, or else the default. Both ways of selecting end in SelectTab by index,
 * which switches the old tab off before the new one on. prevSelectedTabIndex links one selection
 * to the next, while OpennedTabSaveLoader holds the index outside the group.
 */
#include "ui/tabs/tab_group.h"

#include "assist/advanced_scene_manager.h"
#include "base/log.h"
#include "engine/objects/game_object.h"
#include "ui/tabs/openned_tab_save_loader.h"
#include "ui/tabs/tab_select_button.h"
#include "ui/tabs/tab_view_item.h"

namespace Brannoc::Reflection::UI {

void TabGroup::Awake() { Init(); }

void TabGroup::Init() {
    for (const TabButtonViewPair& tab : tabButtonViewList) {
        for (const Engine::Ref<TabSelectButton>& ref : tab.tabButtons) {
            TabSelectButton* button = ref.get();
            if (button == nullptr) continue;
            button->targetTabGroup = this;
            button->OnChangedSelectedStatus(false);
        }
        if (TabViewItem* view = tab.tabView.get()) {
            // Hides the listed view's own object; its linked views are not followed here.
            view->gameObject()->SetActive(false);
            view->targetTabGroup = this;
            if (TabViewItem::HasLinkCycle(*view)) {
                Engine::Log::Warning(
                    "TabGroup {}: the links of view {} come back to a view they started from; each view "
                    "follows once per change",
                    gameObject()->name(), view->gameObject()->name());
            }
        }
    }
}

// prevSelectedTabIndex outlives a switch-off. With tab 2 open and default 0, a group whose memory
// was dropped comes back with SelectTab(0), which first hides view 2.
void TabGroup::OnEnable() {
    UpdateButtonLockStatus();
    std::int32_t index = OpennedTabSaveLoader::GetOpennedTab(this);
    if (index == -1) index = defaultTabIndex;
    if (index == -1) return;
    SelectTab(index);
}

void TabGroup::OnDisable() {
    // A scene load keeps the tab for the reloaded scene; switched off during play the group
    // starts over on its default. Without a scene manager nothing tells the two apart, and
    // the tab stays.
    const Brannoc::Assist::AdvancedSceneManager* manager = Brannoc::Assist::AdvancedSceneManager::instance;
    if (manager != nullptr && !manager->isLoadingScene) OpennedTabSaveLoader::RemoveOpennedTab(this);
}

// False for -1, so SelectTab skips the old half when nothing was selected and the new half when
// deselecting.
bool TabGroup::IsTab(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < tabButtonViewList.size();
}

void TabGroup::SelectTab(std::int32_t index) {
    if (index != -1 && !IsTab(index)) {
        Engine::Log::Warning("TabGroup {}: there is no tab {} (it has {}); deselecting", gameObject()->name(), index,
                             tabButtonViewList.size());
        index = -1;
    }
    // Stored before any button or view reacts, while prevSelectedTabIndex keeps the old index
    // until the end. With three tabs and tab 1 open, SelectTab(5) becomes -1, stores that and
    // hides view 1.
    OpennedTabSaveLoader::SetOpennedTab(this, index);

    if (IsTab(prevSelectedTabIndex)) {
        // A copy: a restyle may change the list.
        const TabButtonViewPair previous = tabButtonViewList[static_cast<std::size_t>(prevSelectedTabIndex)];
        for (const Engine::Ref<TabSelectButton>& button : previous.tabButtons) {
            if (button) button->OnChangedSelectedStatus(false);
        }
        if (TabViewItem* view = previous.tabView.get()) {
            view->OnChangedSelectedStatus(false);
            view->gameObject()->SetActive(false);
        }
    }

    if (IsTab(index)) {
        const TabButtonViewPair selected = tabButtonViewList[static_cast<std::size_t>(index)];
        for (const Engine::Ref<TabSelectButton>& button : selected.tabButtons) {
            if (button) button->OnChangedSelectedStatus(true);
        }
        if (TabViewItem* view = selected.tabView.get()) {
            // Told before its object is switched on, so the view's reaction cannot count on being
            // active yet.
            view->OnChangedSelectedStatus(true);
            view->gameObject()->SetActive(true);
        }
    }

    prevSelectedTabIndex = index;
}

void TabGroup::SelectTab(const TabSelectButton* targetButton) {
    for (std::size_t i = 0; i < tabButtonViewList.size(); ++i) {
        for (const Engine::Ref<TabSelectButton>& button : tabButtonViewList[i].tabButtons) {
            // Without the null test, a null argument would match an empty reference in the list
            // and select that tab instead of deselecting.
            if (targetButton != nullptr && button.get() == targetButton) {
                SelectTab(static_cast<std::int32_t>(i));
                return;
            }
        }
    }
    SelectTab(-1);
}

void TabGroup::UpdateButtonLockStatus() {
    for (const TabButtonViewPair& tab : tabButtonViewList) {
        for (const Engine::Ref<TabSelectButton>& button : tab.tabButtons) {
            if (button) button->UpdateLockedStatus();
        }
    }
}

}  // namespace Brannoc::Reflection::UI
