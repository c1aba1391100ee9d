/*
 * Switches icon tint and button picture with the selection; each image is checked separately, so
 * an unwired one does not stop the other.
 */
#include "progression/constellation/constellation_select_button.h"

#include "engine/drawing/image.h"

void ConstellationSelectButton::OnChangedSelectedStatus(bool selected) {
    if (Engine::Image* icon = iconImage.get())
        icon->set_color(selected ? Engine::Color::White() : kUnselectedIconColor);
    if (Engine::Image* button = buttonImage.get()) button->set_sprite(selected ? selectedSprite : unselectedSprite);
}
