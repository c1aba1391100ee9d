/*
 * Renders live objects as indented text, one line each, through a single recursive walk. Both
 * entry points lead into that recursion, which hands each child the path built so far. A dump that
 * starts below a root first rebuilds the path above it from the parent chain, so an object shows
 * the same path either way. Nothing is kept between calls.
 */
#include "engine/scripting/scene_dump.h"

#include <fmt/format.h>

#include <optional>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/objects/scene.h"
#include "engine/objects/transform.h"
#include "engine/scripting/script_event.h"
#include "engine/scripting/script_target.h"
#include "engine/text/text.h"

namespace Engine {
namespace {

// Climbs from the object to its root, putting each name in front: /Title, /Popup/Title, then
// /Canvas/Popup/Title.
std::string PathOf(const GameObject& object) {
    std::string path;
    for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        path.insert(0, "/" + t->gameObject()->name());
    }
    return path;
}

// depth must not be negative: the cast to size_t would turn it into a huge count of blanks. An
// object that is not alive is left out together with everything below it.
void DumpInto(std::string& out, const GameObject& go, const std::string& parentPath, int depth) {
    if (!go.IsAlive()) return;
    const std::string path = parentPath + "/" + go.name();
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += path;
    // An object whose own flag is off reads inactive even if a parent is off as well.
    out += go.activeInHierarchy() ? " active" : go.activeSelf() ? " inactive-parent" : " inactive";
    out += " [";
    bool first = true;
    const Text* text = nullptr;
    for (const auto& c : go.components()) {
        if (!c->IsAlive() || c.get() == static_cast<const Component*>(go.transform())) continue;
        // The comma depends on what was printed, not on the position, so skipped components leave
        // no gap in the list.
        if (!first) out += ',';
        first = false;
        out += c->className();
        if (text == nullptr) text = dynamic_cast<const Text*>(c.get());
    }
    out += ']';
    if (const std::optional<Rect> rect = CanvasRect(go)) {
        out += fmt::format(" rect={},{},{},{}", CanvasNumber(rect->x), CanvasNumber(rect->y), CanvasNumber(rect->width),
                           CanvasNumber(rect->height));
    }
    if (text != nullptr) out += " text=" + QuotedForLine(text->text(), 500);
    out += '\n';
    const Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) DumpInto(out, *t->GetChild(i)->gameObject(), path, depth + 1);
}

}  // namespace

std::string DumpScene(const Runtime& runtime) {
    std::string out;
    for (const Scene* scene : {runtime.activeScene(), runtime.dontDestroyScene()}) {
        if (scene == nullptr) continue;
        for (const auto& root : scene->roots()) DumpInto(out, *root, "", 0);
    }
    return out;
}

std::string DumpObject(const GameObject& object, int depth) {
    std::string out;
    const Transform* parent = object.transform()->parent();
    DumpInto(out, object, parent != nullptr ? PathOf(*parent->gameObject()) : "", depth);
    return out;
}

}  // namespace Engine
