#pragma once

#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/math.h"

namespace Engine {

// Where a graphic is drawn this frame: its transform to canvas space (y up) and the clip
// of the masks above it.
struct DrawContext {
    Matrix4x4 toCanvas;
    ClipRect clip;
};

// A UI element drawn on a canvas, in hierarchy order. A raycast target takes presses
// inside its rectangle (and blocks them from what lies below).
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool v) { raycastTarget_ = v; }

    virtual void Populate(DrawList& list, const DrawContext& context) const = 0;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

// A world object's drawing, seen through the camera; drawn before the canvases, sorted by
// sorting order and then by hierarchy order.
class WorldGraphic : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    // worldToCanvas maps world units to canvas pixels (y up) through the camera.
    virtual void Populate(DrawList& list, const Matrix4x4& worldToCanvas) const = 0;

private:
    int sortingOrder_ = 0;
};

// Marks the root of a UI hierarchy drawn over the world. Canvases draw in root order,
// then by sorting order.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// Clips the drawing and the presses of its children to its own rectangle.
class RectMask : public Component {};

}  // namespace Engine
