/*
 * Rebuilds the frame's drawing order from the scene graph on each call. CollectRoots splits the
 * active root objects into world roots and canvas roots; Build flattens the world roots through
 * WalkWorld, sorts the graphics found and projects them, then sends the canvas trees through
 * WalkUi so they land on top. CollectRaycastTargets runs the same WalkUi without a draw list. The
 * member vectors are scratch space, cleared before each refill, so the reference
 * CollectRaycastTargets returns holds its contents only until the next call.
 */
#include "engine/drawing/scene_renderer.h"

#include <algorithm>

#include "engine/drawing/camera.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/scene.h"

namespace Engine {
namespace {

ClipRect Intersect(ClipRect a, ClipRect b) {
    if (!a.active()) return b;
    if (!b.active()) return a;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The canvas-space bounding box of a rectangle, in the renderer's top-left convention.
ClipRect BoundsOf(const Matrix4x4& m, Rect r) {
    const Rect box = RectTransform::TopDownBoundsOf(m, r);
    return {box.x, box.y, box.width, box.height};
}

}  // namespace

void SceneRenderer::CollectRoots() {
    worldRoots_.clear();
    canvasRoots_.clear();
    Runtime* runtime = Runtime::instance();
    for (const Scene* scene : {runtime->activeScene(), runtime->dontDestroyScene()}) {
        for (const auto& root : scene->roots()) {
            if (!root->activeInHierarchy()) continue;
            if (const auto* canvas = root->GetComponent<Canvas>()) {
                // The size before the push serves as the sequence number: 0, 1, 2 and so on in
                // collection order, with the active scene's canvases ahead of the other scene's.
                canvasRoots_.push_back(
                    {canvas->sortingOrder, static_cast<std::uint32_t>(canvasRoots_.size()), root.get()});
            } else {
                worldRoots_.push_back(root.get());
            }
        }
    }
    // Sorting by (order, sequence) keeps root order among equals without stable_sort's buffer.
    std::sort(canvasRoots_.begin(), canvasRoots_.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

void SceneRenderer::WalkWorld(const GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components()) {
        if (const auto* g = dynamic_cast<const WorldGraphic*>(c.get()); g != nullptr && g->isActiveAndEnabled()) {
            worldItems_.push_back({g->sortingOrder(), static_cast<std::uint32_t>(worldItems_.size()), g});
        }
    }
    const Transform* t = go->transform();
    // Children follow their parent's own graphics, so at equal sorting order a child draws over
    // its parent.
    for (int i = 0; i < t->childCount(); ++i) WalkWorld(t->GetChild(i)->gameObject());
}

void SceneRenderer::WalkUi(const GameObject* go, const Matrix4x4& parent, ClipRect clip, DrawList* list) {
    if (!go->activeInHierarchy()) return;
    const Transform* t = go->transform();
    const Vector3 s = t->localScale();
    const Vector3 layout = t->layoutScale();
    // Layout scale multiplies into the local scale here, and because children receive m as their
    // parent matrix they inherit both.
    const Matrix4x4 m = parent * Matrix4x4::TRS(t->localPosition(), t->localEulerAngles(),
                                                {s.x * layout.x, s.y * layout.y, s.z * layout.z});
    for (const auto& c : go->components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->isActiveAndEnabled()) {
            // A null list selects collecting: the graphic is recorded with the matrix and clip it
            // would have been drawn with.
            if (list != nullptr) {
                g->Populate(*list, {m, clip});
            } else if (g->raycastTarget()) {
                targets_.push_back({g, m, clip});
            }
        }
    }
    // Narrowed only after this object's own graphics were handled, so a mask clips its descendants
    // and not itself. clip is a by-value copy, which leaves siblings unaffected.
    if (const auto* mask = go->GetComponent<RectMask>(); mask != nullptr && mask->isActiveAndEnabled()) {
        if (const auto* rt = go->rectTransform()) clip = Intersect(clip, BoundsOf(m, rt->rect()));
    }
    for (int i = 0; i < t->childCount(); ++i) WalkUi(t->GetChild(i)->gameObject(), m, clip, list);
}

void SceneRenderer::Build(DrawList& list) {
    list.Clear();
    CollectRoots();
    // Without a main camera the world graphics are skipped, but the canvases are still drawn.
    if (const Camera* camera = Camera::main()) {
        worldItems_.clear();
        for (const GameObject* root : worldRoots_) WalkWorld(root);
        std::sort(worldItems_.begin(), worldItems_.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        const Matrix4x4 worldToCanvas = camera->WorldToCanvas(RectTransform::RootSize());
        for (const WorldItem& item : worldItems_) item.graphic->Populate(list, worldToCanvas);
    }
    for (const CanvasItem& canvas : canvasRoots_) WalkUi(canvas.root, Matrix4x4{}, {}, &list);
}

const std::vector<SceneRenderer::UiTarget>& SceneRenderer::CollectRaycastTargets() {
    targets_.clear();
    CollectRoots();
    for (const CanvasItem& canvas : canvasRoots_) WalkUi(canvas.root, Matrix4x4{}, {}, nullptr);
    return targets_;
}

}  // namespace Engine
