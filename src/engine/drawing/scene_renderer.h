#pragma once

#include <cstdint>
#include <vector>

#include "engine/drawing/draw_list.h"
#include "engine/drawing/graphic.h"

namespace Engine {

class GameObject;

// Turns the scenes into the frame's draw list: world graphics through the main camera,
// sorted by sorting order, then each canvas in hierarchy order. The same walk lists the
// UI graphics that take presses, so drawing and hit testing always agree.
class SceneRenderer {
public:
    struct UiTarget {
        Graphic* graphic;
        Matrix4x4 toCanvas;
        ClipRect clip;
    };

    void Build(DrawList& list);
    // Raycast targets in drawing order (the last one is on top).
    const std::vector<UiTarget>& CollectRaycastTargets();

private:
    struct WorldItem {
        int order;
        std::uint32_t sequence;
        const WorldGraphic* graphic;
    };
    void CollectRoots();
    void WalkWorld(const GameObject* go);
    void WalkUi(const GameObject* go, const Matrix4x4& parent, ClipRect clip, DrawList* list);

    std::vector<const GameObject*> worldRoots_;
    struct CanvasItem {
        int order;
        std::uint32_t sequence;
        const GameObject* root;
    };
    std::vector<CanvasItem> canvasRoots_;
    std::vector<WorldItem> worldItems_;
    std::vector<UiTarget> targets_;
};

}  // namespace Engine
