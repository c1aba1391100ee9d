#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class TreeLineItem;
class TreeLineLine;

// A tree chart: the nodes under itemGroup, the lines between them under lineGroup, and the
// map from a node id to the lines that leave that node toward the nodes requiring it.
// Enabling it refreshes every node. The authoring operations (ClearLines, DrawLines,
// DrawLinesAndSetManager, AttachPrevItemsBySingleOrderedLine) lay the chart out; the
// scene's builder calls them once at start-up, the game never does.
class TreeLineManager : public Engine::Component {
public:
    using LineFactory = std::function<Engine::GameObject*(Engine::Transform* parent)>;

    Engine::Ref<Engine::Transform> lineGroup;  // parent of the lines
    Engine::Ref<Engine::Transform> itemGroup;  // parent of the nodes
    // Template path (Engine::Resources::RegisterTemplate) of one line object, which carries
    // a TreeLineLine and its image; lineFactory, when set, is used instead.
    std::string lineTemplate;
    LineFactory lineFactory;
    // Node id -> the lines leaving that node.
    std::map<std::string, std::vector<Engine::Ref<TreeLineLine>>> lines;

    // The lines leaving itemId that still exist; empty when it has none.
    std::vector<TreeLineLine*> GetNextLines(const std::string& itemId) const;
    // Refreshes every node under itemGroup, active or not, through RefreshItem.
    virtual void UpdateItemStatus();
    // One node's refresh: its Init by default.
    virtual void RefreshItem(TreeLineItem& item);

    // Destroys every line under lineGroup at once and empties the map.
    void ClearLines();
    // ClearLines, then one line per prerequisite of every active node, from the node to the
    // prerequisite, kept under the prerequisite's id. Nodes keep their treeLineManager.
    // Returns the number of lines made.
    int DrawLines();
    // DrawLines, and every active node gets this chart as its treeLineManager.
    int DrawLinesAndSetManager();
    // Makes the active nodes under itemGroup one chain in their order: ids prefix + "_" +
    // 0, 1, ... (a prefix already ending in "_" is not given a second) and each node's
    // prerequisite the node before it. Returns the number of nodes; an empty prefix is
    // refused with an error.
    int AttachPrevItemsBySingleOrderedLine(std::string_view prefix);

protected:
    void OnEnable() override;

private:
    std::vector<TreeLineItem*> ActiveItems() const;
    TreeLineLine* MakeLine();
    int Draw(bool setManager);
};
