/*
 * Measures a dialog against its parent in every late update and writes the resulting scale to its
 * layout scale.
 */
#include "scene/canvas_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"

using namespace Engine;

float CanvasFit::FitScale(Vector2 size, Vector2 offset, Vector2 parentSize, float margin) {
    // The offset counts on both sides: width 900 at offset 50 needs 1000, and a parent 848 wide
    // with margin 24 leaves 800, so the scale is 0.8.
    const float needW = size.x + 2.0f * std::abs(offset.x);
    const float needH = size.y + 2.0f * std::abs(offset.y);
    // Also avoids dividing by zero.
    if (needW <= 0.0f || needH <= 0.0f) return 1.0f;
    const float roomW = std::max(1.0f, parentSize.x - 2.0f * margin);
    const float roomH = std::max(1.0f, parentSize.y - 2.0f * margin);
    return std::min({1.0f, roomW / needW, roomH / needH});
}

void CanvasFit::LateUpdate() {
    RectTransform* rect = gameObject()->rectTransform();
    if (rect == nullptr) return;
    // On the layout's own factor, so the popups' tweens of the scale work in their own terms.
    const Rect r = rect->rect();
    const float fit = FitScale({r.width, r.height}, rect->anchoredPosition(), rect->parentSize(), margin);
    rect->set_layoutScale({fit, fit, 1.0f});
}
