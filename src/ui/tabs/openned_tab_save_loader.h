#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Brannoc::Reflection::UI {

class TabGroup;

// Which tab each tab group had open, for the rest of the process: a group torn down by a
// scene load finds its tab again in the reloaded scene. Keyed by the name of the group's
// object, so groups of the same name share one entry. Never saved.
class OpennedTabSaveLoader {
public:
    OpennedTabSaveLoader() = delete;

    // The remembered index, or -1 when nothing is remembered (or tab is null).
    static std::int32_t GetOpennedTab(const TabGroup* tab);
    static void SetOpennedTab(const TabGroup* tab, std::int32_t opennedIndex);
    static void RemoveOpennedTab(const TabGroup* tab);

    // Group object name -> selected tab index.
    static inline std::map<std::string, std::int32_t, std::less<>> opennedTabs;
};

}  // namespace Brannoc::Reflection::UI
