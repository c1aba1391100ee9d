#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

class TreeLineManager;

// One node of a tree chart. The node's state is derived afresh on every refresh from two
// questions a derived class answers (GetIsBought, GetCanBuy) and from its prerequisites;
// the lines that leave it toward the nodes requiring it light up while it is bought.
class TreeLineItem : public Engine::Component {
public:
    enum class PanelState {
        prevLocked,    // some prerequisite not bought
        prevUnlocked,  // prerequisites bought, this node cannot be bought now
        canBuy,
        bought,
    };

    // Panel sprites, one per state.
    std::shared_ptr<Engine::Sprite> cannotBuyPrevLockedPanel;
    std::shared_ptr<Engine::Sprite> cannotBuyPrevUnlockedPanel;
    std::shared_ptr<Engine::Sprite> canBuyPanel;
    std::shared_ptr<Engine::Sprite> boughtPanel;
    // Nodes to be bought first; empty for a root. Layout data, set by the chart's authoring
    // operations or by the scene.
    std::vector<Engine::Ref<TreeLineItem>> prevItems;
    Engine::Ref<Engine::Image> panelImage;
    Engine::Ref<Engine::Image> iconImage;  // optional
    std::string itemId;
    // Set by TreeLineManager::DrawLinesAndSetManager on the nodes active at the time; a
    // node without one has no lines.
    Engine::Ref<TreeLineManager> treeLineManager;
    Engine::Color unactivatedColor{1.0f, 1.0f, 1.0f, 0.5f};  // panel and icon of a locked node

    // The chart's refresh of one node; runs UpdatePanelImage.
    virtual void Init();
    virtual bool GetIsBought() const { return false; }
    virtual bool GetCanBuy() const { return false; }

    // Every prerequisite bought (true without any). A prerequisite that no longer exists
    // counts as not bought, so a broken layout never opens a node early.
    bool GetIsPrevBought() const;
    PanelState GetPanelState() const;
    // Colours the lines leaving this node, then shows the panel of its state.
    virtual void UpdatePanelImage();

    // Whether the lines leaving this node are lit: by default while it is bought.
    virtual bool GetLinesActivated() const { return GetIsBought(); }
    // The manager whose lines this node colours: by default treeLineManager; a chart that
    // keeps one manager instance may answer with it.
    virtual TreeLineManager* GetLineManager() const;
};
