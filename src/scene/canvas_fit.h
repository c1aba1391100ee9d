#pragma once

#include "base/math.h"
#include "engine/objects/component.h"

// Keeps a dialog inside the canvas: a dialog taller or wider than the canvas (at a large
// UI scale the canvas is smaller) is drawn smaller by its own scale until it fits with a
// margin, and drawn at its size when it fits. The popups' pop-in and shrink tween the same
// scale, so the fit is applied over whatever scale they set in the frame.
class CanvasFit : public Engine::Component {
public:
    // Room kept free at each edge of the canvas, in canvas units.
    float margin = 24.0f;

    // The scale at which a box of size, centred offset from the middle of a parent of
    // parentSize, fits with margin at each edge (at most 1).
    static float FitScale(Engine::Vector2 size, Engine::Vector2 offset, Engine::Vector2 parentSize, float margin);

protected:
    void LateUpdate() override;

private:
    Engine::Vector3 given_ = Engine::Vector3::One();    // the scale set by the popups
    Engine::Vector3 applied_ = Engine::Vector3::One();  // that scale with the fit
};
