/*
 * Lays out a tree chart and keeps its nodes and lines in step. Draw makes one line per
 * prerequisite and files it under the prerequisite's id; a node's refresh later looks its lines up
 * by that id to colour them. Drawing itself refreshes no node, so new lines take their lit state
 * at the next UpdateItemStatus. Ids must therefore be set before drawing.
 */
#include "ui/tree/tree_line_manager.h"

#include <string>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "ui/tree/tree_line_item.h"
#include "ui/tree/tree_line_line.h"

std::vector<TreeLineLine*> TreeLineManager::GetNextLines(const std::string& itemId) const {
    std::vector<TreeLineLine*> out;
    auto it = lines.find(itemId);
    if (it == lines.end()) return out;
    for (const auto& line : it->second) {
        // The map holds references that may outlive their lines; destroyed ones are skipped here
        // and stay in the map.
        if (TreeLineLine* alive = line.get()) out.push_back(alive);
    }
    return out;
}

void TreeLineManager::UpdateItemStatus() {
    if (!RequireWire(static_cast<bool>(itemGroup), "TreeLineManager", "itemGroup")) return;
    for (int i = 0; i < itemGroup->childCount(); ++i) {
        if (auto* item = itemGroup->GetChild(i)->gameObject()->GetComponent<TreeLineItem>()) RefreshItem(*item);
    }
}

void TreeLineManager::RefreshItem(TreeLineItem& item) { item.Init(); }

void TreeLineManager::OnEnable() { UpdateItemStatus(); }

void TreeLineManager::ClearLines() {
    // The map is emptied even without a lineGroup, in which case no line object is destroyed.
    lines.clear();
    if (!lineGroup) return;
    // The loop ends only because DestroyImmediate removes the child at once; a deferred destroy
    // would leave childCount unchanged.
    while (lineGroup->childCount() > 0)
        Engine::DestroyImmediate(lineGroup->GetChild(lineGroup->childCount() - 1)->gameObject());
}

// Reads itemGroup unchecked, so callers must check it first, as both do. Only the node's own
// active flag counts, so a chart inside a closed panel can still be laid out.
std::vector<TreeLineItem*> TreeLineManager::ActiveItems() const {
    std::vector<TreeLineItem*> items;
    for (int i = 0; i < itemGroup->childCount(); ++i) {
        Engine::GameObject* child = itemGroup->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* item = child->GetComponent<TreeLineItem>()) items.push_back(item);
    }
    return items;
}

TreeLineLine* TreeLineManager::MakeLine() {
    Engine::GameObject* object =
        lineFactory ? lineFactory(lineGroup.get()) : Engine::Resources::Instantiate(lineTemplate, lineGroup.get());
    if (object == nullptr) return nullptr;  // the template lookup has said why
    // A factory may ignore the parent it is given; a line left elsewhere would escape ClearLines.
    if (object->transform()->parent() != lineGroup.get()) object->transform()->SetParent(lineGroup.get(), false);
    auto* line = object->GetComponent<TreeLineLine>();
    if (line == nullptr) {
        Engine::Log::Error("TreeLineManager {}: the line object '{}' has no TreeLineLine; no line drawn",
                           gameObject()->name(), object->name());
        Engine::DestroyImmediate(object);
    }
    return line;
}

int TreeLineManager::Draw(bool setManager) {
    const bool wired = RequireWire(static_cast<bool>(lineGroup), "TreeLineManager", "lineGroup") &&
                       RequireWire(static_cast<bool>(itemGroup), "TreeLineManager", "itemGroup");
    if (!wired) return 0;
    // Checked before ClearLines, so a missing line source leaves the lines already drawn in place.
    if (!lineFactory && !Engine::Resources::HasTemplate(lineTemplate)) {
        Engine::Log::Error("TreeLineManager {}: no line template '{}' nor factory; no lines drawn",
                           gameObject()->name(), lineTemplate);
        return 0;
    }
    ClearLines();
    int made = 0;
    for (TreeLineItem* item : ActiveItems()) {
        if (setManager) item->treeLineManager = this;
        for (const auto& prev : item->prevItems) {
            if (!prev) {
                Engine::Log::Warning(
                    "TreeLineManager {}: node '{}' names a prerequisite that does not exist; no line for it",
                    gameObject()->name(), item->itemId);
                continue;
            }
            TreeLineLine* line = MakeLine();
            if (line == nullptr) return made;  // the same source would fail for every other line
            line->Init(item->transform(), prev->transform());
            // Filed under the prerequisite, not this node: if B requires A, the line runs from B
            // to A but lights when A is bought.
            lines[prev->itemId].emplace_back(line);
            ++made;
        }
    }
    return made;
}

int TreeLineManager::DrawLines() { return Draw(false); }

int TreeLineManager::DrawLinesAndSetManager() { return Draw(true); }

int TreeLineManager::AttachPrevItemsBySingleOrderedLine(std::string_view prefix) {
    if (prefix.empty()) {
        Engine::Log::Error("TreeLineManager {}: a chain needs an id prefix; nodes left as they are",
                           gameObject()->name());
        return 0;
    }
    if (!RequireWire(static_cast<bool>(itemGroup), "TreeLineManager", "itemGroup")) return 0;
    std::string stem{prefix};
    // Both "atk" and "atk_" give the stem "atk_"; three active nodes become atk_0, atk_1 and
    // atk_2, atk_2 requires atk_1, and 3 is returned.
    if (stem.back() != '_') stem += '_';
    TreeLineItem* before = nullptr;
    int number = 0;
    for (TreeLineItem* item : ActiveItems()) {
        item->itemId = stem + std::to_string(number++);
        // Earlier prerequisites are dropped, so the first node becomes a root. Inactive nodes are
        // passed over and keep their ids and prerequisites.
        item->prevItems.clear();
        if (before != nullptr) item->prevItems.emplace_back(before);
        before = item;
    }
    return number;
}
