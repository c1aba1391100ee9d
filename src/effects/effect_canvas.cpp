/*
 * Converts positions and lengths from the world to the canvas, using the main camera when there is
 * one.
 */
#include "effects/effect_canvas.h"

#include <algorithm>

#include "engine/drawing/camera.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"

using namespace Engine;

namespace {
// The camera's size at rest, for a scene without a camera.
constexpr float kRestingOrthographicSize = 5.0f;
}  // namespace

Vector3 EffectCanvas::PositionOf(const Transform* t) {
    if (t == nullptr) return {};
    // The type of transform decides: a RectTransform is already in canvas coordinates and must not
    // be projected again.
    if (dynamic_cast<const RectTransform*>(t) != nullptr) return t->position();
    if (const Camera* camera = Camera::main()) {
        Vector3 p = camera->WorldToCanvasPoint(t->position(), RectTransform::RootSize());
        p.z = 0.0f;
        return p;
    }
    return t->position();
}

float EffectCanvas::WorldUnit() {
    const Camera* camera = Camera::main();
    const float size = camera != nullptr ? camera->orthographicSize : kRestingOrthographicSize;
    // The orthographic size is half the visible height: a canvas 1080 high at size 5 gives 108
    // pixels per unit. The floor prevents division by zero.
    return RectTransform::RootSize().y / (2.0f * std::max(1e-4f, size));
}
