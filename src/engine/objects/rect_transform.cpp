/*
 * Computes a UI rectangle's size and position from anchors, pivot, offset and size delta. Nothing
 * derived is cached: rect and AnchorReference ask the parent's rectangle on each call, up to the
 * root, which uses the canvas size. A change to a parent therefore shows in its children at the
 * next read. The offset setters and Stretch write back into the same stored anchored position and
 * size delta.
 */
#include "engine/objects/rect_transform.h"

#include <algorithm>

namespace Engine {

Vector2 RectTransform::parentSize() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) {
        const Rect r = p->rect();
        return {r.width, r.height};
    }
    // Used for a root and also under a parent that has a plain Transform.
    return rootSize_;
}

Rect RectTransform::rect() const {
    const Vector2 ps = parentSize();
    // With a parent 1080 wide, anchors 0 and 1 and a size delta of -40, the width is 1040; a pivot
    // of 0.5 then puts the left edge at -520.
    const float w = ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::AnchorReference() const {
    // The parent's rectangle in the parent's space; a root lies on the canvas, whose
    // origin is its lower-left corner.
    Rect pr;
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) {
        pr = p->rect();
    } else {
        pr = {0.0f, 0.0f, rootSize_.x, rootSize_.y};
    }
    // The pivot picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4
    // of the parent's width.
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector3 RectTransform::localPosition() const {
    const Vector2 p = AnchorReference() + anchoredPosition_;
    return {p.x, p.y, localZ_};
}

void RectTransform::set_localPosition(Vector3 p) {
    // Inverse of localPosition under the current anchors, pivot and parent size; changing any of
    // these later moves the local position.
    anchoredPosition_ = Vector2{p.x, p.y} - AnchorReference();
    localZ_ = p.z;
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::set_offsetMin(Vector2 v) {
    // The opposite corner is read before anything changes, so it stays put. With pivot 0.5, size
    // 100 and position 0, moving the minimum from -50 to -30 gives size 80 and position 10, and
    // the maximum is still 50.
    const Vector2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = {v.x + sizeDelta_.x * pivot_.x, v.y + sizeDelta_.y * pivot_.y};
}

void RectTransform::set_offsetMax(Vector2 v) {
    const Vector2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
}

void RectTransform::Place(Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size) {
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    set_offsetMin({left, bottom});
    // Insets point inwards, so right and top are negated: left 10 and right 20 give a size delta
    // of -30.
    set_offsetMax({-right, -top});
}

Rect RectTransform::TopDownBoundsOf(const Matrix4x4& canvasFromLocal, Rect r) {
    const Matrix4x4& m = canvasFromLocal;
    // All four corners are transformed because a rotation can make any of them the extreme one.
    const Vector3 corners[4] = {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0}),
                                m.MultiplyPoint({r.x, r.y + r.height, 0}),
                                m.MultiplyPoint({r.x + r.width, r.y + r.height, 0})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // The box's upper edge becomes its top: on a canvas 1920 high, y1 = 1900 gives 20.
    return {x0, RootSize().y - y1, x1 - x0, y1 - y0};
}

}  // namespace Engine
