#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/object.h"

namespace Engine {

class Component;
class Transform;
class RectTransform;
class Scene;

// A node of the scene: a name, an active flag, a transform (always its first
// component), further components and ordered children. Created with Create/CreateUI
// and owned by its parent or by its scene.
class GameObject : public Object {
public:
    ~GameObject() override;

    // A world object with a plain Transform, under parent (or at the root of the active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // A UI object whose transform is a RectTransform.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    Transform* transform() const { return transform_; }
    RectTransform* rectTransform() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // Scene that holds this object's root.
    Scene* scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsDestroying(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsDestroying(c.get())) out.push_back(t);
        }
    }

    // Depth-first, this object first; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Runtime;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject* object);

    explicit GameObject(std::string name);
    static GameObject* CreateWith(std::string name, Transform* parent, bool ui);
    void Attach(std::unique_ptr<Component> component);
    static bool IsDestroying(const Component* c);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Destroys a game object (with its children) or a single component at the end of the frame.
void Destroy(Object* object);
// Destroys at once. Safe during callbacks: the frame skips what was destroyed.
void DestroyImmediate(Object* object);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Engine
