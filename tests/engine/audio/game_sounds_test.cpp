// The game's own sound effects through the master output: what a player hears when the
// blows of a hammer land together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/peak_limiter.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "support/built_assets.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

constexpr int kLate = PeakLimiter::kLookAheadFrames;
constexpr int kChannels = AudioMixer::kChannels;

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

class GameSoundsTest : public ::testing::Test {
protected:
    GameHost host;
    std::unique_ptr<AudioSystem> audio;

    GameSoundsTest() {
        UseBuiltAssets();
        audio = std::make_unique<AudioSystem>(AudioSettings{.noSound = true});
    }
    ~GameSoundsTest() override {
        audio.reset();
        Resources::Clear(true);
    }

    std::shared_ptr<AudioClip> Sfx(const std::string& name) {
        auto clip = Resources::Load<AudioClip>("Sounds/SFX/" + name);
        EXPECT_TRUE(clip && clip->hasSamples()) << name;
        return clip;
    }
    AudioSource* Play(std::shared_ptr<AudioClip> clip) {
        auto* source = GameObject::Create(clip->name())->AddComponent<AudioSource>();
        source->set_clip(std::move(clip));
        source->set_volume(1.0f);
        source->Play();
        return source;
    }
    // What the device would play over the next frames, in buffers of a device's size.
    std::vector<float> Hear(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * kChannels);
        for (int at = 0; at < frames; at += 1024) {
            audio->Render(out.data() + static_cast<std::size_t>(at) * kChannels, std::min(1024, frames - at));
        }
        return out;
    }
};

// Every effect on its own, at full volume: below the ceiling, so the limiter leaves it
// exactly as recorded. The peaks are printed for the record.
TEST_F(GameSoundsTest, EverySoundEffectPeaksBelowTheCeilingAndPlaysAloneUntouched) {
    const auto folder = Resources::roots().at(0) / "Sounds" / "SFX";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".wav" || entry.path().extension() == ".ogg") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 3u) << folder;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto clip = Sfx(name);
        if (!clip) continue;
        const float peak = Peak(clip->samples());
        std::printf("peak %-36s %.4f (%.2f dBFS)\n", name.c_str(), static_cast<double>(peak),
                    20.0 * std::log10(static_cast<double>(peak)));
        RecordProperty("peak_" + name, std::to_string(peak));
        EXPECT_LT(peak, PeakLimiter::kCeiling);

        Play(clip);
        const int frames = static_cast<int>(clip->frameCount());
        const auto heard = Hear(frames + kLate);
        const auto& recorded = clip->samples();
        for (std::size_t i = 0; i < std::size_t{kLate} * kChannels; ++i) ASSERT_EQ(heard[i], 0.0f) << i;
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            ASSERT_EQ(heard[i + std::size_t{kLate} * kChannels], recorded[i]) << i;
        }
    }
}

TEST_F(GameSoundsTest, TheHammerBlowsStartedTogetherAtFullVolumeStayWithinOne) {
    const std::vector<std::shared_ptr<AudioClip>> blows = {Sfx("NormalHammering"), Sfx("PerfectHammering"),
                                                           Sfx("PerfectHit")};
    std::size_t longest = 0;
    for (const auto& clip : blows) {
        ASSERT_TRUE(clip);
        longest = std::max(longest, clip->samples().size());
    }
    // The plain sum would clip: that is what the limiter is for.
    std::vector<float> sum(longest, 0.0f);
    for (const auto& clip : blows) {
        for (std::size_t i = 0; i < clip->samples().size(); ++i) sum[i] += clip->samples()[i];
    }
    const float sumPeak = Peak(sum);
    std::printf("peak of the plain sum of the three blows: %.4f\n", static_cast<double>(sumPeak));
    ASSERT_GT(sumPeak, 1.0f);

    for (const auto& clip : blows) Play(clip);
    const int frames = static_cast<int>(longest / kChannels);
    const auto heard = Hear(frames + kLate);
    const float heardPeak = Peak(heard);
    std::printf("peak of the three blows through the master output: %.4f\n", static_cast<double>(heardPeak));
    EXPECT_LE(heardPeak, 1.0f);
    EXPECT_LE(heardPeak, PeakLimiter::kCeiling);
    EXPECT_GT(heardPeak, 0.9f * PeakLimiter::kCeiling);  // limited, not merely turned down

    // Heard is the sum scaled by a gain that glides: never up past 1, and never by more
    // than the whole range over the look-ahead from one frame to the next, as a clamp
    // on the loud frames would.
    float previousGain = -1.0f;
    for (int m = 0; m < frames; ++m) {
        const float s = sum[static_cast<std::size_t>(m) * kChannels];
        if (std::fabs(s) < 0.05f) {
            previousGain = -1.0f;  // too quiet to read a gain from
            continue;
        }
        const float gain = heard[static_cast<std::size_t>(m + kLate) * kChannels] / s;
        ASSERT_GT(gain, 0.0f) << m;
        ASSERT_LE(gain, 1.0f + 1e-5f) << m;
        if (previousGain >= 0.0f) {
            ASSERT_LE(std::fabs(gain - previousGain), 1.0f / (kLate + 1) + 1e-3f) << m;
        }
        previousGain = gain;
    }
}

}  // namespace
