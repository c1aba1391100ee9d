#pragma once

#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Brannoc::Reflection::UI {

class TabGroup;

// The view of one tab of a TabGroup. Views in linking follow it: shown and hidden with
// it, and told the same, so links chain. Links must not come back to a view already on
// the chain; a scene builder checks with HasLinkCycle, and a change still reaches each
// view only once if one slips through.
class TabViewItem : public Engine::Component {
public:
    // The group it belongs to; set by the group at creation.
    Engine::Ref<TabGroup> targetTabGroup;
    // Optional: views that follow this one.
    std::vector<Engine::Ref<TabViewItem>> linking;

    // Base: shows or hides each linked view's object and passes the call on to it.
    virtual void OnChangedSelectedStatus(bool status);

    // Whether following the links from view ever reaches a view already on the way
    // (view itself included).
    static bool HasLinkCycle(const TabViewItem& view);

private:
    // The views reached by the change in progress; null between changes.
    static inline std::vector<const TabViewItem*>* reached_ = nullptr;
};

}  // namespace Brannoc::Reflection::UI
