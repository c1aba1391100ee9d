/*
 * Computes world position, rotation and scale by walking up the parents on each call, with nothing
 * cached, and edits the hierarchy. The links and the ordered, owning child lists live in
 * GameObject, or in Scene for roots; Siblings picks the right one. SetParent moves ownership
 * between those lists and then reports a change of active state to the Runtime.
 */
#include "engine/objects/transform.h"

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "engine/objects/runtime.h"
#include "engine/objects/scene.h"

namespace Engine {
namespace {

Vector3 Times(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition(), localEuler_, Times(localScale_, layoutScale_));
    const Transform* p = parent();
    // The parent's matrix stands on the left, so a point takes this object's own transform first
    // and its ancestors' after.
    return p != nullptr ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::set_position(Vector3 world) {
    const Transform* p = parent();
    // Goes through the virtual setter, so a subclass that overrides the local position takes part.
    set_localPosition(p != nullptr ? p->InverseTransformPoint(world) : world);
}

Vector3 Transform::eulerAngles() const {
    const Transform* p = parent();
    return p != nullptr ? p->eulerAngles() + localEuler_ : localEuler_;
}

void Transform::set_eulerAngles(Vector3 world) {
    const Transform* p = parent();
    // Inverse of the sum in eulerAngles: under a parent at 30 degrees, a world angle of 90 is
    // stored as 60.
    localEuler_ = p != nullptr ? world - p->eulerAngles() : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    const Vector3 own = Times(localScale_, layoutScale_);
    if (p == nullptr) return own;
    return Times(p->lossyScale(), own);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p != nullptr ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent != nullptr ? newParent->gameObject() : nullptr;
    // Nothing to do when the parent is unchanged; for a null target, scene_ must also show that
    // the object is already a root.
    if (target == self->parent_ && (target != nullptr || self->scene_ != nullptr)) return;
    // IsChildOf counts the object itself, so this also refuses parenting to itself. A cycle would
    // make the walks up the parents endless.
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Log::Error("Cannot parent {} under its own descendant {}", self->name(), target->name());
        return;
    }
    // Read before relinking, because these values depend on the old parent chain.
    const Vector3 worldPosition = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();

    Scene* scene = self->scene();
    auto& from = Siblings(self->parent_, scene);
    auto it = std::find_if(from.begin(), from.end(), [self](const auto& o) { return o.get() == self; });
    // Ownership is taken out before the erase, which would otherwise delete the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    self->parent_ = target;
    // Only a root stores its scene; an object that loses its parent becomes a root of the scene it
    // was in.
    self->scene_ = target == nullptr ? scene : nullptr;
    Siblings(target, scene).push_back(std::move(owned));

    if (worldPositionStays) {
        set_position(worldPosition);
        set_eulerAngles(worldEuler);
        // The layout factor is divided out too, as lossyScale multiplies it back in: world scale 6
        // under a parent of 4 with layout 0.5 gives a local scale of 6 / 2 = 3. A zero divisor
        // keeps the world value instead of producing an infinity.
        const Vector3 ps = Times(newParent != nullptr ? newParent->lossyScale() : Vector3::One(), layoutScale_);
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)};
    }

    const bool was = self->activeInHierarchy_;
    self->UpdateActiveInHierarchy(target == nullptr || target->activeInHierarchy_);
    // The callbacks come last, so they see the object in its new place, and run only if its active
    // state really changed.
    if (was != self->activeInHierarchy_) {
        if (self->activeInHierarchy_) {
            Runtime::instance()->OnActivated(self);
        } else {
            Runtime::instance()->OnDeactivated(self);
        }
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent() != nullptr) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

// An index out of range gives null.
Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
    GameObject* self = gameObject();
    const auto& siblings = Siblings(self->parent_, self->scene());
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == self) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    auto& siblings = Siblings(self->parent_, self->scene());
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // An object missing from its list has index -1 and is left alone.
    if (from < 0 || from == to) return;
    auto first = siblings.begin();
    if (from < to) {
        // Shifts those between one place to the left: in [A, B, C, D], moving 0 to 2 gives [B, C,
        // A, D].
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // Shifts them to the right: moving 3 to 1 gives [A, D, B, C].
        std::rotate(first + to, first + from, first + from + 1);
    }
}

// SetSiblingIndex clamps this to the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "A//B/" means "A/B", and an empty path returns this
        // transform.
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject()->children_) {
            if (!child->destroying_ && child->name() == segment) {
                // The first child with the name is taken for good; a later namesake is not tried
                // if the rest of the path fails.
                next = child->transform_;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as its own child here, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

std::vector<std::unique_ptr<GameObject>>& Transform::Siblings(GameObject* parent, Scene* scene) {
    // The scene is used only without a parent, and must not be null then.
    return parent != nullptr ? parent->children_ : scene->roots_;
}

}  // namespace Engine
