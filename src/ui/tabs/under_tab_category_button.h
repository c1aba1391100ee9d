#pragma once

#include "base/math.h"
#include "base/object.h"
#include "ui/tabs/tab_select_button.h"

namespace Engine {
class GameObject;
}

namespace Brannoc::Reflection::UI {

// The select button of a category row inside an under tab: selected, it clicks, grows
// taller, enlarges its icon and lightens; deselected, it shrinks back and darkens.
class UnderTabCategoryButton : public TabSelectButton {
public:
    static constexpr float kStyleDuration = 0.25f;
    static constexpr Engine::Vector2 kSelectedSize{200.0f, 150.0f};
    static constexpr Engine::Vector2 kUnselectedSize{200.0f, 100.0f};
    static constexpr float kSelectedIconScale = 1.5f;
    static constexpr Engine::Color kSelectedColor{0.76f, 0.696f, 0.594f, 1.0f};
    static constexpr Engine::Color kUnselectedColor{0.311f, 0.294f, 0.268f, 1.0f};

    // The category's icon (set by the scene).
    Engine::Ref<Engine::GameObject> iconImage;

    void OnChangedSelectedStatus(bool selected) override;
};

}  // namespace Brannoc::Reflection::UI
