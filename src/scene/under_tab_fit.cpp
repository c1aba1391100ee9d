/*
 * Recomputes the panel's scale and shown height from the holder's current rect in every late
 * update, so a canvas change needs no notification.
 */
#include "scene/under_tab_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using Brannoc::Reflection::UI::UnderTab;

// For a 900 by 1600 canvas and the default panel, gap and margin, the height is 800 - 180 = 620
// and the scale is the smaller of 860/1040 and 1400/1500, about 0.83.
UnderTabFit::Fit UnderTabFit::FitFor(Vector2 canvasSize, Vector2 panelSize, float topGap, float margin) {
    Fit fit;
    fit.showLocalY = canvasSize.y * 0.5f - topGap;
    // An empty panel would divide by zero below; it keeps scale 1.
    if (panelSize.x <= 0.0f || panelSize.y <= 0.0f) return fit;
    // The floor of 1 keeps the scale positive on a canvas smaller than its margins.
    const float roomW = std::max(1.0f, canvasSize.x - 2.0f * margin);
    const float roomH = std::max(1.0f, canvasSize.y - topGap - margin);
    fit.scale = std::min({1.0f, roomW / panelSize.x, roomH / panelSize.y});
    return fit;
}

void UnderTabFit::LateUpdate() {
    UnderTab* shown = tab.get();
    RectTransform* holder = gameObject()->rectTransform();
    if (shown == nullptr || holder == nullptr) return;
    const Rect area = holder->rect();
    const Fit fit = FitFor({area.width, area.height}, panelSize, topGap, margin);
    Transform* panel = shown->transform();
    panel->set_localScale({fit.scale, fit.scale, 1.0f});
    // The scale is already applied by now, so a change in width alone still takes effect.
    if (std::abs(shown->showLocalY - fit.showLocalY) < 0.01f) return;
    // A panel resting where it was shown moves with the canvas's top edge; one sliding
    // finds the new height at its next show.
    const Vector3 at = panel->localPosition();
    // This compares with the old shown height, so the new one may only be stored afterwards.
    if (shown->gameObject()->activeSelf() && std::abs(at.y - shown->showLocalY) < 0.01f) {
        panel->set_localPosition({at.x, fit.showLocalY, at.z});
    }
    shown->showLocalY = fit.showLocalY;
}
