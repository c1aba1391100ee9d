/*
 * Checks the engine's audio from the file's bytes up to the open device, on files the tests build
 * byte by byte. The helpers assemble WAV and Ogg data, the fixture writes it under the host's data
 * folder and loads it through Resources, and a source then plays the clip. Two clocks matter:
 * stepping the host moves a source's time by 1/60 s, while pulling buffers from the static mixer
 * moves what is heard. Most cases run without a device so that the test alone pulls; where a
 * device runs, its own thread pulls too. Resources, the mixer, the time scale and the environment
 * outlive a single object, so tests clear or restore what they change in them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/peak_limiter.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"
#include "support/game_host.h"
#include "support/temp_folder.h"

using namespace Engine;

namespace {

constexpr int kRate = AudioMixer::kSampleRate;

// Writes the lowest byte first, so PutLE(out, 0x0102, 4) appends 02 01 00 00. Counts above eight
// are padded with zeros, because shifting a 64-bit value by 64 or more is undefined; the 12-byte
// zero fields depend on this.
void PutLE(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// A RIFF chunk; statedSize, when given, is what its header claims instead of the body's size.
std::vector<std::uint8_t> Chunk(std::string_view id, const std::vector<std::uint8_t>& body,
                                std::optional<std::uint32_t> statedSize = std::nullopt) {
    // The result is the id, a four-byte size and the body. A stated size changes only the header,
    // never the bytes that follow, which is how a test claims gigabytes while holding twenty
    // bytes.
    std::vector<std::uint8_t> b;
    PutText(b, id);
    PutLE(b, statedSize.value_or(static_cast<std::uint32_t>(body.size())), 4);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF keeps chunks on even offsets. The pad byte is not counted in the size field, so a body
    // of {1, 2, 3} states 3 yet takes 8 + 3 + 1 = 12 bytes.
    if (body.size() % 2 == 1) b.push_back(0);
    return b;
}

// A "fmt " chunk; samplesPerBlock adds the extension ADPCM formats carry.
std::vector<std::uint8_t> Fmt(std::uint16_t tag, int channels, int rate, int blockAlign, int bits,
                              std::optional<std::uint16_t> samplesPerBlock = std::nullopt) {
    // The body is 16 bytes without the extension and 20 with it. Nothing checks that the arguments
    // agree, so a case may pair a tiny block with an absurd rate.
    std::vector<std::uint8_t> b;
    PutLE(b, tag, 2);
    PutLE(b, static_cast<std::uint64_t>(channels), 2);
    PutLE(b, static_cast<std::uint64_t>(rate), 4);
    // Bytes per second, multiplied in 64 bits so that a huge rate cannot overflow an int; 48000 Hz
    // with 4-byte blocks gives 192000.
    PutLE(b, static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(blockAlign), 4);
    PutLE(b, static_cast<std::uint64_t>(blockAlign), 2);
    PutLE(b, static_cast<std::uint64_t>(bits), 2);
    if (samplesPerBlock) {
        // The extension's own size comes first: two bytes, which hold the samples per block.
        PutLE(b, 2, 2);
        PutLE(b, *samplesPerBlock, 2);
    }
    return Chunk("fmt ", b);
}

std::vector<std::uint8_t> Wave(std::initializer_list<std::vector<std::uint8_t>> chunks,
                               std::string_view form = "RIFF") {
    // The body is built first because the outer size must count the WAVE tag and the chunks as
    // they really are, whatever their headers claim. A 16-byte fmt body and an empty data chunk
    // give 4 + 24 + 8 = 36.
    std::vector<std::uint8_t> body;
    PutText(body, "WAVE");
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<std::uint8_t> b;
    PutText(b, form);
    PutLE(b, body.size(), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before a caller loads it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A 16-bit PCM WAV file, samples interleaved.
std::vector<std::uint8_t> WavBytes(int rate, int channels, const std::vector<std::int16_t>& samples) {
    // Tag 1 is PCM, and a block is one 16-bit sample per channel, hence channels * 2 bytes.
    // Samples must hold whole frames, left before right for stereo.
    std::vector<std::uint8_t> data;
    for (std::int16_t s : samples) PutLE(data, static_cast<std::uint16_t>(s), 2);
    return Wave({Fmt(1, channels, rate, channels * 2, 16), Chunk("data", data)});
}

void WriteWav(const std::filesystem::path& file, int rate, int channels, const std::vector<std::int16_t>& samples) {
    WriteBytes(file, WavBytes(rate, channels, samples));
}

// One Ogg page holding body as a single packet (bodies here stay under 255 bytes).
std::vector<std::uint8_t> OggPage(std::uint32_t serial, std::uint64_t granule, const std::vector<std::uint8_t>& body) {
    // Flags, sequence and checksum stay zero on each page, so these pages serve for reading
    // lengths and not for real decoding. The granule is the position at the end of the page,
    // counted from the start of the stream.
    std::vector<std::uint8_t> page;
    PutText(page, "OggS");
    page.push_back(0);  // version
    page.push_back(0);  // flags
    PutLE(page, granule, 8);
    PutLE(page, serial, 4);
    PutLE(page, 0, 4);  // sequence
    PutLE(page, 0, 4);  // checksum (not checked when reading the length)
    // One segment, whose length is the next byte. A length below 255 also ends the packet, which
    // is why a body has to stay under that size.
    page.push_back(1);
    page.push_back(static_cast<std::uint8_t>(body.size()));
    page.insert(page.end(), body.begin(), body.end());
    return page;
}

std::vector<std::uint8_t> VorbisIdentification(std::uint32_t rate) {
    // A packet type of 1 and the codec's name open the header. The rate then sits 12 bytes in,
    // after the name, the version and the channel count.
    std::vector<std::uint8_t> b{1};
    PutText(b, "vorbis");
    PutLE(b, 0, 4);  // version
    b.push_back(2);  // channels
    PutLE(b, rate, 4);
    PutLE(b, 0, 12);  // bit rates
    b.push_back(0xb8);
    b.push_back(1);
    return b;
}

std::vector<std::uint8_t> OpusHead(std::uint16_t preSkip) {
    // The pre-skip is the number of decoded samples to drop at the start; a length worked out from
    // granules has to subtract it.
    std::vector<std::uint8_t> b;
    PutText(b, "OpusHead");
    b.push_back(1);
    b.push_back(2);
    PutLE(b, preSkip, 2);
    PutLE(b, 44100, 4);  // the encoder's input rate; granules still count 48 kHz
    PutLE(b, 0, 3);
    return b;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Steps of 1/4096, exact in 16-bit PCM and in floats; they wrap every 4096 frames.
float RampValue(int frame) { return static_cast<float>(frame % 4096) / 4096.0f; }

// Sample channel (0 left, 1 right) of frame in an interleaved stereo buffer.
float At(const std::vector<float>& samples, int frame, int channel) {
    // Frame 3 on the right is index 3 * 2 + 1 = 7. The index is not checked against the buffer's
    // size.
    return samples[static_cast<std::size_t>(frame) * 2 + static_cast<std::size_t>(channel)];
}

// Maps 0.5 to 16384 and -0.25 to -8192. The value must be at least -1 and below 1, since 1.0 would
// become 32768, one more than the type holds.
std::int16_t Pcm(float v) { return static_cast<std::int16_t>(std::lround(v * 32768.0f)); }

// A runtime on the stepped clock, an audio system and WAV files written into the
// host's temporary folder, loaded through Resources.
class AudioFixture {
protected:
    // Declared before the audio system, so it is built first and destroyed last; the system never
    // outlives the runtime and its folder.
    GameHost host;
    std::unique_ptr<AudioSystem> audio;

    // The default opens no device, so no other thread pulls from the mixer and a test knows
    // exactly how far each voice has moved.
    explicit AudioFixture(const AudioSettings& settings = {.noSound = true})
        : audio(std::make_unique<AudioSystem>(settings)) {
        Resources::SetRoots({host.dataDir()});
    }
    // This body runs before the members are destroyed, so clips are let go while the host, and the
    // audio system if the test still has it, exist.
    ~AudioFixture() { Resources::Clear(true); }

    // Frames of (left, right) values, written at the mixer's rate.
    std::shared_ptr<AudioClip> Clip(const std::string& name, const std::vector<std::pair<float, float>>& frames) {
        // Goes through a real file and Resources::Load rather than building a clip in memory, so
        // what a test hears has also passed through the decoder.
        std::vector<std::int16_t> samples;
        for (auto [l, r] : frames) {
            samples.push_back(Pcm(l));
            samples.push_back(Pcm(r));
        }
        WriteWav(host.dataDir() / "Sounds" / (name + ".wav"), kRate, 2, samples);
        return Resources::Load<AudioClip>("Sounds/" + name);
    }
    std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds, float left = 0.5f, float right = -0.25f) {
        // Rounds to whole frames at the mixer's rate. Each frame holds the same pair, so any
        // position in the clip sounds alike and only its end can be told apart.
        return Clip(name, std::vector<std::pair<float, float>>(static_cast<std::size_t>(std::llround(seconds * kRate)),
                                                               {left, right}));
    }
    // Frame i of the clip holds (i/4096, -i/4096), so a mixed frame tells where it came from.
    std::shared_ptr<AudioClip> Ramp(const std::string& name, int frames) {
        std::vector<std::pair<float, float>> values;
        values.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) values.emplace_back(RampValue(i), -RampValue(i));
        return Clip(name, values);
    }

    AudioSource* Source(std::shared_ptr<AudioClip> clip, Transform* parent = nullptr) {
        // The object's name matters: the test of a play on an inactive object looks for Speaker in
        // the warning. The clip may be null, which the test of a missing clip uses.
        auto* source = GameObject::Create("Speaker", parent)->AddComponent<AudioSource>();
        source->set_clip(std::move(clip));
        return source;
    }

    static std::vector<float> Pull(int frames) {
        // Filled with 7 beforehand, a value no test expects, so a sample the mixer leaves
        // unwritten shows up instead of passing for silence. Each pull also advances the voices
        // that are playing.
        std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::kChannels, 7.0f);
        AudioMixer::Mix(out.data(), frames);
        return out;
    }

    // Frames stepped until the source stops; -1 if it still plays after limit frames.
    int FramesUntilStopped(const AudioSource* source, int limit = 600) {
        // Steps before it looks, so the count starts from the call and not from Play, and a source
        // that has already stopped still gives 1. At 60 steps a second the default limit is ten
        // seconds.
        for (int frame = 1; frame <= limit; ++frame) {
            host.Step();
            if (!source->isPlaying()) return frame;
        }
        return -1;
    }
};

bool AllZero(const std::vector<float>& samples) {
    // Exact on purpose, since silence has to be zero and not merely quiet. Negative zero passes,
    // and so does an empty buffer.
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}

// ---- clips -------------------------------------------------------------------------

class AudioClipTest : public ::testing::Test, protected AudioFixture {};

// Frames are counted at the file's own rate, so seconds is frames / rate: 12345 / 8000 = 1.543125.
struct WavCase {
    int rate;
    int channels;
    int frames;
    double seconds;
};

TEST_F(AudioClipTest, WavClipsTakeTheirLengthFromTheFileAndDecodeToTheMixFormat) {
    const WavCase cases[] = {
        {48000, 2, 24000, 0.5}, {22050, 1, 11025, 0.5}, {44100, 2, 4410, 0.1}, {8000, 1, 12345, 1.543125}};
    for (const WavCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels, " << c.frames << " frames");
        std::vector<std::int16_t> samples;
        // A constant level survives resampling away from the ends, so one sample from the middle
        // is enough to check the level and the channel layout.
        for (int i = 0; i < c.frames; ++i) {
            samples.push_back(Pcm(0.5f));
            if (c.channels == 2) samples.push_back(Pcm(-0.25f));
        }
        const std::string name = "tone" + std::to_string(c.rate);
        WriteWav(host.dataDir() / "Sounds" / (name + ".wav"), c.rate, c.channels, samples);
        auto clip = Resources::Load<AudioClip>("Sounds/" + name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_DOUBLE_EQ(clip->preciseLength(), c.seconds);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.seconds));
        EXPECT_EQ(clip->frequency(), kRate);
        EXPECT_EQ(clip->channels(), 2);
        // The count is in frames at the mix rate and no longer the file's, as the clip is held in
        // the mixer's format.
        EXPECT_EQ(clip->frameCount(), std::llround(c.seconds * kRate));
        ASSERT_EQ(clip->samples().size(), static_cast<std::size_t>(clip->frameCount()) * 2);
        // Mid-clip, away from the resampler's edges: mono is heard on both sides.
        const std::size_t mid = static_cast<std::size_t>(clip->frameCount() / 2) * 2;
        const float right = c.channels == 2 ? -0.25f : 0.5f;
        // Without resampling both levels come back exactly, as each is a whole number of 16-bit
        // steps; a resampler is allowed a small error.
        const float tolerance = c.rate == kRate ? 0.0f : 0.02f;
        EXPECT_NEAR(clip->samples()[mid], 0.5f, tolerance);
        EXPECT_NEAR(clip->samples()[mid + 1], right, tolerance);
    }
}

// Polls a background load as the game would; false if it never ends (a bound against a
// broken load hanging the suite, not a speed check).
bool Finishes(Resources::AsyncLoad<AudioClip>& load) {
    // Sleeps at least a millisecond between looks, so it gives up after ten seconds or somewhat
    // more.
    for (int i = 0; i < 10000; ++i) {
        if (load.done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(AudioClipTest, ClipsAtTheMixRateKeepEverySampleInOrder) {
    // Long ones are converted piece by piece (a quarter of a second each).
    for (const int frames : {300, 30001}) {
        for (const bool background : {false, true}) {
            SCOPED_TRACE(::testing::Message() << frames << " frames" << (background ? " in the background" : ""));
            Ramp("ramp", frames);
            // Ramp has already loaded the clip once; clearing makes the load below decode the file
            // again, on the path this round is about.
            Resources::Clear();
            std::shared_ptr<AudioClip> clip;
            if (background) {
                auto load = Resources::LoadAsync<AudioClip>("Sounds/ramp");
                ASSERT_TRUE(Finishes(load));
                clip = load.asset();
            } else {
                clip = Resources::Load<AudioClip>("Sounds/ramp");
            }
            ASSERT_TRUE(clip);
            ASSERT_EQ(clip->frameCount(), frames);
            for (int i = 0; i < frames; ++i) {
                // Compared exactly, since each step of the ramp is a whole number of 16-bit steps.
                // At frame 0 the right side expects negative zero, which equals zero.
                ASSERT_EQ(At(clip->samples(), i, 0), RampValue(i)) << i;
                ASSERT_EQ(At(clip->samples(), i, 1), -RampValue(i)) << i;
            }
        }
    }
}

// Replaces the clip loader with one that waits, as a long decode would be under way,
// until the load is cancelled (or a bound against a broken test hanging), then decodes
// as usual. The state is shared with the loader's thread.
struct HeldClips {
    // Set on the loader's thread and polled by the test, so that a cancel arrives during the load
    // and not before it has begun.
    std::atomic<bool> entered{false};
    std::atomic<bool> cancelled{false};  // the wait ended because of a cancel
    // Tells whether the real decoder gave up by itself, since it is still called after the wait.
    std::atomic<bool> decodedNothing{false};

    static std::shared_ptr<HeldClips> Install() {
        // The registered loader holds its own reference, so the flags stay valid for a load that
        // runs on after the test's pointer has gone.
        auto held = std::make_shared<HeldClips>();
        Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [held](const std::filesystem::path& file) {
            held->entered = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!Resources::LoadCancelled() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Asked again because the loop also ends on its time bound; only a true answer here
            // means that a cancel ended the wait.
            held->cancelled = Resources::LoadCancelled();
            // Decoding starts with the cancel already raised, so a null clip shows that
            // AudioClip::Load notices it, not just this wrapper.
            auto clip = AudioClip::Load(file);
            held->decodedNothing = clip == nullptr;
            return clip;
        });
        return held;
    }
    void WaitUntilEntered() const {
        // Returns quietly at the bound as well. A loader that never ran leaves its other flags
        // false, and the caller's expectations then fail.
        for (int i = 0; i < 10000 && !entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST_F(AudioClipTest, ACancelledDecodeStopsAndLogsNothing) {
    // Both ways to the mix format are covered, since a file at another rate also has to be
    // resampled and must give up there too.
    const struct {
        const char* what;
        int rate;
    } cases[] = {{"at the mix rate", kRate}, {"resampled", 22050}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three seconds of stereo: rate * 2 channels * 3 samples.
        WriteWav(host.dataDir() / "Sounds" / "long.wav", c.rate, 2,
                 std::vector<std::int16_t>(static_cast<std::size_t>(c.rate) * 2 * 3, Pcm(0.25f)));
        Resources::Clear();
        auto held = HeldClips::Install();
        LogCapture capture;
        auto load = Resources::LoadAsync<AudioClip>("Sounds/long");
        held->WaitUntilEntered();
        // The flags are read straight afterwards with no wait, so the test also requires Cancel to
        // return only once the loader has finished.
        load.Cancel();
        EXPECT_TRUE(held->cancelled);
        EXPECT_TRUE(held->decodedNothing);
        EXPECT_EQ(load.asset(), nullptr);
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST_F(AudioClipTest, TheAudioSystemsEndCancelsTheClipLoadsStillRunning) {
    Tone("theme", 1.0);
    // Tone has loaded the clip already; it is dropped so that the next load goes through the held
    // loader.
    Resources::Clear();
    auto held = HeldClips::Install();
    auto load = Resources::LoadAsync<AudioClip>("Sounds/theme");
    held->WaitUntilEntered();
    // Destroying the system has to cancel the load and wait for it: the loader would otherwise
    // hold for ten seconds, and the checks below do not wait.
    audio.reset();
    EXPECT_TRUE(held->cancelled);
    EXPECT_TRUE(load.done());
    EXPECT_EQ(load.asset(), nullptr);
}

TEST_F(AudioClipTest, MissingOrBrokenFilesReturnNullAndLogOneError) {
    std::filesystem::create_directories(host.dataDir() / "Sounds");
    // The first four letters are right for the type and the rest is not, so the failure comes from
    // reading the contents and not from an unknown kind of file.
    std::ofstream(host.dataDir() / "Sounds" / "badwav.wav") << "RIFF and nothing else";
    std::ofstream(host.dataDir() / "Sounds" / "badogg.ogg") << "OggS and nothing else";
    for (const char* path : {"Sounds/missing", "Sounds/badwav", "Sounds/badogg"}) {
        SCOPED_TRACE(path);
        LogCapture capture;
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr);
        int errors = 0;
        // Counts errors whatever their text. With the next check, that means one error in all and
        // that it names the path as the caller wrote it; lines of other levels are allowed.
        for (const LogLine& line : capture.lines()) errors += line.level == LogLevel::Error ? 1 : 0;
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(capture.Count(LogLevel::Error, path), 1);
    }
}

// The file name keeps its extension for writing and for the log check, while loading uses the name
// without it. Empty limits stand for the defaults.
struct SoundLimitCase {
    const char* what;
    std::string file;  // in Sounds/
    std::vector<std::uint8_t> bytes;
    ResourceLimits limits;
    bool loads;
};

TEST_F(AudioClipTest, SoundsBeyondTheLimitsAreRefusedUndecodedWithOneError) {
    // Filler for bodies whose contents should never be decoded. Inside this test the name hides
    // the fixture's audio system.
    const std::vector<std::uint8_t> audio(20, 0);
    // 8000 frames at 8000 Hz make one second and, with 44 bytes of headers, 16044 bytes. The size
    // cases limit loads to 16043 and 16044 bytes, which shows that a sound exactly at the limit
    // still loads.
    const auto oneSecond = WavBytes(8000, 1, std::vector<std::int16_t>(8000, 100));
    // The claimed 4294967040 bytes last about 22370 s at 192000 bytes a second, over six hours. At
    // 2000000000 bytes a second they last only about 2.1 s, so that case must be refused for its
    // size and not its length. The Ogg granule of 48000 * 660 states 660 s.
    const SoundLimitCase cases[] = {
        {"a header claiming over six hours",
         "claim.wav",
         Wave({Fmt(1, 2, 48000, 4, 16), Chunk("data", audio, 0xFFFFFF00U)}),
         {},
         false},
        {"a claim of four gigabytes at a rate that makes it two seconds",
         "fast.wav",
         Wave({Fmt(1, 1, 2000000000, 1, 8), Chunk("data", audio, 0xFFFFFF00U)}),
         {},
         false},
        {"an Ogg stream stating eleven minutes",
         "long.ogg",
         Concat({OggPage(1, 0, VorbisIdentification(48000)), OggPage(1, std::uint64_t{48000} * 660, audio)}),
         {},
         false},
        {"two seconds over a one-second limit",
         "two.wav",
         WavBytes(8000, 1, std::vector<std::int16_t>(16000)),
         {.maxSoundSeconds = 1.0},
         false},
        {"one second at a one-second limit", "one.wav", oneSecond, {.maxSoundSeconds = 1.0}, true},
        {"a byte over the size limit", "big.wav", oneSecond, {.maxSoundBytes = oneSecond.size() - 1}, false},
        {"at the size limit", "fits.wav", oneSecond, {.maxSoundBytes = oneSecond.size()}, true},
    };
    for (const SoundLimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(host.dataDir() / "Sounds" / c.file, c.bytes);
        // Set anew for each case, and before the load, since the limits decide whether the file is
        // decoded at all.
        Resources::SetLimits(c.limits);
        LogCapture capture;
        const auto clip = Resources::Load<AudioClip>("Sounds/" + std::filesystem::path(c.file).stem().string());
        if (c.loads) {
            EXPECT_TRUE(clip);
            EXPECT_TRUE(capture.lines().empty());
            continue;
        }
        EXPECT_EQ(clip, nullptr);
        // Exactly one line of any level: a second message from a decoder would show that the
        // refusal came too late.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.Count(LogLevel::Error, "Refused"), 1);
        // The refusal names the file with its extension, unlike the path given to Load.
        EXPECT_EQ(capture.Count(LogLevel::Error, c.file), 1);
    }
}

// An empty seconds means that no length can be told, which is different from a length of zero.
struct OggCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<double> seconds;
};

TEST(AudioDecoderTest, OggLengthIsTheLastGranuleOfTheFirstStream) {
    const std::vector<std::uint8_t> audio(20, 0);
    // Granules are running totals, so the last one counts and they are not summed: 66150 / 44100 =
    // 1.5. For Opus, (24312 - 312) / 48000 = 0.5. The page of stream 2 would give 20 s if it were
    // counted, and an all-ones granule marks a page on which no packet ends.
    const OggCase cases[] = {
        {"vorbis",
         Concat({OggPage(7, 0, VorbisIdentification(44100)), OggPage(7, 0, audio), OggPage(7, 44100, audio),
                 OggPage(7, 66150, audio)}),
         1.5},
        {"opus less its pre-skip", Concat({OggPage(3, 0, OpusHead(312)), OggPage(3, 312 + 24000, audio)}), 0.5},
        {"another stream's pages do not count",
         Concat({OggPage(1, 0, VorbisIdentification(48000)), OggPage(1, 12000, audio), OggPage(2, 960000, audio)}),
         0.25},
        {"pages without a granule do not count",
         Concat({OggPage(1, 0, VorbisIdentification(48000)), OggPage(1, 12000, audio), OggPage(1, ~0ull, audio)}),
         0.25},
        {"headers only", Concat({OggPage(1, 0, VorbisIdentification(48000))}), std::nullopt},
        {"truncated page",
         [&] {
             // Takes 5 of the last page's 20 body bytes. Its header still states granule 12000,
             // but a page that is not there in full gives no length.
             auto b = Concat({OggPage(1, 0, VorbisIdentification(48000)), OggPage(1, 12000, audio)});
             b.erase(b.end() - 5, b.end());  // resize() trips a false -Wstringop-overflow at -O2
             return b;
         }(),
         std::nullopt},
        {"unknown codec", Concat({OggPage(1, 0, audio), OggPage(1, 12000, audio)}), std::nullopt},
        {"not ogg", std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0}, std::nullopt},
    };
    for (const OggCase& c : cases) {
        // Compares the optionals whole, so a length where none is expected fails just as a wrong
        // or absent one does.
        EXPECT_EQ(AudioDecoder::OggLength(c.bytes), c.seconds) << c.what;
    }
}

struct WavHeaderCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<double> seconds;
};

TEST(AudioDecoderTest, AWavHeaderStatesTheLengthWithoutTheSamples) {
    // Data chunks claim their size with no body behind it: only the header is read.
    const auto data = [](std::uint32_t bytes) { return Chunk("data", {}, bytes); };
    // Body of the chunk in which RF64 keeps 64-bit sizes: 8 + 8 + 12 = 28 bytes, with the data
    // size in the second field.
    std::vector<std::uint8_t> ds64;
    PutLE(ds64, 0, 8);                                // RIFF size
    PutLE(ds64, std::uint64_t{48000} * 4 * 3600, 8);  // data size: an hour
    PutLE(ds64, 0, 12);                               // frame count, table length
    const auto cutInsideFmt = [&] {
        auto b = Wave({Fmt(1, 2, 48000, 4, 16), data(192000)});
        // Keeps the 12-byte RIFF header, the 8-byte chunk header and 6 of the 16 fmt bytes, which
        // ends halfway through the sample rate.
        b.erase(b.begin() + 12 + 8 + 6, b.end());
        return b;
    };
    // PCM and float lengths are data bytes / (rate * block size), as in 705600 / (44100 * 8) = 2.
    // In the ADPCM case 2 * 1024 + 10 bytes count as three blocks of 2041 samples, the short tail
    // included. The fact bytes 44 ac 00 00 are 44100 samples, one second. In the RF64 case the
    // 32-bit size is all ones, and the length has to come from ds64 instead.
    const WavHeaderCase cases[] = {
        {"16-bit stereo", Wave({Fmt(1, 2, 48000, 4, 16), data(192000)}), 1.0},
        {"8-bit mono", Wave({Fmt(1, 1, 8000, 1, 8), data(12000)}), 1.5},
        {"float stereo", Wave({Fmt(3, 2, 44100, 8, 32), data(705600)}), 2.0},
        {"odd-sized chunks ahead are skipped with their pad byte",
         Wave({Chunk("LIST", {1, 2, 3}), Fmt(1, 1, 8000, 2, 16), Chunk("junk", {9}), data(4000)}), 0.25},
        {"data ahead of fmt", Wave({Chunk("data", std::vector<std::uint8_t>(16000)), Fmt(1, 1, 8000, 2, 16)}), 1.0},
        {"IMA ADPCM counts whole blocks", Wave({Fmt(0x11, 1, 22050, 1024, 4, 2041), data(2 * 1024 + 10)}),
         3.0 * 2041 / 22050},
        {"other codecs by their fact chunk",
         Wave({Fmt(0x55, 2, 44100, 1, 0), Chunk("fact", {0x44, 0xac, 0, 0}), data(1000)}), 1.0},
        {"a claim of four gigabytes", Wave({Fmt(1, 2, 48000, 4, 16), data(0xFFFFFFFCU)}), 1073741823.0 / 48000},
        {"RF64 states its size in ds64",
         Wave({Chunk("ds64", ds64), Fmt(1, 2, 48000, 4, 16), data(0xFFFFFFFFU)}, "RF64"), 3600.0},
        {"other codecs without a fact chunk", Wave({Fmt(0x55, 2, 44100, 1, 0), data(1000)}), std::nullopt},
        {"no data chunk", Wave({Fmt(1, 2, 48000, 4, 16)}), std::nullopt},
        {"cut inside fmt", cutInsideFmt(), std::nullopt},
        {"not RIFF WAVE", Concat({{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, data(100)}), std::nullopt},
    };
    for (const WavHeaderCase& c : cases) {
        std::istringstream in(std::string(c.bytes.begin(), c.bytes.end()));
        const auto header = AudioDecoder::ReadWavHeader(in);
        // No header at all and a header without a length count as the same answer here.
        EXPECT_EQ(header ? header->seconds : std::nullopt, c.seconds) << c.what;
    }
}

TEST_F(AudioClipTest, OggClipsWithoutADeviceKnowTheirLengthAndAreSilent) {
    const std::vector<std::uint8_t> audio(20, 0);
    // The last granule gives 33075 / 22050 = 1.5 s. The second page's body is not Vorbis audio, so
    // only the length can be taken from this file.
    const auto bytes = Concat({OggPage(5, 0, VorbisIdentification(22050)), OggPage(5, 33075, audio)});
    std::filesystem::create_directories(host.dataDir() / "Music");
    std::ofstream(host.dataDir() / "Music" / "theme.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto clip = Resources::Load<AudioClip>("Music/theme");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->preciseLength(), 1.5);
    EXPECT_FALSE(clip->hasSamples());

    AudioSource* source = Source(clip);
    source->Play();
    EXPECT_TRUE(AllZero(Pull(512)));
    // 1.5 s at 60 steps a second. The source ends by the clock although the clip has no samples to
    // run out of.
    EXPECT_EQ(FramesUntilStopped(source), 90);
}

// ---- sources on the engine clock ---------------------------------------------------

// Each timing case runs without a device and with one on the dummy driver: the device's
// thread must not change what the game sees.
class AudioSourceTest : public ::testing::TestWithParam<bool>, protected AudioFixture {
protected:
    // The parameter is true for a device on the dummy driver and false for none. With noSound set,
    // asking for the dummy driver as well opens nothing.
    AudioSourceTest() : AudioFixture(AudioSettings{.noSound = !GetParam(), .dummyDriver = true}) {}
};

// Plays a source from its own Update on a chosen frame.
class PlayOnFrame : public Component {
public:
    // The frame is an absolute Time::frameCount value, not a number of frames from now.
    PlayOnFrame(AudioSource* source, int frame) : source_(source), frame_(frame) {}

protected:
    void Update() override {
        // Equality makes it play once; a frame that has already passed when the component is added
        // never matches.
        if (Time::frameCount() == frame_) source_->Play();
    }

private:
    AudioSource* source_;
    int frame_;
};

struct OneShotCase {
    double seconds;
    int frames;  // the frame, counted from Play, on which the source has stopped
    float timeScale;
};

TEST_P(AudioSourceTest, OneShotPlaysUntilTheFrameItsLengthIsCrossed) {
    // Frames are the length times 60, rounded up: 0.26 s is 15.6 steps, so the source is still
    // playing after step 15 and has stopped after step 16.
    const OneShotCase cases[] = {
        {0.5, 30, 1.0f}, {0.26, 16, 1.0f}, {0.1, 6, 1.0f},
        {1.0, 60, 1.0f}, {0.5, 30, 0.0f},  // sound runs on unscaled time: a paused game still hears its click end
        {0.5, 30, 3.0f},
    };
    int n = 0;
    for (const OneShotCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s at time scale " << c.timeScale);
        Time::set_timeScale(c.timeScale);
        // Each case gets a file name of its own, as the length 0.5 occurs more than once and a
        // name stands for one clip.
        AudioSource* source = Source(Tone("oneshot" + std::to_string(n++), c.seconds));
        source->Play();
        ASSERT_TRUE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        // Steps up to the one before the end and checks each, so stopping early is told apart from
        // stopping on time.
        for (int frame = 1; frame < c.frames; ++frame) {
            host.Step();
            ASSERT_TRUE(source->isPlaying()) << "stopped early, on frame " << frame;
            EXPECT_NEAR(source->time(), frame / 60.0, 1e-5);
        }
        host.Step();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        // A finished one-shot must stay finished and not start again on a later step.
        host.Step(10);
        EXPECT_FALSE(source->isPlaying());
    }
    Time::set_timeScale(1.0f);
}

TEST_P(AudioSourceTest, APlayDuringAFrameCountsFromTheNextFrame) {
    AudioSource* source = Source(Tone("click", 0.5));
    // The component's Update calls Play within the third of the steps below, in the middle of a
    // frame.
    source->gameObject()->AddComponent<PlayOnFrame>(source, Time::frameCount() + 3);
    host.Step(3);
    ASSERT_TRUE(source->isPlaying());
    // The frame in which Play was called adds nothing, so the full 30 steps of a half-second clip
    // still lie ahead.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(FramesUntilStopped(source), 30);
}

TEST_P(AudioSourceTest, LoopKeepsPlayingWithItsTimeWrappedAndEndsOnceLoopIsCleared) {
    AudioSource* source = Source(Tone("loop", 0.5));
    source->set_loop(true);
    source->Play();
    // 45 steps are 0.75 s, one whole pass of 0.5 s and 0.25 s of the next.
    host.Step(45);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-5);
    host.Step(60 * 5);
    ASSERT_TRUE(source->isPlaying());
    // Five more seconds are ten whole passes, so the position is the same; the wider tolerance
    // leaves room for rounding that builds up over 300 steps.
    EXPECT_NEAR(source->time(), 0.25, 1e-4);
    source->set_loop(false);
    // Clearing the loop lets the current pass finish: 0.25 s are left, which is 15 steps.
    EXPECT_EQ(FramesUntilStopped(source), 15);
}

TEST_P(AudioSourceTest, StartPositionStartsLaterAndEndsEarlier) {
    AudioSource* source = Source(Tone("hit", 1.0));
    // A position set before Play is kept and used as the start, so Play does not rewind a stopped
    // source.
    source->set_time(0.5f);
    EXPECT_EQ(source->time(), 0.5f);
    source->Play();
    EXPECT_EQ(source->time(), 0.5f);
    host.Step();
    EXPECT_NEAR(source->time(), 0.5 + 1 / 60.0, 1e-6);
    EXPECT_EQ(FramesUntilStopped(source), 29);  // 30 frames from Play in all

    // Moving a playing source counts from the frame after the move.
    source->Play();
    host.Step(10);
    source->set_time(0.75f);
    // From 0.75 s a quarter of a second remains, 15 steps; the ten steps before the move no longer
    // count.
    EXPECT_EQ(FramesUntilStopped(source), 15);

    // Out of range: clamped for a one-shot, wrapped for a loop.
    source->set_time(-2.0f);
    EXPECT_EQ(source->time(), 0.0f);
    source->set_time(9.0f);
    // The upper bound is the clip's length, 1 s here. With the loop on, 2.25 s loses two whole
    // passes and becomes 0.25.
    EXPECT_EQ(source->time(), 1.0f);
    source->set_loop(true);
    source->set_time(2.25f);
    EXPECT_EQ(source->time(), 0.25f);
}

TEST_P(AudioSourceTest, PauseKeepsThePositionAndPlayResumesFromIt) {
    AudioSource* source = Source(Tone("pause", 0.5));
    source->Play();
    host.Step(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    host.Step(20);
    // The 20 steps spent in pause add nothing, so the time stays at 10 / 60 and 20 of the 30 steps
    // remain after Play.
    EXPECT_NEAR(source->time(), 10 / 60.0, 1e-6);
    source->Play();
    EXPECT_EQ(FramesUntilStopped(source), 20);
}

// Act gets both the source and its parent, as some cases reach the source only through the parent.
// Destroys tells that the source pointer must not be used after the steps that follow.
struct SilencingCase {
    const char* what;
    std::function<void(AudioSource*, GameObject* parent)> act;
    bool destroys;
};

TEST_P(AudioSourceTest, StopDisablingDeactivatingAndDestroyingSilenceTheSource) {
    const SilencingCase cases[] = {
        {"Stop", [](AudioSource* s, GameObject*) { s->Stop(); }, false},
        {"disabled component", [](AudioSource* s, GameObject*) { s->set_enabled(false); }, false},
        {"deactivated object", [](AudioSource* s, GameObject*) { s->gameObject()->SetActive(false); }, false},
        {"deactivated parent", [](AudioSource*, GameObject* parent) { parent->SetActive(false); }, false},
        {"destroyed object", [](AudioSource* s, GameObject*) { Destroy(s->gameObject()); }, true},
        {"destroyed parent", [](AudioSource*, GameObject* parent) { Destroy(parent); }, true},
    };
    auto clip = Tone("music", 2.0);
    // Taken before any source exists, so a voice that is not given back by this or an earlier case
    // shows up in the later comparison.
    const int voicesBefore = AudioMixer::voicesInUse();
    for (const SilencingCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("Pool");
        AudioSource* source = Source(clip, parent->transform());
        // The raw pointer cannot tell whether its object still exists; this reference turns false
        // once the source has been destroyed.
        Ref<AudioSource> ref(source);
        source->set_loop(true);
        source->Play();
        host.Step(10);
        // Exactly one, so the case before has left nothing playing.
        ASSERT_EQ(AudioMixer::playingVoiceCount(), 1);
        c.act(source, parent);
        // Checked before the next step: silence must come from the act itself and not wait for an
        // update.
        EXPECT_EQ(AudioMixer::playingVoiceCount(), 0);
        EXPECT_TRUE(AllZero(Pull(256)));
        host.Step(5);
        if (c.destroys) {
            EXPECT_FALSE(ref);
            EXPECT_EQ(AudioMixer::voicesInUse(), voicesBefore);
            continue;
        }
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        // A pooled object taken again plays from the start.
        source->set_enabled(true);
        source->gameObject()->SetActive(true);
        parent->SetActive(true);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        Destroy(parent);
    }
}

TEST_P(AudioSourceTest, ASourceWithoutAClipOrOnAnInactiveObjectStaysSilent) {
    LogCapture capture;
    auto missing = Resources::Load<AudioClip>("Sounds/nothing");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Sounds/nothing"), 1);
    // Emptied so that the later check sees only what the source itself logs.
    capture.Clear();

    const int voicesBefore = AudioMixer::voicesInUse();
    AudioSource* source = Source(missing);
    // Without a clip there is no length to clamp or wrap the position to; this and Play must both
    // pass quietly.
    source->set_time(0.3f);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    host.Step(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(AllZero(Pull(256)));
    // Playing without a clip must not take a voice from the mixer.
    EXPECT_EQ(AudioMixer::voicesInUse(), voicesBefore);
    EXPECT_TRUE(capture.lines().empty());  // the failed load was the one report

    AudioSource* asleep = Source(Tone("asleep", 0.5));
    asleep->gameObject()->SetActive(false);
    asleep->Play();
    EXPECT_FALSE(asleep->isPlaying());
    // Unlike a missing clip, which the failed load has already reported, a play on an inactive
    // object is worth a warning that names the object.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Speaker"), 1);
    EXPECT_EQ(AudioMixer::playingVoiceCount(), 0);
}

// Runs each case twice and ends the test names in NoDevice or DummyDevice, so a failure tells
// which setup it came from.
INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DummyDevice" : "NoDevice"; });

// ---- the mix -----------------------------------------------------------------------

// No device here: only the test pulls buffers, so every cursor is known.
class AudioMixTest : public ::testing::Test, protected AudioFixture {};

TEST_F(AudioMixTest, APlayingSourceIsMixedAtItsVolume) {
    AudioSource* source = Source(Tone("tone", 1.0, 0.5f, -0.25f));
    for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        source->set_volume(volume);
        // A fresh start takes the volume at once, while changing it on a playing source would
        // glide across this buffer and fail the first samples.
        source->Stop();
        source->Play();
        const auto out = Pull(512);
        for (std::size_t i = 0; i < out.size(); i += 2) {
            // Exact, because the levels and volumes are powers of two or zero and their products
            // lose nothing in a float.
            ASSERT_EQ(out[i], 0.5f * volume) << i;
            ASSERT_EQ(out[i + 1], -0.25f * volume) << i;
        }
    }
    source->set_volume(1.7f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->set_volume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioMixTest, VolumeChangesGlideAcrossOneBuffer) {
    AudioSource* source = Source(Tone("fade", 1.0, 0.5f, 0.5f));
    source->Play();
    EXPECT_EQ(Pull(256)[0], 0.5f);
    source->set_volume(0.5f);
    const auto glide = Pull(256);
    // Samples are interleaved, so a step of two compares each left sample with the left one before
    // it. The fall must be strict, with no flat stretch or jump back.
    for (std::size_t i = 2; i < glide.size(); i += 2) ASSERT_LT(glide[i], glide[i - 2]) << i;
    EXPECT_GT(glide.front(), 0.25f);
    // The last frame's left sample: the glide lands exactly on 0.5 * 0.5 by the end of the buffer,
    // and the next one is flat.
    EXPECT_EQ(glide[glide.size() - 2], 0.25f);
    const auto held = Pull(256);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](float s) { return s == 0.25f; }));
}

TEST_F(AudioMixTest, TheMixStartsAtTheSourcesPositionAndEndsOrWrapsWithTheClip) {
    auto clip = Ramp("ramp", 100);
    AudioSource* source = Source(clip);
    // Frame 40 written as seconds, which the mixer has to turn back into the same frame.
    source->set_time(40.0f / kRate);
    source->Play();
    auto out = Pull(250);
    for (int i = 0; i < 250; ++i) {
        // 60 of the 100 frames remain after frame 40; the other 190 of the buffer must be silence.
        const float expected = i < 60 ? RampValue(40 + i) : 0.0f;
        ASSERT_EQ(At(out, i, 0), expected) << i;
        ASSERT_EQ(At(out, i, 1), -expected) << i;
    }
    // No step has run, so it is the mixer that retires the voice when it reaches the clip's end.
    EXPECT_EQ(AudioMixer::playingVoiceCount(), 0);

    // Stop also returns the position to the start, so the loop below begins at frame 0 and not at
    // 40.
    source->Stop();
    source->set_loop(true);
    source->Play();
    out = Pull(250);
    // The 250 frames pass the loop point twice, at 100 and 200, inside one buffer and without a
    // gap.
    for (int i = 0; i < 250; ++i) ASSERT_EQ(At(out, i, 0), RampValue(i % 100)) << i;
}

TEST_F(AudioMixTest, SourcesAddUpAndTheMasterOutputLimitsTheSum) {
    AudioSource* a = Source(Tone("a", 1.0, 0.25f, 0.75f));
    AudioSource* b = Source(Tone("b", 1.0, 0.5f, 0.75f));
    a->Play();
    b->Play();
    auto out = Pull(128);
    EXPECT_EQ(out[0], 0.75f);
    EXPECT_EQ(out[1], 1.5f);  // the plain sum; the limiter bounds what is heard
    // Index 255 is the right sample of the last of the 128 frames, so the sum holds to the end of
    // the buffer.
    EXPECT_EQ(out[255], 1.5f);

    // What the device plays: the same sum, late by the look-ahead, with one gain on
    // both channels that brings the louder one to the ceiling.
    constexpr int kLate = PeakLimiter::kLookAheadFrames;
    std::vector<float> heard(std::size_t{kLate + 64} * AudioMixer::kChannels);
    // The pulls above went straight to the mixer, so the limiter has seen nothing yet and its
    // delay still holds silence. The 64 extra frames are the first of the sum to come out.
    audio->Render(heard.data(), kLate + 64);
    for (int i = 0; i < kLate; ++i) ASSERT_EQ(At(heard, i, 1), 0.0f) << i;  // what was before the sum
    for (int i = kLate; i < kLate + 64; ++i) {
        // The gain is kCeiling / 1.5, set by the right side. Applied to 0.75 on the left it gives
        // half the ceiling, so the balance between the sides is kept.
        ASSERT_FLOAT_EQ(At(heard, i, 1), PeakLimiter::kCeiling) << i;
        ASSERT_FLOAT_EQ(At(heard, i, 0), PeakLimiter::kCeiling / 2.0f) << i;
    }

    b->Stop();
    out = Pull(128);
    // With b stopped only a remains, and stopping one source leaves the other's level alone.
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[1], 0.75f);
}

// ---- the device --------------------------------------------------------------------

// Waits (on the real clock: the device's thread runs at the real pace) until the
// device has pulled frames; false after a generous while.
bool DevicePulls(const AudioSystem& audio) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Compares with the count at the call, so frames pulled earlier do not pass for a running
    // device.
    const std::int64_t start = audio.framesPulled();
    while (audio.framesPulled() == start) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Holds no audio system, since each test opens one with settings of its own, and it has ended by
// the time TearDown runs.
class AudioDeviceTest : public ::testing::Test {
protected:
    GameHost host;
    void TearDown() override { Resources::Clear(true); }
};

TEST_F(AudioDeviceTest, TheDummyDriverOpensAndItsDeviceIsFedFromTheMixer) {
    for (int round = 0; round < 2; ++round) {  // and opens again after a shutdown
        SCOPED_TRACE(round);
        AudioSystem audio({.dummyDriver = true});
        ASSERT_TRUE(audio.deviceOpen());
        EXPECT_TRUE(AudioSystem::mixerOpen());
        EXPECT_EQ(audio.driverName(), "dummy");
        EXPECT_TRUE(DevicePulls(audio));

        Resources::SetRoots({host.dataDir()});
        WriteWav(host.dataDir() / "Sounds" / "hum.wav", kRate, 2,
                 std::vector<std::int16_t>(std::size_t{2} * kRate * 2, Pcm(0.5f)));
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->set_clip(Resources::Load<AudioClip>("Sounds/hum"));
        source->Play();
        std::vector<float> out(std::size_t{512} * AudioMixer::kChannels);
        AudioMixer::Mix(out.data(), 512);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.5f; }));
        // The source and its clip go before the audio system does at the end of the round, so the
        // next round starts with neither.
        Destroy(source->gameObject());
        Resources::Clear(true);
    }
    EXPECT_FALSE(AudioSystem::mixerOpen());
}

TEST_F(AudioDeviceTest, ADriverThatFailsFallsBackToTheDummyDriver) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the text getenv points to may change once setenv is called.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block ends the audio system before the variable is put back, so the device is
        // opened and closed under the same setting.
        LogCapture capture;
        AudioSystem audio;
        EXPECT_TRUE(audio.deviceOpen());
        EXPECT_EQ(audio.driverName(), "dummy");
        EXPECT_EQ(capture.Count(LogLevel::Warning, "dummy driver"), 1);
    }
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        // A variable that was not set is removed again, because one that is set but empty is not
        // the same state for later tests.
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST_F(AudioDeviceTest, NoSoundOpensNoDevice) {
    AudioSystem audio({.noSound = true});
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_FALSE(AudioSystem::mixerOpen());
    EXPECT_EQ(audio.driverName(), "");
    EXPECT_EQ(audio.framesPulled(), 0);
}

TEST_F(AudioDeviceTest, WithNoSoundDeviceOrServerNothingIsOpenedAndOneLineSaysSo) {
    const TempFolder empty;  // no snd folder, no server sockets
    // Both places searched for sound output point at the empty folder, so the outcome does not
    // depend on the machine running the test.
    const SoundOutputPlaces nowhere{.devices = empty.path(), .runtimeFolder = empty.path()};
    {
        LogCapture capture;
        AudioSystem audio({.soundOutputPlaces = nowhere});
        EXPECT_FALSE(audio.deviceOpen());
        EXPECT_FALSE(AudioSystem::mixerOpen());
        EXPECT_EQ(audio.driverName(), "");
        // One warning and nothing more: a machine without sound is a normal way to run and not an
        // error.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(capture.lines()[0].text, "No sound device or sound server found; running without sound");
    }
    // The dummy driver needs no sound card: headless runs and tests open it as before.
    AudioSystem dummy({.dummyDriver = true, .soundOutputPlaces = nowhere});
    EXPECT_TRUE(dummy.deviceOpen());
    EXPECT_EQ(dummy.driverName(), "dummy");
}

}  // namespace
