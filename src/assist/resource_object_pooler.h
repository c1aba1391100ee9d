#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class GameObject;
}

namespace Brannoc::Assist {

// Hands out scene objects built from the templates at resource paths (audio sources,
// flying coins, tutorial fades, collection effects) and takes them back for reuse
// instead of destroying them, so that play does not allocate once the peak of
// simultaneous use has been reached. Every object it builds is named with its resource
// path; the name is how a returned object finds its stack.
class ResourceObjectPooler : public Engine::Component {
public:
    // Set when the pooler is created; cleared when it is destroyed.
    static ResourceObjectPooler* instance;

    // An active object built from the template at resourcePath, at the top level of the
    // scene: the most recently returned idle one if there is one, else a new copy. Callers
    // reposition and re-parent it. Null, with an error in the log, when no template exists
    // at the path.
    Engine::GameObject* Instantiate(std::string_view resourcePath);

    // Takes an object back: it goes under poolingObjectGroupParent, is deactivated (which
    // stops whatever it was playing or showing) and waits for the next Instantiate of its
    // path. False, changing nothing, for an object this pool did not hand out or that was
    // already returned.
    bool ReturnTheObject(Engine::GameObject* target);

    // Paths whose template has been found (templates are factories in Resources).
    std::set<std::string, std::less<>> boneTemplates;
    // Idle objects by path, the most recently returned last.
    std::map<std::string, std::vector<Engine::Ref<Engine::GameObject>>, std::less<>> idleStacks;
    // Objects handed out and not yet returned.
    std::vector<Engine::Ref<Engine::GameObject>> pooledObjects;
    // Parent of the idle objects; set by the scene, or created as "poolingObjectGroup" under the pooler.
    Engine::Ref<Engine::GameObject> poolingObjectGroupParent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::GameObject* PopIdle(std::vector<Engine::Ref<Engine::GameObject>>& stack);
    static Engine::GameObject* MakeCopy(std::string_view resourcePath);
};

}  // namespace Brannoc::Assist
