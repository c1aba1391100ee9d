#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Finite(float s) { return std::isfinite(s) ? s : 0.0f; }

// Closer than this to where it is going, the release envelope is there: otherwise it
// would creep towards 1 for ever and a quiet sound would never come out bit for bit.
constexpr double kSettled = 1e-6;

}  // namespace

PeakLimiter::PeakLimiter() : releaseStep_(1.0 - std::exp(-1.0 / (kReleaseSeconds * kSampleRate))) { Reset(); }

void PeakLimiter::Reset() {
    delayed_.fill(0.0f);
    targets_.fill(1.0f);
    envelope_.fill(1.0);
    position_ = 0;
    framesWithinCeiling_ = kWindow;
    envelopeNow_ = 1.0;
    envelopeSum_ = kWindow;
    lastGain_ = 1.0f;
}

float PeakLimiter::HeldTarget() const {
    // The common case, nothing loud in the window, needs no search.
    if (framesWithinCeiling_ >= kWindow) return 1.0f;
    return *std::min_element(targets_.begin(), targets_.end());
}

void PeakLimiter::Process(float* interleaved, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + static_cast<std::ptrdiff_t>(i) * kChannels;
        const float left = Finite(frame[0]);
        const float right = Finite(frame[1]);

        // The slot of the frame that just left the window takes the new one; the oldest
        // frame still in the window, the one played now, sits in the slot after it.
        position_ = position_ + 1 == kWindow ? 0 : position_ + 1;
        const auto slot = static_cast<std::size_t>(position_);
        const auto played = static_cast<std::size_t>(position_ + 1 == kWindow ? 0 : position_ + 1);
        delayed_[slot * kChannels] = left;
        delayed_[slot * kChannels + 1] = right;

        const float peak = std::max(std::fabs(left), std::fabs(right));
        const float target = peak > kCeiling ? kCeiling / peak : 1.0f;
        targets_[slot] = target;
        framesWithinCeiling_ = target < 1.0f ? 0 : std::min(framesWithinCeiling_ + 1, kWindow);

        // The envelope never rises above the lowest need in the window (it drops at once,
        // rises slowly), and the gain is its mean over the window: so the played frame,
        // whose need is in every one of those values, gets no more gain than it needs,
        // and the gain slides linearly into each drop.
        const double held = HeldTarget();
        if (held <= envelopeNow_) {
            envelopeNow_ = held;
        } else {
            envelopeNow_ += (held - envelopeNow_) * releaseStep_;
            if (held - envelopeNow_ < kSettled) envelopeNow_ = held;
        }
        envelopeSum_ += envelopeNow_ - envelope_[slot];
        envelope_[slot] = envelopeNow_;
        if (slot == 0) {
            // Once a window, the running sum starts over exactly, so rounding cannot
            // build up and a window of ones sums to exactly kWindow.
            envelopeSum_ = 0.0;
            for (double e : envelope_) envelopeSum_ += e;
        }
        const float gain = static_cast<float>(std::min(envelopeSum_ / kWindow, 1.0));
        lastGain_ = gain;

        // The clamp only trims rounding: the gain already brings the frame within.
        frame[0] = std::clamp(delayed_[played * kChannels] * gain, -kCeiling, kCeiling);
        frame[1] = std::clamp(delayed_[played * kChannels + 1] * gain, -kCeiling, kCeiling);
    }
}

}  // namespace Engine
