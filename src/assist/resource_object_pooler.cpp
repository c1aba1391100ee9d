/*
 * Moves objects between two lists: pooledObjects while they are in use and the idle stack of their
 * path while they wait. Instantiate takes from the stack first and builds a copy only when nothing
 * usable is left there; ReturnTheObject does the reverse. Both lists hold weak references, so an
 * object destroyed elsewhere is skipped or pruned rather than handed out.
 */
#include "assist/resource_object_pooler.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"

namespace Brannoc::Assist {

ResourceObjectPooler* ResourceObjectPooler::instance = nullptr;

void ResourceObjectPooler::Awake() {
    instance = this;
    if (!poolingObjectGroupParent) {
        poolingObjectGroupParent = Engine::GameObject::Create("poolingObjectGroup", transform());
    }
}

void ResourceObjectPooler::OnDestroy() {
    // When a newer pooler has already taken over instance, the destruction of the older one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

Engine::GameObject* ResourceObjectPooler::Instantiate(std::string_view resourcePath) {
    Engine::GameObject* made = nullptr;
    if (auto stack = idleStacks.find(resourcePath); stack != idleStacks.end()) {
        // A known path can still have an empty stack, when all its objects are in use or
        // destroyed; a copy is then built below.
        made = PopIdle(stack->second);
        if (made == nullptr) {
            if (!boneTemplates.contains(resourcePath)) {
                if (!Engine::Resources::HasTemplate(resourcePath)) {
                    Engine::Log::Error("Cannot find target object from resources path");
                    return nullptr;
                }
                boneTemplates.emplace(resourcePath);
            }
            made = MakeCopy(resourcePath);
        }
    } else {
        // Asked first so that a missing template logs this pool's line only.
        if (!Engine::Resources::HasTemplate(resourcePath)) {
            Engine::Log::Error("Cannot find target object from resources path : {}", resourcePath);
            return nullptr;
        }
        boneTemplates.emplace(resourcePath);
        made = MakeCopy(resourcePath);
        // The new object is not pushed here: it enters the stack only when it is returned. The
        // empty stack just marks the path as known.
        idleStacks.emplace(std::string(resourcePath), std::vector<Engine::Ref<Engine::GameObject>>{});
    }
    if (made == nullptr) return nullptr;  // the template was unregistered since; Resources logged it

    // Objects destroyed by their users while handed out would otherwise stay listed forever.
    std::erase_if(pooledObjects, [](const Engine::Ref<Engine::GameObject>& object) { return !object; });
    pooledObjects.emplace_back(made);
    return made;
}

bool ResourceObjectPooler::ReturnTheObject(Engine::GameObject* target) {
    if (target == nullptr) return false;
    const auto handedOut =
        std::find_if(pooledObjects.begin(), pooledObjects.end(),
                     [target](const Engine::Ref<Engine::GameObject>& object) { return object == target; });
    // Only objects listed as handed out are accepted, so a second return of the same object stops
    // here and cannot put it on the stack twice.
    if (handedOut == pooledObjects.end()) return false;
    pooledObjects.erase(handedOut);

    // The group is held weakly; once it is destroyed, idle objects go under the pooler itself.
    Engine::Transform* group = poolingObjectGroupParent ? poolingObjectGroupParent->transform() : transform();
    target->transform()->SetParent(group);
    target->SetActive(false);
    // The name is the stack's key, so users must not rename an object while they hold it.
    idleStacks[target->name()].emplace_back(target);
    return true;
}

// Last in, first out: after A and then B are returned, B is handed out first. The object leaves
// the idle group before it is activated, so it wakes at the top level.
Engine::GameObject* ResourceObjectPooler::PopIdle(std::vector<Engine::Ref<Engine::GameObject>>& stack) {
    // Idle objects die with the group when the scene goes; those are skipped.
    while (!stack.empty()) {
        Engine::GameObject* idle = stack.back().get();
        stack.pop_back();
        if (idle == nullptr) continue;
        idle->transform()->SetParent(nullptr);
        idle->SetActive(true);
        return idle;
    }
    return nullptr;
}

Engine::GameObject* ResourceObjectPooler::MakeCopy(std::string_view resourcePath) {
    Engine::GameObject* copy = Engine::Resources::Instantiate(resourcePath);
    if (copy != nullptr) copy->set_name(std::string(resourcePath));
    return copy;
}

}  // namespace Brannoc::Assist
