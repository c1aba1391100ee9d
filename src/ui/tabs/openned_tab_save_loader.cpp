/*
 * Reads, writes and erases remembered tab indices under the name of the group's object. A null
 * group or one without an object has no key: reading then gives -1, and writing or erasing does
 * nothing.
 */
#include "ui/tabs/openned_tab_save_loader.h"

#include "engine/objects/game_object.h"
#include "ui/tabs/tab_group.h"

namespace Brannoc::Reflection::UI {

namespace {

const std::string* KeyOf(const TabGroup* tab) {
    if (tab == nullptr || tab->gameObject() == nullptr) return nullptr;
    return &tab->gameObject()->name();
}

}  // namespace

std::int32_t OpennedTabSaveLoader::GetOpennedTab(const TabGroup* tab) {
    const std::string* key = KeyOf(tab);
    if (key == nullptr) return -1;
    auto found = opennedTabs.find(*key);
    // A stored -1, left by a deselection, reads the same as no entry.
    return found == opennedTabs.end() ? -1 : found->second;
}

void OpennedTabSaveLoader::SetOpennedTab(const TabGroup* tab, std::int32_t opennedIndex) {
    if (const std::string* key = KeyOf(tab)) opennedTabs[*key] = opennedIndex;
}

void OpennedTabSaveLoader::RemoveOpennedTab(const TabGroup* tab) {
    if (const std::string* key = KeyOf(tab)) opennedTabs.erase(*key);
}

}  // namespace Brannoc::Reflection::UI
