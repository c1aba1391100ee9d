#pragma once

#include <functional>

#include "base/math.h"
#include "engine/tweens/color_target.h"
#include "engine/tweens/easing.h"
#include "engine/tweens/tween.h"

// The tweening facility. Each function starts a tween on the runtime's TweenManager and
// returns its handle; chain SetEase, SetDelay, SetUpdate, SetLoops or OnComplete on it.
//
//   DOScale(panel, Vector3::One(), 0.3f).SetEase(Ease::OutBack);
//   DOLocalMove(coin, Vector3::Zero(), 1.0f).SetEase(Ease::InBack).OnComplete([this] { Land(); });
//   KillTweensOf(panel);  // stops them where they are
//
// A tween reads its start value when it is made, first moves on the next frame, and
// reaches its end value exactly when its time is used up. Its target is the object it
// drives (the transform, the colour component, the owner of a float); when the target is
// destroyed the tween ends without calling OnComplete. Durations are in seconds of scaled
// time unless SetUpdate(true). Property tweens ease with Ease::OutQuad unless told otherwise.
namespace Engine {

class Object;
class RectTransform;
class Transform;

Tween DOMove(Transform* target, Vector3 to, float duration);
Tween DOMoveX(Transform* target, float to, float duration);
Tween DOMoveY(Transform* target, float to, float duration);
Tween DOMoveZ(Transform* target, float to, float duration);
Tween DOLocalMove(Transform* target, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* target, float to, float duration);
Tween DOLocalMoveY(Transform* target, float to, float duration);
Tween DOLocalMoveZ(Transform* target, float to, float duration);
Tween DOAnchorPos(RectTransform* target, Vector2 to, float duration);

Tween DOScale(Transform* target, Vector3 to, float duration);
Tween DOScale(Transform* target, float to, float duration);
// Interpolates the Euler angles as numbers (no shortest path).
Tween DOLocalRotate(Transform* target, Vector3 eulerAngles, float duration);

// UI size (sizeDelta) of a rectangle.
Tween DOSizeDelta(RectTransform* target, Vector2 to, float duration);

// Colour of an image, text or sprite; DOFade changes its opacity only.
Tween DOColor(ColorTarget* target, Color to, float duration);
Tween DOFade(ColorTarget* target, float alpha, float duration);

// Any float, through setter. owner is the tween's target (it ends with it; may be null).
Tween DOFloat(Object* owner, float from, float to, float duration, std::function<void(float)> setter);
// The start value comes from getter, when the tween is made and again after a delay.
// For a camera: DOFloat(camera, [c] { return c->orthographicSize(); }, [c](float s) { ... }, 4.0f, 1.5f).
Tween DOFloat(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float to,
              float duration);

// Shakes the local position (units) or local Euler angles (degrees) around where they are,
// ending exactly there. vibrato is shakes per second; randomness (0..180 degrees) is how far
// each shake turns away from heading straight back; snapping rounds the offsets to whole
// units; fadeOut shrinks the shakes towards the end. Shakes draw their pattern from
// Engine::Random, so a seeded run repeats it. A float strength shakes what a flat scene
// shows: position in x and y, rotation about z; pass a Vector3 for other axes.
Tween DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform* target, float duration, float strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

// Ends every running tween whose target is target (a transform, a colour component, a
// float's owner); with complete each jumps to its end values and calls OnComplete.
// Returns how many ended.
int KillTweensOf(Object* target, bool complete = false);

}  // namespace Engine
