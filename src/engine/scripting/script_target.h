#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/math.h"
#include "engine/objects/rect_transform.h"
#include "engine/scripting/script_event.h"

namespace Engine {

class GameObject;
class Runtime;

// A UI object's rectangle on the canvas in script units (origin top left, y down): the
// bounding box of its corners, as the renderer places them. Nullopt for a world object.
std::optional<Rect> CanvasRect(const GameObject& object);

// The index-th (from 1) active object, depth first in sibling order over the active
// scene and then the kept objects, with a component whose className() is name.
GameObject* FindActiveWithComponent(const Runtime& runtime, std::string_view className, int index = 1);

struct ResolvedTarget {
    Vector2 point;                 // canvas units, origin top left, y down
    GameObject* object = nullptr;  // for a path or @Type target
    std::string error;             // why there is no point: no such object, inactive, not UI

    bool ok() const { return error.empty(); }
};

// Where a target lands now: a point as written, an object at the centre of its canvas rectangle.
ResolvedTarget ResolveTarget(const Runtime& runtime, const ScriptTarget& target);

}  // namespace Engine
