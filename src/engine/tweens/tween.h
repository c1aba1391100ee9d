#pragma once

#include <cstdint>
#include <functional>

#include "engine/tweens/easing.h"

namespace Engine {

enum class LoopType : std::uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back from the end value to the start value
};

// Handle to a running tween: a small value (slot index and generation) that is cheap to
// copy and store. Once the tween has ended, or its slot has been reused by another tween,
// every call on the handle does nothing and IsActive() is false. Setters return the handle
// so that calls chain: DOScale(t, 1.25f, 0.05f).SetEase(Ease::OutBack).OnComplete(...).
// Setters are meant to be called right after the tween is created.
class Tween {
public:
    Tween() = default;

    // Default: Ease::OutQuad for property tweens, Ease::Linear for shakes (whose ease
    // bends the overall time and so the shakes per second).
    Tween SetEase(Ease ease) const;
    // Waits this many seconds (on the tween's own time) before starting over; the start
    // values are read again when the wait is over.
    Tween SetDelay(float seconds) const;
    // True: runs on unscaled time, so it moves while the time scale is 0.
    Tween SetUpdate(bool unscaledTime) const;
    // Plays loops times (-1: forever, so it never completes on its own).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Called once, when the tween reaches its end or is killed with complete; never when it
    // is killed without completing or its target is destroyed. Replaces an earlier callback.
    Tween OnComplete(std::function<void()> callback) const;

    // Stops the tween where it is, or with complete jumps to the end values and calls
    // OnComplete. Safe from any callback, including the tween's own.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    // True while the tween runs (including its delay).
    bool IsActive() const;

    friend bool operator==(Tween, Tween) = default;

private:
    friend class TweenManager;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: an empty handle; live slots never use it
};

}  // namespace Engine
