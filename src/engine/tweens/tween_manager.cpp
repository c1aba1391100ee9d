/*
 * Stores tweens in reusable slots and moves them once per frame from a runtime hook. Starting a
 * tween takes a slot with Allocate and reads the present value with CaptureStart. Update then
 * advances the time, and the eased progress goes through Apply to Write, which sets the property;
 * delays, loop turns and ends go through AdvanceEdge. Setters, getters and callbacks may start or
 * end tweens at almost any point, so ending one only marks its slot. Recycle empties and frees
 * marked slots after the pass.
 */
#include "engine/tweens/tween_manager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <random>

#include "base/log.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"
#include "engine/tweens/color_target.h"

namespace Engine {

namespace {

// The manager of the running runtime; cleared when the runtime drops the hook that owns it.
TweenManager* current = nullptr;
// Compared with the running runtime in Current(), so that a manager hooked into another runtime is
// not used again.
Runtime* currentOwner = nullptr;

}  // namespace

// Gives the manager of the running runtime and creates it on first use. The hook's lambda shares
// ownership of it, so the manager lives as long as the runtime keeps that hook, and current is
// just a plain pointer to it.
TweenManager& TweenManager::Current() {
    Runtime* runtime = Runtime::instance();
    assert(runtime != nullptr && "tweens need a running Runtime");
    if (current == nullptr || currentOwner != runtime) {
        struct Owned {
            TweenManager manager;
            ~Owned() {
                // By the time an old manager is destroyed a newer one may be installed, and its
                // pointers must stay.
                if (current == &manager) {
                    current = nullptr;
                    currentOwner = nullptr;
                }
            }
        };
        auto owned = std::make_shared<Owned>();
        current = &owned->manager;
        currentOwner = runtime;
        runtime->AddHook(FramePhase::Tweens,
                         [owned] { owned->manager.Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    }
    return *current;
}

// Never creates a manager, unlike Current(), so handles can be used while the runtime is being
// torn down.
TweenManager* TweenManager::IfAny() { return Runtime::instance() != nullptr ? current : nullptr; }

namespace {

// Slack when comparing summed frame times with a duration, far below one frame, so that
// 30 frames of 1/60 s end a 0.5 s tween whatever the rounding of the sum.
constexpr double kTimeEpsilon = 1e-6;

bool IsShake(TweenProperty p) { return p == TweenProperty::ShakePosition || p == TweenProperty::ShakeRotation; }

// The unused w is 0 here and in the target's value by default, so Apply can interpolate all four
// parts whatever the property is.
TweenValue FromVector(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
TweenValue FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }
Vector3 ToVector(const TweenValue& v) { return {v.x, v.y, v.z}; }

// The state must not be 0, because the shifts would then give 0 forever. The top 24 bits fit a
// float exactly, so the factor runs from 0 up to, but not including, 1.
float NextUniform(std::uint32_t& state, float a, float b) {
    std::uint32_t x = state;  // xorshift32: small, and deterministic per tween
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return a + (b - a) * (static_cast<float>(x >> 8) * (1.0f / 16777216.0f));
}

// Brings an angle into one turn: 725 becomes 5, and -30 becomes 330 because fmod keeps the sign.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// ---- starting ----------------------------------------------------------------------

std::uint32_t TweenManager::Allocate(TweenProperty property, Object* owner, void* subject, float duration) {
    // Prefers a freed slot over a new one. The generation is not touched here: MarkEnded has
    // already advanced it, so handles to the slot's previous tween no longer match.
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Chunks are added and never moved, so a Hot or Cold reference stays valid when a callback
        // starts more tweens.
        if (slotCount_ % kChunkSize == 0) {
            hotChunks_.push_back(std::make_unique<Hot[]>(kChunkSize));
            coldChunks_.push_back(std::make_unique<Cold[]>(kChunkSize));
        }
        index = slotCount_++;
    }
    Hot& h = hot(index);
    h.property = property;
    h.ease = IsShake(property) ? Ease::Linear : Ease::OutQuad;
    // kStarted is set because there is no delay yet. kHolding says the slot may still hold an
    // owner or functions for Recycle to release. kOwned tells a tween whose owner has gone from
    // one that never had an owner.
    h.flags = kLive | kStarted | kHolding | (owner != nullptr ? kOwned : 0);
    h.loopType = LoopType::Restart;
    // Update skips a tween in the frame it was started, so setters chained to the start call take
    // effect before its first step.
    h.bornFrame = Time::frameCount();
    h.duration = std::max(duration, 0.0f);
    h.inverseDuration = h.duration > 0.0f ? 1.0f / h.duration : 0.0f;
    h.delayLeft = 0.0f;
    h.elapsed = 0.0;
    h.owner = owner;
    h.subject = subject;
    h.from = {};
    h.to = {};
    Cold& c = cold(index);
    c.loops = 1;
    c.loop = 0;
    // Recycle keeps this order, so when two tweens drive the same property the one started later
    // writes last.
    active_.push_back(index);
    ++liveCount_;
    return index;
}

Tween TweenManager::Start(TweenProperty property, Transform* target, TweenValue to, float duration) {
    // Relies on the order of the enumerators: those of a Transform must come no later than
    // LocalEulerAngles.
    assert(property <= TweenProperty::LocalEulerAngles && "this property is not one of a Transform");
    if (target == nullptr) {
        Log::Error("A transform tween was started without a target");
        return {};
    }
    const std::uint32_t index = Allocate(property, target, target, duration);
    hot(index).to = to;
    CaptureStart(index);
    return Handle(index);
}

Tween TweenManager::Start(TweenProperty property, RectTransform* target, TweenValue to, float duration) {
    assert((property == TweenProperty::AnchoredPosition || property == TweenProperty::SizeDelta) &&
           "this property is not one of a RectTransform");
    if (target == nullptr) {
        Log::Error("A rectangle tween was started without a target");
        // An empty handle, on which chained setters do nothing, so callers need not test for it.
        return {};
    }
    const std::uint32_t index = Allocate(property, target, target, duration);
    hot(index).to = to;
    CaptureStart(index);
    return Handle(index);
}

Tween TweenManager::Start(TweenProperty property, ColorTarget* target, TweenValue to, float duration) {
    assert((property == TweenProperty::Color || property == TweenProperty::Alpha) &&
           "this property is not one of a ColorTarget");
    // A ColorTarget is not itself an Object, so this casts across to the component's other base.
    // It also gives null for a null target. The slot keeps both pointers: owner to notice
    // destruction, and target, which must be cast back from void* as a ColorTarget.
    auto* owner = dynamic_cast<Object*>(target);
    if (owner == nullptr) {
        Log::Error("A colour tween needs a target that is a component");
        return {};
    }
    const std::uint32_t index = Allocate(property, owner, target, duration);
    hot(index).to = to;
    CaptureStart(index);
    return Handle(index);
}

Tween TweenManager::StartFloat(Object* owner, std::function<float()> getter, std::function<void(float)> setter,
                               float from, float to, float duration) {
    if (!setter) {
        Log::Error("A float tween was started without a setter");
        return {};
    }
    const std::uint32_t index = Allocate(TweenProperty::Float, owner, nullptr, duration);
    Hot& h = hot(index);
    // Used as the start value only without a getter; with one, CaptureStart replaces it at once.
    h.from.x = from;
    h.to.x = to;
    h.setter = std::move(setter);
    cold(index).getter = std::move(getter);
    // Made before CaptureStart calls the getter. If the getter ends this tween the generation
    // advances, and a handle made afterwards would no longer stand for the tween that was started.
    const Tween handle = Handle(index);
    CaptureStart(index);
    return handle;
}

Tween TweenManager::StartShake(TweenProperty property, Transform* target, float duration,
                               const ShakeSettings& settings) {
    assert(IsShake(property) && "not a shake");
    if (target == nullptr) {
        Log::Error("A shake was started without a target");
        return {};
    }
    const std::uint32_t index = Allocate(property, target, target, duration);
    Shake& s = cold(index).shake;
    s.strength = settings.strength;
    s.randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    s.snapping = settings.snapping;
    s.fadeOut = settings.fadeOut;
    // vibrato counts shakes per second: 10 over 0.5 s gives 5 segments. The minimum is 2 because
    // the last point is the start again, so a single segment would not move at all.
    const long shakes = std::lround(static_cast<float>(std::max(settings.vibrato, 0)) * hot(index).duration);
    s.segments = static_cast<int>(std::clamp(shakes, 2L, 100000L));
    // Seeded from a source of the shakes' own: a shake is decoration and must not move the
    // game's draws, and a run still shakes the same every time.
    static std::mt19937 shakeSeeds{0x5ba4e5u};
    // The lowest bit is set because NextUniform cannot leave a state of 0.
    s.random = static_cast<std::uint32_t>(shakeSeeds()) | 1u;
    // Both x and y: any direction in the plane. One axis: it starts at full strength either way.
    s.planar = s.strength.x != 0.0f && s.strength.y != 0.0f;
    s.angle =
        s.planar ? NextUniform(s.random, 0.0f, 360.0f) : (NextUniform(s.random, 0.0f, 1.0f) < 0.5f ? 0.0f : 180.0f);
    s.zAngle = NextUniform(s.random, 0.0f, 1.0f) < 0.5f ? 0.0f : 180.0f;
    // The first offset uses the angles just drawn; later ones turn away from the previous
    // direction.
    s.turn = false;
    CaptureStart(index);
    return Handle(index);
}

// Reads the property's present value into from, both at the start and again when a delay ends.
// Properties with a single number keep it in from.x whichever axis they drive, and Write takes it
// from x in the same way.
void TweenManager::CaptureStart(std::uint32_t index) {
    Hot& h = hot(index);
    switch (h.property) {
        case TweenProperty::Position:
            h.from = FromVector(static_cast<Transform*>(h.subject)->position());
            break;
        case TweenProperty::LocalPosition:
            h.from = FromVector(static_cast<Transform*>(h.subject)->localPosition());
            break;
        case TweenProperty::PositionX:
            h.from.x = static_cast<Transform*>(h.subject)->position().x;
            break;
        case TweenProperty::PositionY:
            h.from.x = static_cast<Transform*>(h.subject)->position().y;
            break;
        case TweenProperty::PositionZ:
            h.from.x = static_cast<Transform*>(h.subject)->position().z;
            break;
        case TweenProperty::LocalPositionX:
            h.from.x = static_cast<Transform*>(h.subject)->localPosition().x;
            break;
        case TweenProperty::LocalPositionY:
            h.from.x = static_cast<Transform*>(h.subject)->localPosition().y;
            break;
        case TweenProperty::LocalPositionZ:
            h.from.x = static_cast<Transform*>(h.subject)->localPosition().z;
            break;
        case TweenProperty::LocalScale:
            h.from = FromVector(static_cast<Transform*>(h.subject)->localScale());
            break;
        case TweenProperty::LocalEulerAngles:
            // Angles are interpolated as plain numbers, so going from 350 to 10 turns back through
            // 180 instead of forward by 20.
            h.from = FromVector(static_cast<Transform*>(h.subject)->localEulerAngles());
            break;
        case TweenProperty::AnchoredPosition:
            h.from = FromVector(static_cast<RectTransform*>(h.subject)->anchoredPosition());
            break;
        case TweenProperty::SizeDelta:
            h.from = FromVector(static_cast<RectTransform*>(h.subject)->sizeDelta());
            break;
        case TweenProperty::Color:
            h.from = FromColor(static_cast<ColorTarget*>(h.subject)->GetTweenColor());
            break;
        case TweenProperty::Alpha:
            h.from.x = static_cast<ColorTarget*>(h.subject)->GetTweenColor().a;
            break;
        case TweenProperty::Float:
            if (const auto& getter = cold(index).getter) h.from.x = getter();
            break;
        case TweenProperty::ShakePosition:
            h.from = FromVector(static_cast<Transform*>(h.subject)->localPosition());
            ResetShake(index);
            break;
        case TweenProperty::ShakeRotation:
            h.from = FromVector(static_cast<Transform*>(h.subject)->localEulerAngles());
            ResetShake(index);
            break;
    }
}

// ---- handles -----------------------------------------------------------------------

TweenManager::Hot* TweenManager::Find(Tween handle) {
    // Index 0 is a real slot, so an empty handle is known by its generation. The range test must
    // come before hot() is called with the index.
    if (handle.generation_ == 0 || handle.index_ >= slotCount_) return nullptr;
    Hot& h = hot(handle.index_);
    return (h.generation == handle.generation_ && (h.flags & kLive) != 0) ? &h : nullptr;
}

// Ends a tween for its handles at once by advancing the generation, skipping 0, which marks an
// empty handle. The functions stay in the slot because one of them may be running right now;
// Recycle releases them. Call it once per tween, as it also lowers liveCount_.
void TweenManager::MarkEnded(Hot& h) {
    h.flags = static_cast<std::uint8_t>(h.flags & ~kLive);
    if (++h.generation == 0) h.generation = 1;
    --liveCount_;
    ++endedSinceRecycle_;
}

// ---- running -----------------------------------------------------------------------

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    assert(!updating_ && "TweenManager::Update is not reentrant");
    updating_ = true;
    const int frame = Time::frameCount();
    // Tweens started by callbacks during this pass are appended and wait for the next frame.
    const std::size_t count = active_.size();
    constexpr std::size_t kAhead = 8;
    // Goes by index, not by iterator, because a callback that starts a tween appends to active_
    // and may move its storage.
    for (std::size_t i = 0; i < count; ++i) {
        // Owners' liveness flags lie all over the heap: fetch them a few tweens early.
        if (i + kAhead < count) __builtin_prefetch(hot(active_[i + kAhead]).owner.identity());
        const std::uint32_t index = active_[i];
        Hot& h = hot(index);
        // An earlier callback in this pass may have ended the tween. Its slot cannot have been
        // reused yet, since slots are freed after the loop.
        if ((h.flags & kLive) == 0 || h.bornFrame == frame) continue;
        const double step = (h.flags & kUnscaled) != 0 ? unscaledDeltaTime : deltaTime;
        if ((h.flags & kOwned) != 0 && !h.owner) {
            MarkEnded(h);
            continue;
        }
        // A 0.5 s tween at 1/60 s per frame takes the short path below 29 times; on the 30th step
        // the sum reaches the duration and AdvanceEdge finishes it.
        if ((h.flags & kStarted) == 0 || h.elapsed + step + kTimeEpsilon >= h.duration) {
            AdvanceEdge(index, step);  // a delay, a loop turning over, or the end
            continue;
        }
        h.elapsed += step;
        const float eased = Evaluate(h.ease, Progress(h));
        if (h.property == TweenProperty::Float) {
            h.setter(h.from.x + (h.to.x - h.from.x) * eased);  // the common case, without the general path
        } else {
            Apply(index, eased);
        }
    }
    // Must wait until the loop is over, because it closes the gaps in active_ and frees slots for
    // reuse.
    if (endedSinceRecycle_ > 0) Recycle();
    updating_ = false;
}

// A backward loop mirrors the progress before easing, so it retraces the forward curve. A quarter
// of the way back gives 0.75, which OutQuad turns into 0.9375.
float TweenManager::Progress(const Hot& h) {
    const float progress = static_cast<float>(h.elapsed) * h.inverseDuration;
    return (h.flags & kBackward) != 0 ? 1.0f - progress : progress;
}

// Handles the steps that Update does not take itself. It may return with the delay still running,
// finish the tween, or turn to another loop and write the value for the time left over.
void TweenManager::AdvanceEdge(std::uint32_t index, double step) {
    Hot& h = hot(index);
    if ((h.flags & kStarted) == 0) {
        h.delayLeft -= static_cast<float>(step);
        if (h.delayLeft > kTimeEpsilon) return;
        // Time beyond the delay counts towards the tween: with 0.05 s left and a step of 0.0625 s,
        // it starts 0.0125 s in.
        step = std::max(-static_cast<double>(h.delayLeft), 0.0);
        h.delayLeft = 0.0f;
        h.flags |= kStarted;
        const std::uint32_t generation = h.generation;
        CaptureStart(index);  // a getter may end the tween
        if (!Matches(index, generation)) return;
    }
    h.elapsed += step;
    if (h.elapsed + kTimeEpsilon >= h.duration) {
        Cold& c = cold(index);
        // With loops = 3 this is true in loops 0 and 1 and false in loop 2; a negative count makes
        // it true forever.
        const auto loopsLeft = [&c] { return c.loops < 0 || c.loop + 1 < c.loops; };
        if (!loopsLeft()) {
            Finish(index, true);
            return;
        }
        // Subtracting a duration of 0 would never lower elapsed, and the loop below would not end
        // for an endless tween. Such tweens play one loop per frame instead.
        if (h.duration <= kTimeEpsilon) {
            h.elapsed = 0.0;
            ++c.loop;
        } else {
            // A long step may cover several loops and the remainder is kept: 0.25 s with a
            // duration of 0.1 s leaves elapsed at 0.05 in loop 2. The max guards against a
            // slightly negative rest, as the slack lets a loop end a little early.
            while (h.elapsed + kTimeEpsilon >= h.duration && loopsLeft()) {
                h.elapsed = std::max(h.elapsed - h.duration, 0.0);
                ++c.loop;
            }
            // The loops ran out before the time did. With loops = 2 in the example above, 0.15 s
            // is left in the last loop, so the tween is over.
            if (h.elapsed + kTimeEpsilon >= h.duration) {
                Finish(index, true);
                return;
            }
        }
        // Odd loops of a Yoyo run backward. Shakes are left out, as they already start and end at
        // rest.
        const bool backward = h.loopType == LoopType::Yoyo && (c.loop & 1) != 0 && !IsShake(h.property);
        h.flags = static_cast<std::uint8_t>(backward ? (h.flags | kBackward) : (h.flags & ~kBackward));
        if (IsShake(h.property)) ResetShake(index);
    }
    // With a duration of 0 there is no progress to measure, so the curve's end is used.
    Apply(index, Evaluate(h.ease, h.duration > 0.0f ? Progress(h) : 1.0f));
}

void TweenManager::Apply(std::uint32_t index, float eased) {
    Hot& h = hot(index);
    TweenValue v;
    if (IsShake(h.property)) {
        // Back and Elastic leave 0..1. Other properties follow them past their end values, but a
        // shake turns progress into a segment number and needs it in range.
        const Vector3 offset = ShakeOffset(index, std::clamp(eased, 0.0f, 1.0f));
        v = FromVector(ToVector(h.from) + offset);
    } else {
        v.x = h.from.x + (h.to.x - h.from.x) * eased;
        v.y = h.from.y + (h.to.y - h.from.y) * eased;
        v.z = h.from.z + (h.to.z - h.from.z) * eased;
        v.w = h.from.w + (h.to.w - h.from.w) * eased;
    }
    Write(index, v);
}

void TweenManager::Write(std::uint32_t index, const TweenValue& v) {
    Hot& h = hot(index);
    // Used in the Transform cases alone; the others cast subject to the type it was stored as.
    auto* transform = static_cast<Transform*>(h.subject);
    // Changes one axis in a copy of the vector as it is now, so separate tweens on x and y can run
    // together without undoing each other.
    const auto setAxis = [](Vector3 p, int axis, float value) {
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
        return p;
    };
    switch (h.property) {
        case TweenProperty::Float:
            h.setter(v.x);
            break;
        case TweenProperty::Position:
            transform->set_position(ToVector(v));
            break;
        case TweenProperty::LocalPosition:
        case TweenProperty::ShakePosition:
            transform->set_localPosition(ToVector(v));
            break;
        case TweenProperty::PositionX:
            transform->set_position(setAxis(transform->position(), 0, v.x));
            break;
        case TweenProperty::PositionY:
            transform->set_position(setAxis(transform->position(), 1, v.x));
            break;
        case TweenProperty::PositionZ:
            transform->set_position(setAxis(transform->position(), 2, v.x));
            break;
        case TweenProperty::LocalPositionX:
            transform->set_localPosition(setAxis(transform->localPosition(), 0, v.x));
            break;
        case TweenProperty::LocalPositionY:
            transform->set_localPosition(setAxis(transform->localPosition(), 1, v.x));
            break;
        case TweenProperty::LocalPositionZ:
            transform->set_localPosition(setAxis(transform->localPosition(), 2, v.x));
            break;
        case TweenProperty::LocalScale:
            transform->set_localScale(ToVector(v));
            break;
        case TweenProperty::LocalEulerAngles:
        case TweenProperty::ShakeRotation:
            transform->set_localEulerAngles(ToVector(v));
            break;
        case TweenProperty::AnchoredPosition:
            static_cast<RectTransform*>(h.subject)->set_anchoredPosition({v.x, v.y});
            break;
        case TweenProperty::SizeDelta:
            static_cast<RectTransform*>(h.subject)->set_sizeDelta({v.x, v.y});
            break;
        case TweenProperty::Color:
            static_cast<ColorTarget*>(h.subject)->SetTweenColor({v.x, v.y, v.z, v.w});
            break;
        case TweenProperty::Alpha: {
            auto* target = static_cast<ColorTarget*>(h.subject);
            // Read afresh at each write, so that changes made to red, green and blue meanwhile are
            // kept.
            Color c = target->GetTweenColor();
            c.a = v.x;
            target->SetTweenColor(c);
            break;
        }
    }
}

// Writes the stored end value itself, not an eased one, so the result is exact and also right when
// a tween is completed halfway.
void TweenManager::WriteEnd(std::uint32_t index) {
    Hot& h = hot(index);
    if (IsShake(h.property)) {
        // A shake ends where it began, and its to value is never used.
        Write(index, h.from);
        return;
    }
    // The end of the last loop, or of the current one when looping forever.
    const Cold& c = cold(index);
    bool atStart = false;
    // Two Yoyo loops end back at the start, since (2 - 1) & 1 is 1; three end at the end value.
    if (h.loopType == LoopType::Yoyo) atStart = c.loops < 0 ? (h.flags & kBackward) != 0 : ((c.loops - 1) & 1) != 0;
    Write(index, atStart ? h.from : h.to);
}

void TweenManager::Finish(std::uint32_t index, bool complete) {
    Hot& h = hot(index);
    if ((h.flags & kLive) == 0) return;
    const bool targetGone = (h.flags & kOwned) != 0 && !h.owner;
    // Ended first, so that a setter or callback that kills or completes it again does nothing.
    MarkEnded(h);
    if (!complete || targetGone) return;  // a destroyed target: nothing to write, nobody to tell
    // Moved out of the slot before any setter runs, and held in a local so that it stays alive
    // during its own call.
    std::function<void()> callback = std::move(cold(index).onComplete);
    cold(index).onComplete = nullptr;
    // Comes before the callback, which therefore sees the property at its end value.
    WriteEnd(index);
    if (callback) callback();
}

// Works in two passes: the first empties ended slots and may run outside code through destructors,
// the second closes the gaps and frees the slots without running any.
void TweenManager::Recycle() {
    // Reset first, so tweens ended by those destructors are counted for the next Update.
    endedSinceRecycle_ = 0;
    // Drop what ended tweens hold. Destroying captures may run code that starts or ends
    // tweens: new ones are appended, and any that end now are released at the next Update.
    for (std::size_t i = 0; i < active_.size(); ++i) {  // NOLINT(modernize-loop-convert): it may grow meanwhile
        Hot& h = hot(active_[i]);
        // Picks slots that have ended but were not emptied yet.
        if ((h.flags & (kLive | kHolding)) != kHolding) continue;
        h.flags = static_cast<std::uint8_t>(h.flags & ~kHolding);
        Cold& c = cold(active_[i]);
        // These locals are destroyed at the end of the iteration, when the slot is already empty,
        // so code run by their captures finds nothing half released.
        auto setter = std::move(h.setter);
        auto getter = std::move(c.getter);
        auto onComplete = std::move(c.onComplete);
        // A moved-from std::function may still hold something, so each one is cleared explicitly.
        h.setter = nullptr;
        c.getter = nullptr;
        c.onComplete = nullptr;
        h.owner.reset();
    }
    std::size_t kept = 0;
    for (const std::uint32_t index : active_) {
        // A tween that ended during the first pass still has kHolding and stays listed until a
        // later Recycle. The order of the kept entries does not change.
        if ((hot(index).flags & (kLive | kHolding)) != 0) {
            active_[kept++] = index;
        } else {
            free_.push_back(index);
        }
    }
    active_.resize(kept);
}

// ---- killing -----------------------------------------------------------------------

void TweenManager::Kill(std::uint32_t index, bool complete) {
    if (complete) {
        Finish(index, true);
    } else if ((hot(index).flags & kLive) != 0) {
        MarkEnded(hot(index));
    }
}

// Ends the tweens whose owner is target and returns how many. For a colour tween the owner is the
// component, not its transform. It leaves active_ in place, so callbacks may call it during
// Update.
int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (target == nullptr) return 0;
    int ended = 0;
    // Only the tweens running now: ones that callbacks start meanwhile are left alone.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        const Hot& h = hot(index);
        // Tested afresh for each tween, since a callback run by an earlier Kill may have ended
        // this one too.
        if ((h.flags & kLive) == 0 || h.owner.get() != target) continue;
        ++ended;
        Kill(index, complete);
    }
    return ended;
}

// ---- shakes ------------------------------------------------------------------------
//
// A shake visits segments + 1 points at even times: it leaves its start, jumps to a new
// offset at each point and returns to the start at the last. Each new offset points back
// the way it came, turned by up to randomness degrees; with fade-out the offsets shrink
// linearly to nothing. With strength in both x and y the direction turns in that plane;
// a lone x or y, and z, follow the cosine of a phase that turns the same way.

void TweenManager::ResetShake(std::uint32_t index) {
    // Starts a run at zero offset. The angles and the turn flag are kept, so the next loop of a
    // shake goes on in new directions and does not repeat the last.
    Shake& s = cold(index).shake;
    s.segment = 0;
    s.previous = Vector3::Zero();
    s.next = NextShakeTarget(s);
}

Vector3 TweenManager::NextShakeTarget(Shake& s) {
    // The last segment heads for zero offset, which brings the target back to its start. With 5
    // segments, numbers 0 to 3 get an offset and number 4 returns.
    if (s.segment >= s.segments - 1) return Vector3::Zero();
    if (s.turn) {
        // With randomness 90, an angle of 30 turns to somewhere between 120 and 300; with 0 it
        // flips by exactly 180.
        s.angle = WrapDegrees(s.angle + 180.0f + NextUniform(s.random, -s.randomness, s.randomness));
        s.zAngle = WrapDegrees(s.zAngle + 180.0f + NextUniform(s.random, -s.randomness, s.randomness));
    }
    s.turn = true;
    // With 5 segments the offsets are scaled by 1, 0.75, 0.5 and 0.25.
    const float fade =
        s.fadeOut ? static_cast<float>(s.segments - 1 - s.segment) / static_cast<float>(s.segments - 1) : 1.0f;
    const float a = s.angle * kDegToRad;
    const float z = s.zAngle * kDegToRad;
    // A lone y starts at angle 0 or 180, where the sine is about 0 and nothing would move; the
    // cosine gives full strength.
    const float y = s.planar ? std::sin(a) : std::cos(a);
    return {s.strength.x * std::cos(a) * fade, s.strength.y * y * fade, s.strength.z * std::cos(z) * fade};
}

// Finds the segment for this progress and interpolates between its two points. With 5 segments,
// progress 0.5 is position 2.5: halfway through segment 2.
Vector3 TweenManager::ShakeOffset(std::uint32_t index, float progress) {
    Shake& s = cold(index).shake;
    const float position = progress * static_cast<float>(s.segments);
    // Progress 1 gives position 5, one past the last segment, so it is held at segment 4 with
    // within at 1.
    const int segment = std::min(static_cast<int>(position), s.segments - 1);
    // Segments jumped over by a long frame still draw their points, so the path of a shake does
    // not depend on the frame rate.
    while (s.segment < segment) {
        ++s.segment;
        s.previous = s.next;
        s.next = NextShakeTarget(s);
    }
    const float within = std::clamp(position - static_cast<float>(segment), 0.0f, 1.0f);
    Vector3 offset = s.previous + (s.next - s.previous) * within;
    // Rounds the offset, not the final position, so a start that is not a whole number keeps its
    // fraction.
    if (s.snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    return offset;
}

}  // namespace Engine
