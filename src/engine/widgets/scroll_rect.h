#pragma once

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/ui_event.h"

namespace Engine {

class RectTransform;

// A scroll view: a finger drags the content rectangle inside the viewport, and after
// release it glides on, slowing down, and (elastic) springs back inside the ends. The
// content must be a child of the viewport; the viewport usually carries a RectMask, and
// the scroll view (or something under it) a raycast graphic that catches the drag.
// Motion runs in LateUpdate on unscaled time, so it is unaffected by Time::timeScale.
class ScrollRect : public Component, public DragHandler {
public:
    enum class MovementType {
        Unrestricted,  // the content may leave the viewport
        Elastic,       // it may be pulled past an end, and springs back
        Clamped,       // it stops at the ends
    };

    RectTransform* content() const { return content_.get(); }
    void set_content(RectTransform* content);
    // Null: the scroll view's own rectangle is the viewport.
    RectTransform* viewport() const { return viewport_.get(); }
    void set_viewport(RectTransform* viewport);

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the elastic spring takes, roughly, to bring the content back to an end.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;

    // Called once per frame, in LateUpdate, when the content moved (or the content or
    // viewport changed size), with the new normalizedPosition.
    UIEvent<Vector2> onValueChanged;

    // Speed of the content in viewport units per second.
    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // Where the viewport lies along the content, 0 to 1 per axis: x 0 = left end, y 0 =
    // bottom end, 1 = right or top. Content no larger than the viewport reads 0 or 1.
    // Setting it moves the content at once and stops the motion along that axis.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void set_normalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // An axis-aligned box in the viewport's local space.
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    // The content's box, widened to the viewport's size about the content's pivot where
    // it is smaller, so that short content rests at its pivot's end.
    Bounds ContentBounds() const;
    // How far the content, moved by delta, must move back to lie at the ends.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    Vector2 ToViewLocal(Vector2 canvasPoint) const;
    void UpdatePrevData();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    Vector2 prevPosition_{};
    Bounds prevViewBounds_{};
    Bounds prevContentBounds_{};
};

}  // namespace Engine
