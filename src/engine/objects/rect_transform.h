#pragma once

#include "engine/objects/transform.h"

namespace Engine {

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Transform of a UI object: a rectangle placed by anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own) and an offset, as in a canvas layout.
// Its local position follows from those; setting the local position moves the offset.
class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void set_anchorMin(Vector2 v) { anchorMin_ = v; }
    void set_anchorMax(Vector2 v) { anchorMax_ = v; }
    void set_pivot(Vector2 v) { pivot_ = v; }
    void set_sizeDelta(Vector2 v) { sizeDelta_ = v; }
    void set_anchoredPosition(Vector2 v) { anchoredPosition_ = v; }

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(Vector2 v);
    void set_offsetMax(Vector2 v);

    // Sets anchors, pivot, position and size in one call: a fixed-size box anchored at a point.
    void Place(Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size);
    // Stretches over the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // This rectangle in its own local space (origin at the pivot).
    Rect rect() const;
    // Size of the parent's rectangle (the canvas size for a root).
    Vector2 parentSize() const;

    Vector3 localPosition() const override;
    void set_localPosition(Vector3 p) override;

    // Size of the rectangle that a root RectTransform stretches over (the canvas).
    static void SetRootSize(Vector2 size) { rootSize_ = size; }
    static Vector2 RootSize() { return rootSize_; }
    // The canvas bounding box of rectangle r seen through canvasFromLocal, measured from the
    // canvas's top-left corner with y down (the renderer's and the scripts' convention):
    // x and y are the box's left and top.
    static Rect TopDownBoundsOf(const Matrix4x4& canvasFromLocal, Rect r);

private:
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{};
    float localZ_ = 0.0f;
    static inline Vector2 rootSize_{1080.0f, 1920.0f};
};

}  // namespace Engine
