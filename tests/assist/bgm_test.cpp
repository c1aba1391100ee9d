#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "assist/bgm_manager.h"
#include "assist/bgm_player.h"
#include "base/log.h"
#include "core/saves/save_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"
#include "scene/game_scene.h"
#include "sound_fixture.h"

using Brannoc::Assist::AudioSourceSetting;
using Engine::GameObject;
using Kestrun::Assist::BGMManager;
using Kestrun::MainScene::BGMPlayer;

namespace {

// Replaces the clip loader with one that holds each decode until the test lets it go
// (or the load is cancelled), as a slow decode would. Shared with the loader's thread.
struct HeldMusic {
    std::atomic<bool> released{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> cancelled{false};  // a held decode ended because of a cancel

    static std::shared_ptr<HeldMusic> Install() {
        auto held = std::make_shared<HeldMusic>();
        Engine::Resources::RegisterLoader<Engine::AudioClip>({".wav"}, [held](const std::filesystem::path& file) {
            held->entered = true;
            // The bound only keeps a broken test from hanging.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!held->released && !Engine::Resources::LoadCancelled() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (Engine::Resources::LoadCancelled()) held->cancelled = true;
            return Engine::AudioClip::Load(file);
        });
        return held;
    }
    void WaitUntilEntered() const {
        for (int i = 0; i < 10000 && !entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

class BGMTest : public sound_test::SoundFixture {
protected:
    BGMManager* music = GameObject::Create("BGMManager")->AddComponent<BGMManager>();
    // Played before, so they start at once.
    std::string a = Known(Clip("musicA", 4.0));
    std::string b = Known(Clip("musicB", 4.0));
    std::string c = Known(Clip("musicC", 4.0));

    static std::string Known(std::string path) {
        AudioSourceSetting::GetAudioClip(path);
        return path;
    }
    // The live music source of the clip, if any.
    std::shared_ptr<AudioSourceSetting> Playing(const std::string& clip) {
        for (const auto& setting : Music()) {
            if (setting->GetClipPath() == clip && !setting->GetIsStop()) return setting;
        }
        return nullptr;
    }
    // Steps frames, giving a decode in the background time to end, until the clip's music
    // is live; then calls each after every step (a bound keeps a broken test from hanging).
    std::shared_ptr<AudioSourceSetting> StepUntilPlaying(const std::string& clip, const std::function<void()>& each) {
        for (int i = 0; i < 10000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.Step();
            each();
            if (auto setting = Playing(clip)) return setting;
        }
        return nullptr;
    }

    // The live music sources, in clip path and id order.
    std::vector<std::shared_ptr<AudioSourceSetting>> Music() {
        const auto& set = sound->audioGroup["BGM"];
        return {set.begin(), set.end()};
    }
    // The one live music source; fails when there is not exactly one.
    std::shared_ptr<AudioSourceSetting> Only() {
        auto all = Music();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
    float Volume(const std::shared_ptr<AudioSourceSetting>& s) { return SourceOf(s)->volume(); }

    BGMPlayer* Player(double priority, const std::string& clip, float volume = 1.0f, bool enabled = true) {
        GameObject* go = GameObject::Create("Player" + clip);
        go->SetActive(false);  // settings first, as a scene sets them before enabling
        auto* player = go->AddComponent<BGMPlayer>();
        player->priority = priority;
        player->clipPath = clip;
        player->volume = volume;
        player->startTime = 0.5f;
        if (enabled) go->SetActive(true);
        return player;
    }
};

TEST_F(BGMTest, TheFirstMusicFadesInFromSilenceWithoutAFadeOut) {
    music->PlayBGM(a, 1.25f, 0.8f);
    auto first = Only();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetClipPath(), a);
    EXPECT_FLOAT_EQ(first->GetTime(), 1.25f);
    EXPECT_TRUE(SourceOf(first)->isPlaying());
    EXPECT_TRUE(SourceOf(first)->loop());
    EXPECT_TRUE(music->isInit);
    EXPECT_FALSE(music->bgmTransitionHandle.IsRunning());  // ran to its end within the call
    for (int k = 0; k < 30; ++k) {
        ASSERT_FLOAT_EQ(Volume(first), 0.8f / 30.0f * static_cast<float>(k)) << k;
        host.Step();
    }
    EXPECT_FLOAT_EQ(Volume(first), 0.8f);
    host.Step(300);  // looping music is never released on its own
    EXPECT_EQ(Only(), first);
}

TEST_F(BGMTest, AnotherClipFadesOutReleasesAndFadesTheNewOneIn) {
    sound->SetUserVolumeByGroup("BGM", 0.5f);
    music->PlayBGM(a, 0, 1.0f);
    host.Step(40);
    auto old = Only();
    ASSERT_FLOAT_EQ(Volume(old), 0.5f);

    music->PlayBGM(b, 0.5f, 0.6f);
    for (int k = 0; k < 30; ++k) {
        ASSERT_EQ(Only(), old) << k;
        ASSERT_FLOAT_EQ(Volume(old), 0.5f + (0.0f - 0.5f) / 30.0f * static_cast<float>(k)) << k;
        host.Step();
    }
    auto fresh = Only();
    ASSERT_NE(fresh, old);
    EXPECT_TRUE(old->GetIsStop());
    EXPECT_EQ(fresh->GetClipPath(), b);
    EXPECT_FLOAT_EQ(fresh->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(Volume(fresh), 0.0f);
    host.Step(30);
    EXPECT_FLOAT_EQ(Volume(fresh), 0.6f * 0.5f);
}

TEST_F(BGMTest, ASecondRequestWithinTheFadeOutWinsAndStartsItsClipAnew) {
    music->PlayBGM(a, 0.5f, 1.0f);
    host.Step(60);
    auto firstA = Only();
    host.Step(30);  // 1.5 s into the clip

    music->PlayBGM(b, 0, 1.0f);
    host.Step(15);
    music->PlayBGM(a, 0.5f, 1.0f);
    for (int k = 0; k < 29; ++k) {
        host.Step();
        ASSERT_EQ(Only(), firstA) << k;  // still fading out, B never started
    }
    EXPECT_FALSE(sound->audioIdCounter.contains(b));
    host.Step();
    auto secondA = Only();
    ASSERT_NE(secondA, firstA);
    EXPECT_EQ(secondA->GetClipPath(), a);
    EXPECT_EQ(secondA->GetId(), 1);
    EXPECT_FLOAT_EQ(secondA->GetTime(), 0.5f);  // anew, at its start time
    EXPECT_FALSE(sound->audioIdCounter.contains(b));
    host.Step(30);
    EXPECT_FLOAT_EQ(Volume(secondA), 1.0f);
    EXPECT_EQ(music->prevClipPath, a);
}

TEST_F(BGMTest, TheSameClipOnlyFadesToTheNewVolume) {
    music->PlayBGM(a, 0, 1.0f);
    host.Step(40);
    auto playing = Only();
    const float position = playing->GetTime();
    music->PlayBGM(a, 0, 0.4f);
    host.Step(15);
    EXPECT_NEAR(Volume(playing), 0.7f, 1e-5f);
    host.Step(15);
    EXPECT_EQ(Only(), playing);
    EXPECT_FLOAT_EQ(Volume(playing), 0.4f);
    EXPECT_GT(playing->GetTime(), position);  // not restarted
    EXPECT_EQ(sound->audioIdCounter[a], 1);
}

TEST_F(BGMTest, ARepeatedRequestDuringTheTransitionSetsTheVolumeTheNewClipFadesTo) {
    music->PlayBGM(a, 0, 1.0f);
    host.Step(40);
    auto old = Only();
    music->PlayBGM(b, 0, 0.3f);
    host.Step(10);
    const float fading = Volume(old);
    music->PlayBGM(b, 0, 0.9f);
    host.Step();
    EXPECT_LT(Volume(old), fading);  // the old music keeps going down
    host.Step(19);
    auto fresh = Only();
    EXPECT_EQ(fresh->GetClipPath(), b);
    EXPECT_FLOAT_EQ(Volume(fresh), 0.0f);
    host.Step(30);
    EXPECT_FLOAT_EQ(Volume(fresh), 0.9f);
}

TEST_F(BGMTest, TheHighestPriorityPlayerPlaysInEitherOrder) {
    for (bool lowFirst : {true, false}) {
        SCOPED_TRACE(lowFirst ? "low first" : "high first");
        BGMPlayer* low = nullptr;
        BGMPlayer* high = nullptr;
        if (lowFirst) {
            low = Player(1, a);
            high = Player(2, b);
        } else {
            high = Player(2, b);
            low = Player(1, a);
        }
        host.Step(60);
        EXPECT_EQ(Only()->GetClipPath(), b);

        high->gameObject()->SetActive(false);  // back to the priority-1 music
        host.Step(30);
        EXPECT_EQ(Only()->GetClipPath(), a);
        host.Step(30);
        EXPECT_FLOAT_EQ(Volume(Only()), 1.0f);

        low->gameObject()->SetActive(false);  // the last one: the music goes on
        host.Step(60);
        EXPECT_EQ(Only()->GetClipPath(), a);
        EXPECT_EQ(BGMPlayer::bgmPlayerList.Count(), 0);
        Engine::DestroyImmediate(low->gameObject());
        Engine::DestroyImmediate(high->gameObject());
    }
}

TEST_F(BGMTest, AmongEqualPrioritiesTheLaterEnabledPlays) {
    Player(1, a);
    BGMPlayer* later = Player(1, b);
    host.Step(60);
    EXPECT_EQ(Only()->GetClipPath(), b);
    Player(0, c);  // lower: changes nothing
    host.Step(60);
    EXPECT_EQ(Only()->GetClipPath(), b);
    EXPECT_EQ(sound->audioIdCounter.count(c), 0u);
    later->set_enabled(false);
    host.Step(30);
    EXPECT_EQ(Only()->GetClipPath(), a);
}

TEST_F(BGMTest, AHigherPlayerWithTheSameClipFadesWithoutRestarting) {
    Player(1, a, 1.0f);
    host.Step(60);
    auto playing = Only();
    Player(5, a, 0.2f);
    host.Step(30);
    EXPECT_EQ(Only(), playing);
    EXPECT_FLOAT_EQ(Volume(playing), 0.2f);
}

TEST_F(BGMTest, PlayersEnabledBeforeTheManagerWaitForTheNextChange) {
    Engine::DestroyImmediate(music->gameObject());
    ASSERT_EQ(BGMManager::instance, nullptr);
    Player(3, b);
    host.Step(60);
    EXPECT_TRUE(Music().empty());
    EXPECT_EQ(BGMPlayer::bgmPlayerList.Count(), 1);

    GameObject::Create("BGMManager2")->AddComponent<BGMManager>();
    host.Step(60);
    EXPECT_TRUE(Music().empty());
    Player(1, a);  // any enable asks again; the highest still wins
    EXPECT_EQ(Only()->GetClipPath(), b);

    Engine::Ref<GameObject> extra = GameObject::Create("BGMManager3");
    extra->AddComponent<BGMManager>();
    EXPECT_FALSE(extra);
}

TEST_F(BGMTest, NewMusicStartsWhenDecodedAsFarIntoTheClipAsItIsLate) {
    const struct {
        const char* what;
        bool first;       // the first music of the run, or one after a fade-out of a
        float startTime;  // in a clip of 4 s
        int heldFrames;   // frames its decode is held after the request
        float minLate;    // seconds it is late at least
    } cases[] = {
        {"the first music", true, 1.25f, 20, 20.0f / 60.0f},
        {"the first music, late past the clip's end: the loop wraps", true, 3.9f, 30, 0.5f},
        {"after a fade-out, decoded late", false, 0.5f, 45, 15.0f / 60.0f},
        {"after a fade-out, released before it ends", false, 0.5f, 10, 0.0f},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<AudioSourceSetting> old;
        if (!c.first) {
            music->PlayBGM(a, 0, 1.0f);
            host.Step(40);
            old = Only();
        }
        auto held = HeldMusic::Install();
        const std::string fresh = Clip("fresh" + std::to_string(n++), 4.0);
        music->PlayBGM(fresh, c.startTime, 0.6f);
        // When the music is due: at once, or once the old music has faded out.
        double due = c.first ? Engine::Time::unscaledTime() : -1.0;
        const auto noteDue = [&] {
            if (due < 0.0 && old->GetIsStop()) due = Engine::Time::unscaledTime();
        };
        for (int k = 0; k < c.heldFrames; ++k) {
            host.Step();
            noteDue();
            ASSERT_EQ(Playing(fresh), nullptr) << k;
        }
        held->released = true;
        const auto started = StepUntilPlaying(fresh, noteDue);
        ASSERT_NE(started, nullptr);
        ASSERT_GE(due, 0.0);
        const auto late = static_cast<float>(Engine::Time::unscaledTime() - due);
        EXPECT_GE(late, c.minLate - 1e-4f);
        EXPECT_NEAR(started->GetTime(), std::fmod(c.startTime + late, 4.0f), 1e-4f);
        EXPECT_TRUE(SourceOf(started)->isPlaying());
        EXPECT_TRUE(SourceOf(started)->loop());
        EXPECT_TRUE(music->isInit);
        EXPECT_FLOAT_EQ(Volume(started), 0.0f);  // and it fades in from there
        host.Step(30);
        EXPECT_FLOAT_EQ(Volume(started), 0.6f);
        EXPECT_EQ(Only(), started);

        // Back to silence with a clean manager for the next case.
        sound->StopAll();
        Engine::DestroyImmediate(music->gameObject());
        music = GameObject::Create("BGMManager")->AddComponent<BGMManager>();
    }
}

TEST_F(BGMTest, MusicDecodingWhenTheGameEndsIsCancelled) {
    const struct {
        const char* what;
        std::function<void()> end;
    } ways[] = {
        {"the manager is destroyed", [this] { Engine::DestroyImmediate(music->gameObject()); }},
        {"the audio system goes", [this] { audio.reset(); }},
        {"another music is asked for", [this] { music->PlayBGM(a, 0); }},
    };
    int n = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        if (BGMManager::instance == nullptr) music = GameObject::Create("BGMManager")->AddComponent<BGMManager>();
        auto held = HeldMusic::Install();
        music->PlayBGM(Clip("held" + std::to_string(n++), 4.0), 0);
        held->WaitUntilEntered();
        host.Step(3);
        way.end();
        EXPECT_TRUE(held->cancelled);
    }
}

TEST_F(BGMTest, MusicThatCannotBeLoadedIsLoggedOnce) {
    std::filesystem::create_directories(host.dataDir() / "Sounds" / "Test");
    std::ofstream(host.dataDir() / "Sounds" / "Test" / "broken.wav") << "RIFF and nothing else";
    for (const std::string path : {"Sounds/Test/missing", "Sounds/Test/broken"}) {
        SCOPED_TRACE(path);
        Engine::LogCapture capture;
        music->PlayBGM(path, 0);
        ASSERT_NE(StepUntilPlaying(path, [] {}), nullptr);  // a source without a clip: silent
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error, path), 1);
        music->PlayBGM(a, 0);
        host.Step(40);
        music->PlayBGM(path, 0);  // known by now not to load: nothing new is logged
        host.Step(40);
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error, ""), 1);
        music->PlayBGM(a, 0);
        host.Step(40);
    }
}

// The real game scene with its sound part: managers, pool and the main music.
class SoundBuilderTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine::AudioSystem> audio =
        std::make_unique<Engine::AudioSystem>(Engine::AudioSettings{.noSound = true});
    PlayerDataClass saved = SaveManager::data;
    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("ferrowin-bgm-" + std::to_string(::getpid()));

    void SetUp() override {
        sound_test::WriteTone(assets / "Sounds" / "BGM" / "Main.wav", 3.0);
        Engine::Resources::SetRoots({assets});
        AudioSourceSetting::cachedClips.clear();
    }
    void TearDown() override {
        SaveManager::data = saved;
        AudioSourceSetting::cachedClips.clear();
        Engine::Resources::Clear(true);
        std::filesystem::remove_all(assets);
    }
};

TEST_F(SoundBuilderTest, TheGameSceneFadesItsMusicIn) {
    GameHost host(GameScene::Build);
    auto* sound = Brannoc::Assist::SoundManager::instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(BGMManager::instance, nullptr);
    ASSERT_NE(Brannoc::Assist::ResourceObjectPooler::instance, nullptr);
    host.Find("World/GameSceneBGM");
    // The music decodes in the background and fades in from when it starts.
    const auto& set = sound->audioGroup["BGM"];
    for (int i = 0; i < 10000 && set.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        host.Step();
    }
    ASSERT_EQ(set.size(), 1u);
    const auto main = *set.begin();
    EXPECT_EQ(main->GetClipPath(), "Sounds/BGM/Main");
    auto* source = main->GetInstance()->GetComponent<Engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    host.Step(15);
    EXPECT_NEAR(source->volume(), 0.35f, 1e-5f);
    host.Step(15);
    // A new player has nothing muted.
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("SFX"), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("BGM"), 1.0f);
}

}  // namespace
