#include "engine/audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using namespace Engine;

namespace {

constexpr int kLate = PeakLimiter::kLookAheadFrames;
constexpr int kRate = PeakLimiter::kSampleRate;
constexpr float kCeiling = PeakLimiter::kCeiling;

// Interleaved stereo: left is the signal, right the signal times rightScale.
std::vector<float> Stereo(const std::vector<float>& mono, float rightScale = 1.0f) {
    std::vector<float> out;
    out.reserve(mono.size() * 2);
    for (float s : mono) {
        out.push_back(s);
        out.push_back(s * rightScale);
    }
    return out;
}

// The whole signal through a fresh limiter, in buffers of at most chunk frames.
std::vector<float> Limit(std::vector<float> samples, int chunk = 1024) {
    PeakLimiter limiter;
    const int frames = static_cast<int>(samples.size() / 2);
    for (int at = 0; at < frames; at += chunk)
        limiter.Process(samples.data() + std::size_t(at) * 2, std::min(chunk, frames - at));
    return samples;
}

float Left(const std::vector<float>& s, int frame) { return s[std::size_t(frame) * 2]; }
float Right(const std::vector<float>& s, int frame) { return s[std::size_t(frame) * 2 + 1]; }

// 0.5, then 2.0 (past the ceiling) from loudFrom to quietFrom, then 0.5 again.
std::vector<float> Step(int loudFrom, int quietFrom, int frames) {
    std::vector<float> mono(static_cast<std::size_t>(frames), 0.5f);
    std::fill(mono.begin() + loudFrom, mono.begin() + quietFrom, 2.0f);
    return mono;
}

TEST(PeakLimiterTest, AnythingWithinTheCeilingComesOutUnchangedOnlyLater) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-kCeiling, kCeiling);
    struct Case {
        const char* name;
        std::vector<float> samples;
    };
    std::vector<Case> cases;
    {
        std::vector<float> sine;
        sine.reserve(kRate / 2);
        for (int i = 0; i < kRate / 2; ++i)
            sine.push_back(0.9f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * float(i) / kRate));
        cases.push_back({"a sine at 0.9", Stereo(sine, -0.5f)});
    }
    cases.push_back({"a constant at the ceiling itself", Stereo(std::vector<float>(4000, kCeiling), -1.0f)});
    {
        std::vector<float> any(std::size_t{kRate} * 2);
        for (float& s : any) s = noise(random);
        cases.push_back({"noise up to the ceiling", any});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int chunk : {1, 96, 1024}) {
            SCOPED_TRACE(chunk);
            const auto out = Limit(c.samples, chunk);
            const int frames = static_cast<int>(c.samples.size() / 2);
            for (int i = 0; i < kLate; ++i) ASSERT_EQ(Left(out, i), 0.0f) << i;
            for (int i = kLate; i < frames; ++i) {
                ASSERT_EQ(Left(out, i), Left(c.samples, i - kLate)) << i;
                ASSERT_EQ(Right(out, i), Right(c.samples, i - kLate)) << i;
            }
        }
    }
}

TEST(PeakLimiterTest, AStepUpFadesInOverTheLookAheadHoldsAtTheCeilingAndRecoversAfter) {
    constexpr int loudFrom = 1000;
    constexpr int quietFrom = 3000;
    const int frames = quietFrom + 2 * kRate + kLate;
    const auto in = Stereo(Step(loudFrom, quietFrom, frames), -0.25f);
    const auto out = Limit(in);
    // The gain that played input frame m.
    const auto gain = [&](int m) { return Left(out, m + kLate) / Left(in, m); };
    constexpr float loudGain = kCeiling / 2.0f;

    for (int m = 0; m + kLate < frames; ++m) {
        // One gain for both channels; never past the ceiling.
        ASSERT_EQ(Right(out, m + kLate), -0.25f * Left(out, m + kLate)) << m;
        ASSERT_LE(std::fabs(Left(out, m + kLate)), kCeiling) << m;
    }
    // Untouched until the loud part comes into the look-ahead...
    for (int m = 0; m < loudFrom - kLate; ++m) ASSERT_EQ(Left(out, m + kLate), 0.5f) << m;
    // ...then a linear fade, no step, down to the loud part's gain as it arrives.
    const float fadeStep = (1.0f - loudGain) / (kLate + 1);
    EXPECT_NEAR(gain(loudFrom - kLate), 1.0f - fadeStep, 1e-5);
    for (int m = loudFrom - kLate + 1; m < loudFrom; ++m) ASSERT_NEAR(gain(m - 1) - gain(m), fadeStep, 1e-5) << m;
    for (int m = loudFrom; m < quietFrom; ++m) ASSERT_FLOAT_EQ(Left(out, m + kLate), kCeiling) << m;

    // After the loud part: held at its gain while it is in the window, then back to 1
    // with the release time constant, never down again, and exactly 1 in the end.
    EXPECT_NEAR(gain(quietFrom), loudGain, 1e-5);
    const int oneReleaseLater = quietFrom + kLate + static_cast<int>(PeakLimiter::kReleaseSeconds * kRate);
    EXPECT_NEAR(gain(oneReleaseLater), 1.0f - (1.0f - loudGain) / std::numbers::e_v<float>, 3e-3);
    for (int m = quietFrom + 1; m + kLate < frames; ++m) ASSERT_GE(gain(m), gain(m - 1)) << m;
    const int settled = quietFrom + kRate * 3 / 2;
    for (int m = settled; m + kLate < frames; ++m) ASSERT_EQ(Left(out, m + kLate), 0.5f) << m;
}

TEST(PeakLimiterTest, HowTheSignalIsCutIntoBuffersChangesNothing) {
    const auto in = Stereo(Step(500, 2500, 8000), 0.5f);
    const auto whole = Limit(in, 8000);
    for (int chunk : {1, 7, 96, 97, 1000}) EXPECT_EQ(Limit(in, chunk), whole) << chunk;
}

TEST(PeakLimiterTest, LoudBurstsStayWithinTheCeilingAndTheGainNeverJumps) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> mono(std::size_t{kRate});
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float level = (i / 2400) % 3 == 0 ? 4.0f : (i / 2400) % 3 == 1 ? 1.5f : 0.3f;  // 50 ms bursts
        mono[i] = level * noise(random);
    }
    auto samples = Stereo(mono, -0.5f);
    PeakLimiter limiter;
    float previous = limiter.gain();
    float lowest = 1.0f;
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        limiter.Process(samples.data() + frame * 2, 1);
        ASSERT_LE(std::fabs(samples[frame * 2]), kCeiling) << frame;
        ASSERT_LE(std::fabs(samples[frame * 2 + 1]), kCeiling) << frame;
        // The gain alone brings the played frame within (the output's own bound could
        // come from a clamp).
        if (frame >= std::size_t{kLate}) {
            ASSERT_LE(limiter.gain() * std::fabs(mono[frame - kLate]), kCeiling * (1.0f + 1e-6f)) << frame;
        }
        // A hard clamp would change the gain within a frame; here it moves at most
        // all the way over the look-ahead.
        ASSERT_LE(std::fabs(limiter.gain() - previous), 1.0f / (kLate + 1) + 1e-6f) << frame;
        previous = limiter.gain();
        lowest = std::min(lowest, previous);
    }
    EXPECT_LT(lowest, 0.3f);  // the bursts at 4 were brought down
}

TEST(PeakLimiterTest, SamplesThatAreNotNumbersComeOutAsSilenceAndTouchNothingElse) {
    auto in = Stereo(std::vector<float>(1000, 0.5f));
    in[200] = std::numeric_limits<float>::quiet_NaN();
    in[401] = std::numeric_limits<float>::infinity();
    in[600] = -std::numeric_limits<float>::infinity();
    const auto out = Limit(in);
    for (int m = 0; m + kLate < 1000; ++m) {
        ASSERT_EQ(Left(out, m + kLate), m == 100 || m == 300 ? 0.0f : 0.5f) << m;
        ASSERT_EQ(Right(out, m + kLate), m == 200 ? 0.0f : 0.5f) << m;
    }
}

TEST(PeakLimiterTest, ResetForgetsTheDelayedSoundAndTheGain) {
    PeakLimiter limiter;
    auto loud = Stereo(std::vector<float>(500, 3.0f));
    limiter.Process(loud.data(), 500);
    ASSERT_LT(limiter.gain(), 0.5f);
    limiter.Reset();
    EXPECT_EQ(limiter.gain(), 1.0f);
    auto quiet = Stereo(std::vector<float>(200, 0.25f));
    limiter.Process(quiet.data(), 200);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Left(quiet, i), i < kLate ? 0.0f : 0.25f) << i;
}

}  // namespace
