#include "scene/canvas_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"

using namespace Engine;

float CanvasFit::FitScale(Vector2 size, Vector2 offset, Vector2 parentSize, float margin) {
    const float needW = size.x + 2.0f * std::abs(offset.x);
    const float needH = size.y + 2.0f * std::abs(offset.y);
    if (needW <= 0.0f || needH <= 0.0f) return 1.0f;
    const float roomW = std::max(1.0f, parentSize.x - 2.0f * margin);
    const float roomH = std::max(1.0f, parentSize.y - 2.0f * margin);
    return std::min({1.0f, roomW / needW, roomH / needH});
}

void CanvasFit::LateUpdate() {
    RectTransform* rect = gameObject()->rectTransform();
    if (rect == nullptr) return;
    const Vector3 current = rect->localScale();
    // A scale other than the one set here last came from the popups (a tween or a reset).
    if (!(current == applied_)) given_ = current;
    const Rect r = rect->rect();
    const float fit = FitScale({r.width, r.height}, rect->anchoredPosition(), rect->parentSize(), margin);
    applied_ = given_ * fit;
    rect->set_localScale(applied_);
}
