#pragma once

#include "base/math.h"
#include "engine/drawing/draw_list.h"
#include "engine/objects/component.h"
#include "engine/tweens/color_target.h"

namespace Engine {

// Where a graphic is drawn this frame: its transform to canvas space (y up) and the clip
// of the masks above it.
struct DrawContext {
    Matrix4x4 toCanvas;
    ClipRect clip;
};

// A UI element drawn on a canvas, in hierarchy order. A raycast target takes presses
// inside its rectangle (and blocks them from what lies below).
class Graphic : public Component, public ColorTarget {
public:
    Color GetTweenColor() const override { return color_; }
    void SetTweenColor(Color c) override { color_ = c; }
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool v) { raycastTarget_ = v; }
    // Factor a control (button, toggle) multiplies into the drawn colour for its pressed or
    // disabled look; kept apart from color() so that a tint and a colour set or tweened by
    // the game never overwrite each other.
    Color tint() const { return tint_; }
    void set_tint(Color c) { tint_ = c; }
    // The colour to draw with: color() times tint().
    Color drawColor() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }

    virtual void Populate(DrawList& list, const DrawContext& context) const = 0;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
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
