#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/math.h"
#include "base/object.h"
#include "engine/tweens/easing.h"
#include "engine/tweens/tween.h"

namespace Engine {

class ColorTarget;
class RectTransform;
class Transform;

// What a tween drives. Single axes leave the other axes free for other tweens or code.
enum class TweenProperty : std::uint8_t {
    Position,  // world position of a Transform
    LocalPosition,
    PositionX,
    PositionY,
    PositionZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScale,
    LocalEulerAngles,  // Euler angles interpolated as numbers: 0 to 270 turns the long way
    AnchoredPosition,  // of a RectTransform
    SizeDelta,         // of a RectTransform
    Color,             // of a ColorTarget
    Alpha,             // of a ColorTarget, leaving its red, green and blue alone
    Float,             // any value, through a setter
    ShakePosition,     // local position of a Transform
    ShakeRotation,     // local Euler angles of a Transform
};

// Up to four floats: a float, a Vector2, a Vector3 or a Color (r, g, b, a).
struct TweenValue {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct ShakeSettings {
    Vector3 strength;          // largest offset per axis (units, or degrees for rotation)
    int vibrato = 10;          // shakes per second
    float randomness = 90.0f;  // degrees, 0..180: how far each shake turns away from straight back
    bool snapping = false;     // offsets rounded to whole units
    bool fadeOut = true;       // the shakes shrink towards the end
};

// Runs every tween once per frame, after routines (Runtime::Frame calls Update).
//
// Tweens live in a pool of slots in chunks that never move, so callbacks may start and
// kill tweens at any time, and a warm pool starts tweens without allocating (callback
// captures aside). A tween made during frame N (in an Update, a routine or a tween's own
// callback) first advances in frame N + 1, as a routine's wait does; one made between frames
// first advances in the next frame. It reads its start values when it is made (or again when
// its delay ends) and reaches its end values exactly, in the frame in which its time is used
// up. A tween whose target is destroyed ends silently at the next Update. Game code uses the
// functions of tweens.h; these are their building blocks.
class TweenManager {
public:
    // The running runtime's manager, made and hooked into its tween phase on first use
    // (it goes with the runtime's hooks). Needs a running Runtime.
    static TweenManager& Current();
    // The same without making one: null when no runtime runs or no tween was made in it.
    static TweenManager* IfAny();

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Position .. LocalEulerAngles.
    Tween Start(TweenProperty property, Transform* target, TweenValue to, float duration);
    // AnchoredPosition, SizeDelta.
    Tween Start(TweenProperty property, RectTransform* target, TweenValue to, float duration);
    // Color, Alpha. The target must also be an Object (a component).
    Tween Start(TweenProperty property, ColorTarget* target, TweenValue to, float duration);
    // A float through setter. With a getter the start value is read from it (at creation and
    // after a delay); without, from is used. owner may be null: the tween then has no target.
    Tween StartFloat(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float from,
                     float to, float duration);
    // ShakePosition, ShakeRotation: ends exactly on the value it started from.
    Tween StartShake(TweenProperty property, Transform* target, float duration, const ShakeSettings& settings);

    // Ends every running tween whose target is target; with complete, each jumps to its end
    // values and calls its OnComplete. Returns how many were ended.
    int KillTweensOf(const Object* target, bool complete = false);

    void Update(float deltaTime, float unscaledDeltaTime);

    // Tweens running or waiting on their delay.
    int activeCount() const { return liveCount_; }

private:
    friend class Tween;

    enum Flag : std::uint8_t {
        kLive = 1 << 0,
        kUnscaled = 1 << 1,
        kStarted = 1 << 2,   // its delay is over
        kOwned = 1 << 3,     // ends when its owner is destroyed
        kBackward = 1 << 4,  // a Yoyo loop running back
        kHolding = 1 << 5,   // still holds its callbacks and owner; released at the next Update
    };

    // Read every frame; kept to two cache lines.
    struct Hot {
        std::uint32_t generation = 1;
        TweenProperty property = TweenProperty::Float;
        Ease ease = Ease::OutQuad;
        std::uint8_t flags = 0;
        LoopType loopType = LoopType::Restart;
        int bornFrame = 0;
        float duration = 0.0f;
        float inverseDuration = 0.0f;
        float delayLeft = 0.0f;
        double elapsed = 0.0;  // within the current loop
        Ref<Object> owner;
        void* subject = nullptr;  // Transform*, RectTransform* or ColorTarget*, by property
        TweenValue from;
        TweenValue to;
        std::function<void(float)> setter;
    };
    struct Shake {
        Vector3 strength;
        Vector3 previous;  // offset at the start of the current segment
        Vector3 next;      // offset at its end
        float randomness = 0.0f;
        float angle = 0.0f;   // direction of the x/y part, degrees
        float zAngle = 0.0f;  // phase of the z part, degrees
        int segments = 2;     // a segment per shake; the last returns to the start
        int segment = 0;
        std::uint32_t random = 1;
        bool snapping = false;
        bool fadeOut = true;
        bool turn = false;    // every offset but the first turns back from the one before
        bool planar = false;  // x and y share one direction
    };
    // Read when a tween starts, loops or ends.
    struct Cold {
        std::function<float()> getter;
        std::function<void()> onComplete;
        int loops = 1;
        int loop = 0;
        Shake shake;
    };

    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    Hot& hot(std::uint32_t index) { return hotChunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    Cold& cold(std::uint32_t index) { return coldChunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    // The live slot a handle names, or null.
    Hot* Find(Tween handle);
    bool Matches(std::uint32_t index, std::uint32_t generation) { return hot(index).generation == generation; }

    std::uint32_t Allocate(TweenProperty property, Object* owner, void* subject, float duration);
    Tween Handle(std::uint32_t index) { return {index, hot(index).generation}; }
    void CaptureStart(std::uint32_t index);
    static float Progress(const Hot& h);
    void AdvanceEdge(std::uint32_t index, double step);
    void Apply(std::uint32_t index, float eased);
    void Write(std::uint32_t index, const TweenValue& value);
    void WriteEnd(std::uint32_t index);
    void Finish(std::uint32_t index, bool complete);
    void Kill(std::uint32_t index, bool complete);
    void MarkEnded(Hot& h);
    void ResetShake(std::uint32_t index);
    Vector3 ShakeOffset(std::uint32_t index, float progress);
    static Vector3 NextShakeTarget(Shake& s);
    void Recycle();

    static_assert(sizeof(Hot) <= 128, "keep a tween's per-frame data in two cache lines");

    std::vector<std::unique_ptr<Hot[]>> hotChunks_;
    std::vector<std::unique_ptr<Cold[]>> coldChunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> active_;  // slots in start order; ended ones leave at the next Update
    std::vector<std::uint32_t> free_;
    int liveCount_ = 0;
    int endedSinceRecycle_ = 0;
    bool updating_ = false;
};

}  // namespace Engine
