#pragma once

#include <string>
#include <string_view>

#include "base/object.h"
#include "engine/time/routine.h"

namespace Engine {

class GameObject;
class Transform;
class RectTransform;

// Behaviour attached to a game object. The engine calls the lifecycle hooks:
//   Awake once, when the object is first active (after a scene or template is built);
//   OnEnable each time the component becomes active and enabled;
//   Start once, before its first FixedUpdate or Update;
//   Update, LateUpdate every frame and FixedUpdate at every fixed step while active and enabled;
//   OnDisable when it stops being active and enabled; OnDestroy when it is destroyed.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The transform as a RectTransform; null for world objects.
    RectTransform* rectTransform() const;

    // The class's name without its namespace ("UpgradeButton", "Button"), from the
    // runtime type: what the scene dump prints and what a script's @Type names.
    const std::string& className() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component: it runs at once up to its first wait and
    // ends when it returns, when stopped, or when this component is disabled or destroyed.
    // Starting on an inactive component logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    // For Awake: a field the scene must set for this component to work at all. When it is
    // not set, says once per class and field which one to set, and returns false.
    bool RequireWire(bool wired, std::string_view className, std::string_view field) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable was called and OnDisable is owed
    bool destroying_ = false;
    int registryIndex_ = -1;
};

}  // namespace Engine

#include "engine/objects/game_object.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Engine
