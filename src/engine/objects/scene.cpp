/*
 * Resolves a slash-separated path in a scene: the first segment picks a root by name, and
 * Transform::Find follows the rest below it.
 */
#include "engine/objects/scene.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

namespace Engine {

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (!root->IsAlive() || root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss moves on to the next one.
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace Engine
