#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "assist/bgm_manager.h"
#include "assist/bgm_player.h"
#include "core/save_manager.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "scene/game_scene.h"
#include "sound_fixture.h"

using Brannoc::Assist::AudioSourceSetting;
using Engine::GameObject;
using Kestrun::Assist::BGMManager;
using Kestrun::MainScene::BGMPlayer;

namespace {

class BGMTest : public sound_test::SoundFixture {
protected:
    BGMManager* music = GameObject::Create("BGMManager")->AddComponent<BGMManager>();
    std::string a = Clip("musicA", 4.0);
    std::string b = Clip("musicB", 4.0);
    std::string c = Clip("musicC", 4.0);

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
    const auto& set = sound->audioGroup["BGM"];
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
