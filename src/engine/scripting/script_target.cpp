/*
 * Turns a script's target into a place on the canvas, using the scenes as they are at the time of
 * the call. A point passes straight through; a path or a class is first looked up as an active
 * object, whose rectangle then supplies its center. The class search walks the active scene and
 * then the objects kept across loads, with one countdown running through both. A failed lookup
 * comes back as a message in the result.
 */
#include "engine/scripting/script_target.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/objects/scene.h"
#include "engine/objects/transform.h"

namespace Engine {
namespace {

// Depth first in sibling order; counts down `remaining` at each match.
GameObject* FindIn(GameObject* go, std::string_view className, int& remaining) {
    // An inactive or dead object ends the search of its branch, so nothing below it is counted.
    if (!go->IsAlive() || !go->activeInHierarchy()) return nullptr;
    for (const auto& c : go->components()) {
        if (c->IsAlive() && c->className() == className) {
            // With index 2, the first match lowers remaining to 1 and the search goes on into the
            // children; the second lowers it to 0 and is returned.
            if (--remaining == 0) return go;
            break;  // an object counts once, however many such components it has
        }
    }
    const Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (GameObject* found = FindIn(t->GetChild(i)->gameObject(), className, remaining)) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<Rect> CanvasRect(const GameObject& object) {
    const RectTransform* rt = object.rectTransform();
    // No rectangle transform means no place on the canvas; callers must handle the empty result.
    if (rt == nullptr) return std::nullopt;
    // A canvas root's matrix maps straight onto the canvas (origin bottom left, y up).
    return RectTransform::TopDownBoundsOf(rt->localToWorldMatrix(), rt->rect());
}

GameObject* FindActiveWithComponent(const Runtime& runtime, std::string_view className, int index) {
    // Shared by all roots of both scenes: with index 3 and two matches in the active scene, the
    // first match in the other scene is the answer. An index below 1 never counts down to 0 and
    // finds nothing.
    int remaining = index;
    for (const Scene* scene : {runtime.activeScene(), runtime.dontDestroyScene()}) {
        if (scene == nullptr) continue;
        for (const auto& root : scene->roots()) {
            if (GameObject* found = FindIn(root.get(), className, remaining)) return found;
        }
    }
    return nullptr;
}

ResolvedTarget ResolveTarget(const Runtime& runtime, const ScriptTarget& target) {
    ResolvedTarget r;
    GameObject* go = nullptr;
    switch (target.kind) {
        case ScriptTarget::Kind::None:
            r.error = "no target";
            return r;
        case ScriptTarget::Kind::Point:
            // Returned as written, in script units and without an object, whereas the object kinds
            // below return canvas units. The caller has to tell them apart by the target's kind.
            r.point = target.point;
            return r;
        case ScriptTarget::Kind::Path:
            go = runtime.Find(target.name);
            if (go == nullptr) {
                r.error = fmt::format("no object at {}", target.ToString());
                return r;
            }
            // Kept apart from the missing object so that the message says which of the two it was.
            // The class search needs no such test, as it passes over inactive objects.
            if (!go->activeInHierarchy()) {
                r.error = fmt::format("{} is inactive", target.ToString());
                return r;
            }
            break;
        case ScriptTarget::Kind::Type:
            go = FindActiveWithComponent(runtime, target.name, target.index);
            if (go == nullptr) {
                r.error = target.index == 1 ? fmt::format("no active object has a {} component", target.name)
                                            : fmt::format("fewer than {} active objects have a {} component",
                                                          target.index, target.name);
                return r;
            }
            break;
    }
    const std::optional<Rect> rect = CanvasRect(*go);
    if (!rect) {
        r.error = fmt::format("{} is no UI object: it has no canvas rectangle to press", target.ToString());
        return r;
    }
    r.object = go;
    // The center in canvas units from the top left. It is only a position: another object in front
    // of it there may take the touch.
    r.point = rect->center();
    return r;
}

}  // namespace Engine
