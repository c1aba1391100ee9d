#include "engine/drawing/draw_list.h"

#include <cmath>

#include "engine/objects/rect_transform.h"

namespace Engine {

void DrawList::AddTransformedQuad(const Matrix4x4& m, Rect local, Texture* texture, Rect source, Color color,
                                  BlendMode blend, const ClipRect& clip, bool flipX, bool flipY) {
    if (color.a <= 0.0f || local.width == 0.0f || local.height == 0.0f) return;
    const float* e = m.m;
    // Axis lengths and the rotation of the transform in the canvas plane.
    const float sx = std::sqrt(e[0] * e[0] + e[1] * e[1]);
    const float sy = std::sqrt(e[4] * e[4] + e[5] * e[5]);
    if (sx == 0.0f || sy == 0.0f) return;
    const float det = e[0] * e[5] - e[1] * e[4];
    const float angle = std::atan2(e[1], e[0]) * kRadToDeg;
    const Vector3 origin = m.MultiplyPoint({0.0f, 0.0f, 0.0f});

    DrawCommand c;
    c.texture = texture;
    c.source = source;
    c.width = local.width * sx;
    c.height = local.height * sy;
    // The rectangle's local origin (its pivot) becomes the rotation centre.
    c.pivotX = -local.x * sx;
    c.pivotY = (local.y + local.height) * sy;
    c.x = origin.x - c.pivotX;
    c.y = (RectTransform::RootSize().y - origin.y) - c.pivotY;
    c.angle = -angle;  // canvas space turns counter-clockwise, the renderer clockwise
    c.color = color;
    c.blend = blend;
    c.flipX = flipX != (det < 0.0f);
    c.flipY = flipY;
    c.clip = clip;
    commands_.push_back(c);
}

}  // namespace Engine
