#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// A set of root objects. The runtime has one active scene, replaced by a scene load,
// and one scene for the objects kept across loads.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Finds an object by path ("Canvas/ForgeScreen/UpgradeButton"); inactive objects too.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    friend void DontDestroyOnLoad(GameObject*);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
