#pragma once

namespace Engine {

// The frame's clock values, as the runtime sets them at the start of each frame.
// Inside FixedUpdate, deltaTime() is the fixed step.
class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void set_timeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Scaled seconds since start, summed per frame.
    static double time() { return time_; }
    // Unscaled seconds since start, summed per frame (what real-time waits count).
    static double unscaledTime() { return unscaledTime_; }
    // Seconds on the clock since the runtime started.
    static double realtimeSinceStartup() { return realtime_; }
    static int frameCount() { return frameCount_; }
    // Longest frame the simulation accepts; a longer pause counts as this much.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Runtime;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace Engine
