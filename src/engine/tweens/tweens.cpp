/*
 * Turns each tween function into one call on the running runtime's TweenManager. The end value is
 * packed into a TweenValue, paired with the TweenProperty that says what to drive, and handed to
 * Start, StartFloat or StartShake, whose Tween handle goes straight back to the caller for
 * chaining. No state is kept here, and since the manager is fetched through TweenManager::Current,
 * a Runtime must be running for every call.
 */
#include "engine/tweens/tweens.h"

#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/tweens/tween_manager.h"

namespace Engine {

namespace {

TweenManager& Manager() { return TweenManager::Current(); }

// A single number sits in x whichever axis or channel the property names: DOMoveY to 5 sends {5,
// 0, 0, 0} with PositionY, and DOFade to 0.5 sends {0.5, 0, 0, 0} with Alpha.
TweenValue Value(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
TweenValue Value(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
TweenValue Value(Color c) { return {c.r, c.g, c.b, c.a}; }

// Start is overloaded on the target's pointer type, so this helper serves the Transform properties
// only; rectangles and colours call Start themselves.
Tween Move(TweenProperty property, Transform* target, TweenValue to, float duration) {
    return Manager().Start(property, target, to, duration);
}

}  // namespace

Tween DOMove(Transform* target, Vector3 to, float duration) {
    return Move(TweenProperty::Position, target, Value(to), duration);
}
Tween DOMoveX(Transform* target, float to, float duration) {
    return Move(TweenProperty::PositionX, target, Value(to), duration);
}
Tween DOMoveY(Transform* target, float to, float duration) {
    return Move(TweenProperty::PositionY, target, Value(to), duration);
}
Tween DOMoveZ(Transform* target, float to, float duration) {
    return Move(TweenProperty::PositionZ, target, Value(to), duration);
}
Tween DOLocalMove(Transform* target, Vector3 to, float duration) {
    return Move(TweenProperty::LocalPosition, target, Value(to), duration);
}
Tween DOLocalMoveX(Transform* target, float to, float duration) {
    return Move(TweenProperty::LocalPositionX, target, Value(to), duration);
}
Tween DOLocalMoveY(Transform* target, float to, float duration) {
    return Move(TweenProperty::LocalPositionY, target, Value(to), duration);
}
Tween DOLocalMoveZ(Transform* target, float to, float duration) {
    return Move(TweenProperty::LocalPositionZ, target, Value(to), duration);
}
Tween DOAnchorPos(RectTransform* target, Vector2 to, float duration) {
    // Value has no Vector2 overload, so the size is widened to a Vector3 first.
    return Manager().Start(TweenProperty::AnchoredPosition, target, Value(Vector3(to)), duration);
}

Tween DOScale(Transform* target, Vector3 to, float duration) {
    return Move(TweenProperty::LocalScale, target, Value(to), duration);
}
Tween DOScale(Transform* target, float to, float duration) {
    return Move(TweenProperty::LocalScale, target, Value(Vector3(to, to, to)), duration);
}
Tween DOLocalRotate(Transform* target, Vector3 eulerAngles, float duration) {
    return Move(TweenProperty::LocalEulerAngles, target, Value(eulerAngles), duration);
}

Tween DOSizeDelta(RectTransform* target, Vector2 to, float duration) {
    return Manager().Start(TweenProperty::SizeDelta, target, Value(Vector3(to)), duration);
}

Tween DOColor(ColorTarget* target, Color to, float duration) {
    return Manager().Start(TweenProperty::Color, target, Value(to), duration);
}
Tween DOFade(ColorTarget* target, float alpha, float duration) {
    return Manager().Start(TweenProperty::Alpha, target, Value(alpha), duration);
}

// The null getter becomes an empty std::function, which makes the manager start from the given
// from value.
Tween DOFloat(Object* owner, float from, float to, float duration, std::function<void(float)> setter) {
    return Manager().StartFloat(owner, nullptr, std::move(setter), from, to, duration);
}
Tween DOFloat(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float to,
              float duration) {
    // The 0.0f only fills the from parameter; with a getter the start value is read from it
    // instead.
    return Manager().StartFloat(owner, std::move(getter), std::move(setter), 0.0f, to, duration);
}

Tween DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    return Manager().StartShake(TweenProperty::ShakePosition, target, duration,
                                {strength, vibrato, randomness, snapping, fadeOut});
}
Tween DOShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    // Passing a Vector3 selects the overload above; a strength of 2 becomes (2, 2, 0), leaving z
    // still.
    return DOShakePosition(target, duration, Vector3(strength, strength, 0.0f), vibrato, randomness, snapping, fadeOut);
}
Tween DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Manager().StartShake(TweenProperty::ShakeRotation, target, duration,
                                {strength, vibrato, randomness, false, fadeOut});
}
Tween DOShakeRotation(Transform* target, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // A strength of 90 becomes (0, 0, 90), a turn about z alone.
    return DOShakeRotation(target, duration, Vector3(0.0f, 0.0f, strength), vibrato, randomness, fadeOut);
}

// Going through Current creates the manager if no tween was made yet, in which case the count is
// 0.
int KillTweensOf(Object* target, bool complete) { return Manager().KillTweensOf(target, complete); }

}  // namespace Engine
