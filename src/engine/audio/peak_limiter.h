#pragma once

#include <array>
#include <cstddef>

namespace Engine {

// Keeps the master output within ±kCeiling without clipping: blows layered at full volume
// add up past 1, and a hard clamp there would crackle. It looks kLookAheadFrames ahead, so
// the gain starts sinking before a peak arrives and has reached what the peak needs when
// it is played (a linear fade over the look-ahead, never a step); after the peak has left
// the look-ahead window the gain returns towards 1 with the time constant kReleaseSeconds.
// Both channels share one gain, so the stereo image stays put.
//
// Anything already within the ceiling comes out exactly as it went in, only
// kLookAheadFrames later: the gain is exactly 1 until a sample beyond the ceiling is in
// sight. The per-buffer path neither allocates nor locks: one limiter belongs to one
// thread (the device's).
class PeakLimiter {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // About -0.18 dBFS: a little room for the resampling SDL may do for the hardware,
    // whose interpolation can overshoot the samples it is given.
    static constexpr float kCeiling = 0.98f;
    // 2 ms: the attack and the delay the limiter adds to the output.
    static constexpr int kLookAheadFrames = 96;
    static constexpr double kReleaseSeconds = 0.1;

    PeakLimiter();

    // Limits frames × kChannels interleaved samples in place; the output is the input
    // kLookAheadFrames frames late (the first call starts with that much silence).
    // Samples that are not finite count as silence.
    void Process(float* interleaved, int frames);
    // Forgets the delayed samples and the gain: silence at gain 1, as new.
    void Reset();

    // The gain applied to the frame last written, 0 to 1.
    float gain() const { return lastGain_; }

private:
    // The look-ahead window: the frame being played and the kLookAheadFrames after it.
    static constexpr int kWindow = kLookAheadFrames + 1;

    float HeldTarget() const;

    // One ring position per frame of the window, shared by the three rings.
    std::array<float, static_cast<std::size_t>(kWindow) * kChannels> delayed_{};
    std::array<float, kWindow> targets_{};  // the gain each frame needs on its own
    std::array<double, kWindow> envelope_{};
    int position_ = 0;
    int framesWithinCeiling_ = kWindow;  // in a row, newest last
    double envelopeNow_ = 1.0;
    double envelopeSum_ = kWindow;  // of envelope_: the gain is its mean
    float lastGain_ = 1.0f;
    double releaseStep_;
};

}  // namespace Engine
