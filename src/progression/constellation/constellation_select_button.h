#pragma once

#include <memory>

#include "base/math.h"
#include "base/object.h"
#include "ui/tabs/tab_select_button.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

// The button that opens one constellation's chart: selected, its icon is white on the
// selected picture; not selected, the icon is greyed and see-through on the plain one.
class ConstellationSelectButton : public Brannoc::Reflection::UI::TabSelectButton {
public:
    static constexpr Engine::Color kUnselectedIconColor{0.6f, 0.6f, 0.6f, 0.6f};

    std::shared_ptr<Engine::Sprite> selectedSprite;
    std::shared_ptr<Engine::Sprite> unselectedSprite;
    Engine::Ref<Engine::Image> buttonImage;
    Engine::Ref<Engine::Image> iconImage;

    void OnChangedSelectedStatus(bool selected) override;
};
