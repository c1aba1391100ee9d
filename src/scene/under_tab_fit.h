#pragma once

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"

namespace Brannoc::Reflection::UI {
class UnderTab;
}  // namespace Brannoc::Reflection::UI

// Keeps a sliding tab's panel on the canvas whatever its size (the UI scale changes it):
// the panel hangs topGap under the canvas's top edge and is drawn smaller by its own scale
// when the canvas is narrower or shorter than the panel with its margins. Sits on the
// tab's holder, which stays active while the panel is hidden.
class UnderTabFit : public Engine::Component {
public:
    Engine::Ref<Brannoc::Reflection::UI::UnderTab> tab;
    Engine::Vector2 panelSize{1040.0f, 1500.0f};
    float topGap = 180.0f;
    float margin = 20.0f;

    // The panel's shown local height and scale on a canvas of canvasSize.
    struct Fit {
        float showLocalY = 0.0f;
        float scale = 1.0f;
    };
    static Fit FitFor(Engine::Vector2 canvasSize, Engine::Vector2 panelSize, float topGap, float margin);

protected:
    void LateUpdate() override;
};
