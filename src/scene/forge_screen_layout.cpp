/*
 * Splits the layout into work done once and work repeated. Awake first rewrites the children's
 * anchors from their reference positions, then fits the screen's own rect; LateUpdate repeats just
 * the fit, so a resized canvas is followed without touching the children again.
 */
#include "scene/forge_screen_layout.h"

#include <algorithm>

#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"

using namespace Engine;

ForgeScreenLayout::Placement ForgeScreenLayout::PlacementFor(Vector2 p) const {
    Placement placement;
    if (p.x <= kReference.x / 3.0f) {
        placement.anchor.x = 0.0f;
        placement.offset.x = p.x;
    } else if (p.x >= kReference.x * 2.0f / 3.0f) {
        placement.anchor.x = 1.0f;
        placement.offset.x = p.x - kReference.x;
    } else {
        placement.anchor.x = 0.5f;
        placement.offset.x = p.x - kReference.x * 0.5f;
    }
    // With the default bands 1920 - 620 - 700 = 600. Bands that leave no middle would make the
    // division below fail, so everything then hangs from the top.
    const float middle = kReference.y - topBand - bottomBand;
    if (kReference.y - p.y <= topBand || middle <= 0.0f) {
        placement.anchor.y = 1.0f;
        placement.offset.y = p.y - kReference.y;
    } else if (p.y <= bottomBand) {
        placement.anchor.y = 0.0f;
        placement.offset.y = p.y;
    } else {
        // bottomBand + share * (height - topBand - bottomBand), as an anchor and an offset.
        const float share = (p.y - bottomBand) / middle;
        // For p.y = 1000 the share is 300 / 600 = 0.5 and the offset 700 - 0.5 * 1320 = 40. A 1920
        // tall box gives back 960 + 40 = 1000, a 2400 tall one gives 1240.
        placement.anchor.y = share;
        placement.offset.y = bottomBand - share * (topBand + bottomBand);
    }
    return placement;
}

ForgeScreenLayout::Box ForgeScreenLayout::BoxFor(Vector2 canvas) const {
    // A height of zero or less keeps scale 1, so the division below never sees a zero scale.
    if (canvas.y >= minHeight || canvas.y <= 0.0f) return {canvas, 1.0f};
    const float scale = canvas.y / minHeight;
    // A 1080 x 1360 canvas gives scale 0.8 and a 1350 x 1700 box, which drawn at 0.8 covers the
    // canvas exactly.
    return {{canvas.x / scale, minHeight}, scale};
}

void ForgeScreenLayout::Reanchor() {
    // Children added or bands changed after the first pass have no effect here.
    if (reanchored_) return;
    reanchored_ = true;
    Transform* screen = transform();
    for (int i = 0; i < screen->childCount(); ++i) {
        RectTransform* rect = screen->GetChild(i)->gameObject()->rectTransform();
        // Stretched children have no single anchor point to move, so they stay as built.
        if (rect == nullptr || !(rect->anchorMin() == rect->anchorMax())) continue;
        const Vector2 a = rect->anchorMin();
        const Vector2 p{a.x * kReference.x + rect->anchoredPosition().x,
                        a.y * kReference.y + rect->anchoredPosition().y};
        const Placement placement = PlacementFor(p);
        rect->set_anchorMin(placement.anchor);
        rect->set_anchorMax(placement.anchor);
        rect->set_anchoredPosition(placement.offset);
    }
}

void ForgeScreenLayout::FitBox() {
    RectTransform* rect = gameObject()->rectTransform();
    if (rect == nullptr) return;
    const Box box = BoxFor(rect->parentSize());
    if (box.scale >= 1.0f) {
        rect->Stretch();
    } else {
        rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, box.size);
    }
    rect->set_localScale({box.scale, box.scale, 1.0f});
}

void ForgeScreenLayout::Awake() {
    Reanchor();
    FitBox();
}

void ForgeScreenLayout::LateUpdate() { FitBox(); }
