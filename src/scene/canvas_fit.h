#pragma once

#include "base/math.h"
#include "engine/objects/component.h"

// Keeps a dialog inside the canvas: a dialog taller or wider than the canvas (at a large
// UI scale the canvas is smaller) is drawn smaller until it fits with a margin, and drawn
// at its size when it fits. The fit is the transform's layout scale, apart from the local
// scale that the popups' pop-in and shrink tween.
class CanvasFit : public Engine::Component {
public:
    // Room kept free at each edge of the canvas, in canvas units.
    float margin = 24.0f;

    // The scale at which a box of size, centred offset from the middle of a parent of
    // parentSize, fits with margin at each edge (at most 1).
    static float FitScale(Engine::Vector2 size, Engine::Vector2 offset, Engine::Vector2 parentSize, float margin);

protected:
    void LateUpdate() override;
};
