#pragma once

#include "base/math.h"
#include "engine/objects/component.h"

namespace Engine {

// An orthographic camera: orthographicSize is half the view's height in world units;
// the view is centred on the camera's position and fills the canvas.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.08f, 0.06f, 0.05f, 1.0f};

    // The enabled camera that renders the world (the first one found), or null.
    static Camera* main();

    // World units to canvas pixels (origin bottom-left, y up) for a canvas of this size.
    Matrix4x4 WorldToCanvas(Vector2 canvasSize) const;
    Vector3 WorldToCanvasPoint(Vector3 world, Vector2 canvasSize) const;
    Vector3 CanvasToWorldPoint(Vector3 canvas, Vector2 canvasSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
