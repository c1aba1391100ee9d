/*
 * Keeps enabled cameras in one shared list, in the order they were enabled and with the front one
 * as main(), and builds from position and size the matrix that both point conversions use.
 */
#include "engine/drawing/camera.h"

#include <algorithm>
#include <vector>

#include "engine/objects/transform.h"

namespace Engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() { return Cameras().empty() ? nullptr : Cameras().front(); }

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() { std::erase(Cameras(), this); }

Matrix4x4 Camera::WorldToCanvas(Vector2 canvasSize) const {
    // On a canvas 1920 high, size 5 gives 1920 / 10 = 192 pixels per unit; the lower bound avoids
    // dividing by zero.
    const float ppu = canvasSize.y / (2.0f * std::max(1e-4f, orthographicSize));
    const Vector3 p = transform()->position();
    Matrix4x4 m;
    m.m[0] = ppu;
    m.m[5] = ppu;
    // Shifts the camera's position to the canvas centre.
    m.m[12] = canvasSize.x * 0.5f - p.x * ppu;
    m.m[13] = canvasSize.y * 0.5f - p.y * ppu;
    return m;
}

Vector3 Camera::WorldToCanvasPoint(Vector3 world, Vector2 canvasSize) const {
    return WorldToCanvas(canvasSize).MultiplyPoint(world);
}

Vector3 Camera::CanvasToWorldPoint(Vector3 canvas, Vector2 canvasSize) const {
    return WorldToCanvas(canvasSize).InverseAffine().MultiplyPoint(canvas);
}

}  // namespace Engine
