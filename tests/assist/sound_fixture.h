/*
 * Gives sound tests a complete but silent setup: a host, an audio system without a device, a pool
 * and a sound manager. Tests write short WAV files into the host's data folder with Clip, play
 * them by the returned path and step the host to let time pass. The remaining helpers look into
 * the manager's table of live sources, which is keyed by clip path and then by id. The clip cache
 * and the resource roots are shared by the process, so the fixture sets them up and clears them
 * around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assist/audio_source_setting.h"
#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "scene/sound_builder.h"
#include "support/game_host.h"

namespace sound_test {

// A mono 16-bit WAV of a quiet tone, seconds long, at the mixer's rate.
inline void WriteTone(const std::filesystem::path& file, double seconds) {
    const int rate = Engine::AudioMixer::kSampleRate;
    const auto frames = static_cast<std::uint32_t>(std::llround(seconds * rate));
    std::vector<char> b;
    // WAV numbers are little-endian, so the lowest byte goes first: put(16, 4) appends 10 00 00 00
    // in hex.
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Chunk tags are exactly four bytes without a terminator, hence the trailing space in "fmt ".
    auto text = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    text("RIFF");
    // The RIFF size leaves out its own tag and size field: 36 remaining header bytes plus two
    // bytes per frame.
    put(36 + frames * 2, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The peak of 2000 stays well inside the 16-bit range, so the cast cannot overflow.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(2000.0 * std::sin(i * 0.05)))), 2);
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

// A headless host on the stepped clock with no sound device, the audio source template,
// a pool and a sound manager; clips are WAVs written into the host's data folder.
class SoundFixture : public ::testing::Test {
protected:
    // Declared before the host so that it exists when the managers are built and, as members are
    // destroyed in reverse order, outlives them.
    std::unique_ptr<Engine::AudioSystem> audio =
        std::make_unique<Engine::AudioSystem>(Engine::AudioSettings{.noSound = true});
    Brannoc::Assist::ResourceObjectPooler* pool = nullptr;
    Brannoc::Assist::SoundManager* sound = nullptr;
    GameHost host{[this] { BuildManagers(); }};

    SoundFixture() {
        Engine::Resources::SetRoots({host.dataDir()});
        Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
    }
    ~SoundFixture() override {
        Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
        Engine::Resources::Clear(true);
    }

    // Runs during the host's construction, before the constructor body sets the resource roots, so
    // no clip can be loaded from the data folder here.
    void BuildManagers() {
        RegisterSoundTemplates();
        pool = Engine::GameObject::Create("Pool")->AddComponent<Brannoc::Assist::ResourceObjectPooler>();
        sound = Engine::GameObject::Create("SoundManager")->AddComponent<Brannoc::Assist::SoundManager>();
    }

    // "Sounds/Test/<name>" with a clip of that length.
    std::string Clip(const std::string& name, double seconds) {
        WriteTone(host.dataDir() / "Sounds" / "Test" / (name + ".wav"), seconds);
        return "Sounds/Test/" + name;
    }

    static Engine::AudioSource* SourceOf(const std::shared_ptr<Brannoc::Assist::AudioSourceSetting>& s) {
        return s->GetInstance()->GetComponent<Engine::AudioSource>();
    }
    // Compares the stored pointer as well, so another setting under the same path and id does not
    // count as live.
    bool IsLive(const std::shared_ptr<Brannoc::Assist::AudioSourceSetting>& s) const {
        auto table = sound->audioSourcesInPlaying.find(s->GetClipPath());
        return table != sound->audioSourcesInPlaying.end() && table->second.contains(s->GetId()) &&
               table->second.at(s->GetId()) == s;
    }
    std::size_t LiveCount(const std::string& clipPath) const {
        // Uses find because operator[] would add an empty table, and the act of asking would then
        // change what the tests inspect.
        auto table = sound->audioSourcesInPlaying.find(clipPath);
        return table == sound->audioSourcesInPlaying.end() ? 0 : table->second.size();
    }
};

}  // namespace sound_test
