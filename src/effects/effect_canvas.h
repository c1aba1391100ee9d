#pragma once

#include "base/math.h"

namespace Engine {
class Transform;
}  // namespace Engine

// Coins and goods fly on the UI canvas, between UI objects (the counters, buttons) and
// world objects (the weapon, the blacksmith). A world object is seen through the main
// camera, so its place on the canvas follows the camera; a UI object's world position
// already is a canvas point.
class EffectCanvas {
public:
    // Where t appears on the canvas, in canvas pixels (origin bottom-left, y up).
    static Engine::Vector3 PositionOf(const Engine::Transform* t);
    // Canvas pixels per world unit at the main camera's current size; scatter offsets are
    // given in world units so that they look the same whatever the canvas resolution.
    static float WorldUnit();
};
