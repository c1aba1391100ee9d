/*
 * Moves a content rectangle inside a viewport by dragging, gliding and springing back. OnBeginDrag
 * stores the finger and content positions and OnDrag places the content from them; LateUpdate
 * measures the speed while dragging, moves the content on by it after the release, and raises
 * onValueChanged when the position or the bounds have changed. CalculateOffset is the shared rule
 * for the ends: it gives the shift that would close a gap. Bounds are in the viewport's local
 * space, and the prev fields hold the state last recorded for comparison.
 */
#include "engine/widgets/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/time/time.h"

namespace Engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far the content shows past an end when pulled overStretch past it: less and less
// the further it is pulled, never more than the viewport's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // In a view 1000 high, a pull of 200 shows as 1000 * (1 - 1 / 1.11), about 99, and one of 1000
    // as about 355.
    const float pull = std::abs(overStretch) * 0.55f / viewSize + 1.0f;
    return (1.0f - 1.0f / pull) * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring from current toward target that settles in about
// smoothTime; speed carries over between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x and stays within 0 to 1 for any dt of zero or more, however long the
    // frame.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (next > target)) {
        next = target;
        speed = 0.0f;
    }
    return next;
}

}  // namespace

void ScrollRect::set_content(RectTransform* content) {
    content_ = content;
    // The speed belonged to the old content. Recording the new state keeps the swap itself from
    // raising onValueChanged.
    velocity_ = {};
    UpdatePrevData();
}

void ScrollRect::set_viewport(RectTransform* viewport) {
    viewport_ = viewport;
    UpdatePrevData();
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) return {};
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* content = content_.get();
    if (view == nullptr || content == nullptr) return {};
    const Matrix4x4 toView = view->worldToLocalMatrix() * content->localToWorldMatrix();
    const Rect r = content->rect();
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first corner sets all four sides. Taking every corner gives an
    // upright box even for turned content.
    Bounds b{{kInf, kInf}, {-kInf, -kInf}};
    for (const Vector2& corner : corners) {
        const Vector2 p = toView.MultiplyPoint(corner).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    const Bounds viewBounds = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is treated as filling it. With a view 500 high, content
        // 300 high and pivot 1, the bottom drops by 200 and the top stays, so short content is
        // held by its top.
        const float excess = At(viewBounds.size(), axis) - At(b.size(), axis);
        if (excess <= 0.0f) continue;
        const float pivot = At(content->pivot(), axis);
        // Grow by the excess, keeping the point at the content's pivot where it is.
        At(b.min, axis) -= excess * pivot;
        At(b.max, axis) += excess * (1.0f - pivot);
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    // Keeps rounding errors from counting as gaps, which would wake the spring on content at rest.
    constexpr float kSlack = 0.001f;
    if (horizontal) {
        const float toLeft = view.min.x - (content.min.x + delta.x);   // < 0: a gap at the left end
        const float toRight = view.max.x - (content.max.x + delta.x);  // > 0: a gap at the right end
        if (toLeft < -kSlack) {
            offset.x = toLeft;
        } else if (toRight > kSlack) {
            offset.x = toRight;
        }
    }
    if (vertical) {
        // With the view from 0 to 500, content from -1000 to 500 and delta.y = -50, the top would
        // sit at 450 and the offset is +50.
        const float toTop = view.max.y - (content.max.y + delta.y);     // > 0: a gap at the top
        const float toBottom = view.min.y - (content.min.y + delta.y);  // < 0: a gap at the bottom
        if (toTop > kSlack) {
            offset.y = toTop;
        } else if (toBottom < -kSlack) {
            offset.y = toBottom;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = content_.get();
    if (content == nullptr) return;
    const Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) content->set_anchoredPosition(position);
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!content_) return 0.0f;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    if (hidden <= 0.0f) return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
    // 0 shows the left or bottom end and 1 the right or top: a view from 0 to 500 over content
    // from -1000 to 500 gives 1000 / 1000 = 1.
    return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* contentRect = content_.get();
    if (contentRect == nullptr) return;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    // With that same view and content, a value of 0.25 wants the bottom at -250, a shift of +750.
    const float wantedMin = At(view.min, axis) - value * hidden;
    Vector2 position = contentRect->anchoredPosition();
    const float moved = At(position, axis) + wantedMin - At(content.min, axis);
    if (std::abs(At(position, axis) - moved) > 0.01f) {
        At(position, axis) = moved;
        contentRect->set_anchoredPosition(position);
        // Stops a glide on this axis, which would carry the content off the position just set.
        At(velocity_, axis) = 0.0f;
    }
}

void ScrollRect::set_normalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

Vector2 ScrollRect::ToViewLocal(Vector2 canvasPoint) const {
    const RectTransform* view = ViewRect();
    return view != nullptr ? view->InverseTransformPoint({canvasPoint.x, canvasPoint.y, 0.0f}).xy() : canvasPoint;
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& /*event*/) {
    // A finger put on a gliding list stops it.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    if (!isActiveAndEnabled() || !content_) return;
    // From the press, not from where the drag was recognised: the content stays under
    // the finger.
    pointerStart_ = ToViewLocal(event.pressPosition);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    const Vector2 cursor = ToViewLocal(event.position);
    // Counted from the start of the drag rather than step by step, so clamping and stretch do not
    // pile up over the moves.
    Vector2 position = contentStart_ + (cursor - pointerStart_);
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    // Puts the content exactly on the end first; Elastic then lets it out again by the damped
    // amount. The offset points back to the end, so subtracting goes the way of the pull.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis) {
            if (At(offset, axis) != 0.0f) At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
        }
    }
    SetContentPosition(position);
}

// velocity_ is kept, and LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(const PointerEventData& /*event*/) { dragging_ = false; }

void ScrollRect::OnEnable() { UpdatePrevData(); }

void ScrollRect::OnDisable() {
    // A drag cut off by disabling does not resume when the control is enabled again.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (content == nullptr) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0.0f && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->anchoredPosition();
        const bool enabledAxis[2] = {horizontal, vertical};
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity_, axis);
            if (enabledAxis[axis] && movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                const float from = At(position, axis);
                // The spring takes over the glide's speed, so a fling can run on a little past the
                // end before it returns.
                At(position, axis) = SmoothDamp(from, from + At(offset, axis), speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
            } else if (enabledAxis[axis] && inertia) {
                // decelerationRate is the share of speed left after one second, so slowing does
                // not depend on the frame rate: 0.25 over half a second leaves half.
                speed *= std::pow(decelerationRate, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                At(position, axis) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checks the planned move before it is applied. A gap left by a resize is closed here
            // too, in one step.
            const Vector2 back = CalculateOffset(position - content->anchoredPosition());
            position += back;
            // Gliding into an end stops there.
            if (back.x != 0.0f) velocity_.x = 0.0f;
            if (back.y != 0.0f) velocity_.y = 0.0f;
        }
        SetContentPosition(position);
    }
    // Must come before the prev fields are updated below, or the movement would read as zero.
    if (dragging_ && inertia && dt > 0.0f) {
        // Follow the finger's speed smoothly, so that one uneven frame does not decide the fling.
        const Vector2 frameVelocity = (content->anchoredPosition() - prevPosition_) * (1.0f / dt);
        // At 60 frames a second this is about 0.17, so a frame closes a sixth of the difference.
        // The cap stops a frame longer than 0.1 s from overshooting.
        const float follow = std::min(1.0f, dt * 10.0f);
        velocity_ = velocity_ + (frameVelocity - velocity_) * follow;
    }
    if (content->anchoredPosition() != prevPosition_ || ViewBounds() != prevViewBounds_ ||
        ContentBounds() != prevContentBounds_) {
        // Recorded before the call, so a listener that moves the content causes another event next
        // frame instead of being missed.
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* content = content_.get()) prevPosition_ = content->anchoredPosition();
    prevViewBounds_ = ViewBounds();
    prevContentBounds_ = ContentBounds();
}

}  // namespace Engine
