#pragma once

#include <chrono>

namespace Engine {

// Source of frame times. The game uses the real clock; tests use a stepped clock
// whose frames last exactly one step and which never sleeps.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made.
    virtual double Now() const = 0;
    // Waits until the next frame is due (frameInterval seconds after the previous one,
    // 0 for no limit) and returns its time.
    virtual double NextFrame(double frameInterval) = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double Now() const override;
    double NextFrame(double frameInterval) override;

private:
    std::chrono::steady_clock::time_point start_;
    double lastFrame_ = 0.0;
};

class SteppedClock final : public Clock {
public:
    explicit SteppedClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() const override { return now_; }
    double NextFrame(double) override { return now_ += step_; }
    // Lets a test make one frame longer, as a hitch would.
    void Skip(double seconds) { now_ += seconds; }
    double step() const { return step_; }

private:
    double step_;
    double now_ = 0.0;
};

}  // namespace Engine
