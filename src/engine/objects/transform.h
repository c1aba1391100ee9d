#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/objects/component.h"

namespace Engine {

class Scene;

// Position, rotation (Euler angles in degrees) and scale of an object relative to its
// parent, and the hierarchy itself: parent, ordered children, sibling index.
class Transform : public Component {
public:
    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void set_localPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localEulerAngles() const { return localEuler_; }
    void set_localEulerAngles(Vector3 e) { localEuler_ = e; }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) { localScale_ = s; }
    // A factor the layout puts on top of the local scale (a dialog drawn smaller to fit
    // the screen): it draws, but tweens and code that read and set localScale do not see it.
    Vector3 layoutScale() const { return layoutScale_; }
    void set_layoutScale(Vector3 s) { layoutScale_ = s; }

    Vector3 position() const;
    void set_position(Vector3 world);
    // World Euler angles, summed up the hierarchy (exact for rotations about one axis).
    Vector3 eulerAngles() const;
    void set_eulerAngles(Vector3 world);
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }

    Transform* parent() const;
    // Moves this object under parent (null: the root of its scene). With worldPositionStays
    // the world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of names separated by "/" ("Canvas/Forge/Button").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

private:
    static std::vector<std::unique_ptr<GameObject>>& Siblings(GameObject* parent, Scene* scene);

    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_ = Vector3::One();
    Vector3 layoutScale_ = Vector3::One();
};

}  // namespace Engine
