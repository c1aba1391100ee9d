/*
 * Moves a category button between two fixed looks with parallel tweens for size, icon scale and
 * colour. A missing rectangle, icon or image skips just its own part.
 */
#include "ui/tabs/under_tab_category_button.h"

#include "assist/sound_manager.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/tweens/tweens.h"

namespace Brannoc::Reflection::UI {

void UnderTabCategoryButton::OnChangedSelectedStatus(bool selected) {
    // Sounds for selections made by code too, such as the one when the group is switched on.
    if (selected) Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/ButtonClick", true);

    Engine::RectTransform* rect = rectTransform();
    Engine::Transform* icon = iconImage ? iconImage->transform() : nullptr;
    auto* image = GetComponent<Engine::Image>();
    // A quick reselect starts from wherever the last restyle had got to.
    if (rect != nullptr) Engine::KillTweensOf(rect, false);
    // Tweens are stopped per target, so each one gets its own call. Reselecting the open tab
    // brings false and then true: the second call replaces the tweens the first has just started.
    if (icon != nullptr) Engine::KillTweensOf(icon, false);
    if (image != nullptr) Engine::KillTweensOf(image, false);

    if (rect != nullptr) {
        Engine::DOSizeDelta(rect, selected ? kSelectedSize : kUnselectedSize, kStyleDuration)
            .SetEase(Engine::Ease::OutQuart);
    }
    if (icon != nullptr) {
        Engine::DOScale(icon, selected ? kSelectedIconScale : 1.0f, kStyleDuration).SetEase(Engine::Ease::OutQuart);
    }
    if (image != nullptr) {
        Engine::DOColor(image, selected ? kSelectedColor : kUnselectedColor, kStyleDuration)
            .SetEase(Engine::Ease::OutQuart);
    }
}

}  // namespace Brannoc::Reflection::UI
