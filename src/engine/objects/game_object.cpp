/*
 * Builds the object tree and keeps its ownership and active flags consistent. Create and CreateUI
 * both go through CreateWith, which gives the object its transform and hands ownership to the
 * parent or the active scene. Components added later pass through Attach, which registers them
 * with the Runtime. SetActive refreshes the cached flags of the whole subtree before it tells the
 * Runtime, and destruction is passed on to the Runtime as well, so a Runtime has to exist first.
 */
#include "engine/objects/game_object.h"

#include <cassert>

#include "base/log.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/scene.h"

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWith(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return CreateWith(std::move(name), parent, true);
}

GameObject* GameObject::CreateWith(std::string name, Transform* parent, bool ui) {
    Runtime* runtime = Runtime::instance();
    assert(runtime != nullptr && "create a Runtime before creating game objects");
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    std::unique_ptr<Transform> transform = ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    transform->gameObject_ = raw;
    transform->awoken_ = true;  // transforms have no behaviour of their own to wake
    raw->transform_ = transform.get();
    // Added directly rather than through Attach, so the transform comes first in the list and is
    // not registered with the Runtime.
    raw->components_.push_back(std::move(transform));
    if (parent != nullptr) {
        GameObject* p = parent->gameObject();
        raw->parent_ = p;
        // A new object has activeSelf_ true, so its effective state is simply the parent's.
        raw->activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(std::move(object));
    } else {
        Scene* scene = runtime->activeScene();
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(object));
    }
    return raw;
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

Scene* GameObject::scene() const {
    // Only roots store a scene, so moving a root to another scene needs no update of its
    // descendants.
    const GameObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o->scene_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    // Comes last because the component must already have its object and its owner when the Runtime
    // learns of it.
    Runtime::instance()->RegisterNew(raw);
}

bool GameObject::IsDestroying(const Component* c) { return c->destroying_; }

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    // A child that is switched off itself stays inactive when its parent turns active, and so does
    // everything below it.
    for (auto& child : children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    const bool was = activeInHierarchy_;
    UpdateActiveInHierarchy(parentActive);
    // Under an inactive parent only activeSelf_ changes; the Runtime is not told, and the new
    // value takes effect when the parent is activated.
    if (was == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        Runtime::instance()->OnActivated(this);
    } else {
        Runtime::instance()->OnDeactivated(this);
    }
}

void Destroy(Object* object) {
    if (object == nullptr) return;
    Runtime::instance()->QueueDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Runtime::instance()->DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Runtime::instance()->DestroyNow(c);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->dontDestroyOnLoad_) return;
    if (object->parent_ != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects ({})", object->name());
        return;
    }
    Runtime* runtime = Runtime::instance();
    Scene* from = object->scene_;
    Scene* to = runtime->dontDestroyScene();
    // Set even when the object is already in the target scene, so that a repeated call returns
    // early.
    object->dontDestroyOnLoad_ = true;
    if (from == to) return;
    auto& roots = from->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == object) {
            // The two root lists differ here, so push_back leaves the iterator valid. The erase
            // then removes the emptied pointer and invalidates the iterator, hence the break.
            to->roots_.push_back(std::move(*it));
            roots.erase(it);
            break;
        }
    }
    object->scene_ = to;
}

}  // namespace Engine
