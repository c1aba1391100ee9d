#include "ui/tabs/tab_view_item.h"

#include <algorithm>

#include "engine/objects/game_object.h"

namespace Brannoc::Reflection::UI {

namespace {

bool Contains(const std::vector<const TabViewItem*>& views, const TabViewItem* view) {
    return std::find(views.begin(), views.end(), view) != views.end();
}

// Depth first; path holds the views from the start to here, done those whose links are
// known to close no cycle.
bool ReachesPath(const TabViewItem& view, std::vector<const TabViewItem*>& path,
                 std::vector<const TabViewItem*>& done) {
    path.push_back(&view);
    for (const Engine::Ref<TabViewItem>& ref : view.linking) {
        const TabViewItem* next = ref.get();
        if (next == nullptr || Contains(done, next)) continue;
        if (Contains(path, next) || ReachesPath(*next, path, done)) return true;
    }
    path.pop_back();
    done.push_back(&view);
    return false;
}

}  // namespace

bool TabViewItem::HasLinkCycle(const TabViewItem& view) {
    std::vector<const TabViewItem*> path;
    std::vector<const TabViewItem*> done;
    return ReachesPath(view, path, done);
}

void TabViewItem::OnChangedSelectedStatus(bool status) {
    // The outermost call of a change owns the list of views it has reached, so a cycle of
    // links ends instead of recursing without end.
    std::vector<const TabViewItem*> reached;
    const bool outermost = reached_ == nullptr;
    if (outermost) {
        reached_ = &reached;
        reached.push_back(this);
    }
    struct Release {
        bool owner;
        ~Release() {
            if (owner) reached_ = nullptr;
        }
    } release{outermost};

    // A copy: a linked view's reaction may change this list.
    const std::vector<Engine::Ref<TabViewItem>> links = linking;
    for (const Engine::Ref<TabViewItem>& ref : links) {
        TabViewItem* view = ref.get();
        if (view == nullptr || Contains(*reached_, view)) continue;
        reached_->push_back(view);
        view->gameObject()->SetActive(status);
        view->OnChangedSelectedStatus(status);
    }
}

}  // namespace Brannoc::Reflection::UI
