/*
 * Exercises the sound manager from starting a sound to releasing its pooled object, with time
 * moved by hand at 60 frames per second. Play returns a setting that the manager files by clip
 * path and id and, if it has a group, also under that group; a release must clear both and give
 * the object back. Volumes are the product of a user factor and a game factor per group, applied
 * to live sources at once or through a fade. Several tests hold on to a setting after its release,
 * to show that it no longer affects the object's next user.
 */
#include "assist/sound_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "assist/play_click_sound.h"
#include "base/log.h"
#include "core/saves/save_manager.h"
#include "core/start_sound_setter.h"
#include "engine/objects/transform.h"
#include "sound_fixture.h"

using Brannoc::Assist::SoundManager;
using Engine::GameObject;

namespace {

class SoundManagerTest : public sound_test::SoundFixture {};

TEST_F(SoundManagerTest, OneShotsCountIdsPerClipAndAreReleasedOneClipLengthAfterTheirOwnStart) {
    const std::string pop = Clip("pop", 0.5);  // 30 frames
    const std::string hit = Clip("hit", 0.25);

    auto first = sound->Play(pop, false, false, 0, "SFX");
    ASSERT_NE(first, nullptr);
    host.Step(10);
    auto second = sound->Play(pop, false, false, 0, "SFX");
    auto other = sound->Play(hit, false, false, 0, "SFX");
    // Each clip path has its own counter, so the first hit gets id 0 although two pops were
    // started before or beside it.
    EXPECT_EQ(first->GetId(), 0);
    EXPECT_EQ(second->GetId(), 1);
    EXPECT_EQ(other->GetId(), 0);
    EXPECT_NE(first->GetInstance(), second->GetInstance());
    EXPECT_EQ(first->GetInstance()->transform()->parent(), sound->transform());
    EXPECT_EQ(LiveCount(pop), 2u);

    // 10 + 19 = 29 frames, one short of the 30 that 0.5 s takes. The next step releases the first
    // pop, while the second, started at frame 10, has to last until frame 40.
    host.Step(19);  // 29 frames after the first start
    EXPECT_TRUE(IsLive(first));
    EXPECT_TRUE(SourceOf(first)->isPlaying());
    host.Step(1);
    EXPECT_FALSE(IsLive(first));
    EXPECT_TRUE(first->GetIsStop());
    EXPECT_FALSE(first->GetInstance()->activeSelf());
    EXPECT_EQ(first->GetInstance()->transform()->parent(), pool->poolingObjectGroupParent->transform());
    EXPECT_EQ(sound->audioGroup["SFX"].count(first), 0u);
    EXPECT_FALSE(IsLive(other));  // 15 frames: gone at frame 25
    EXPECT_TRUE(IsLive(second));

    host.Step(9);
    EXPECT_TRUE(IsLive(second));
    host.Step(1);
    EXPECT_FALSE(IsLive(second));
    EXPECT_EQ(LiveCount(pop), 0u);

    // The pooled object comes back for the next sound, and ids go on counting.
    auto third = sound->Play(pop, false, false, 0, "SFX");
    EXPECT_EQ(third->GetId(), 2);
    // The objects went back in the order hit, first, second, and the pool gives out the latest
    // return first.
    EXPECT_EQ(third->GetInstance(), second->GetInstance());
    EXPECT_TRUE(SourceOf(third)->isPlaying());
}

TEST_F(SoundManagerTest, RewindRestartsTheLiveCopyAndNeverReleasesIt) {
    const std::string pop = Clip("pop", 0.5);
    auto made = sound->Play(pop, false, true, 0, "SFX");
    ASSERT_NE(made, nullptr);
    host.Step(12);
    // 12 frames are 0.2 s, so the position has clearly moved before the rewind puts it at 0.1 s.
    EXPECT_GT(made->GetTime(), 0.15f);

    auto again = sound->Play(pop, false, true, 0.1f, "SFX");
    EXPECT_EQ(again, made);
    EXPECT_FLOAT_EQ(again->GetTime(), 0.1f);
    EXPECT_EQ(LiveCount(pop), 1u);
    // Still 1, as the rewind reused the live setting and took no new id.
    EXPECT_EQ(sound->audioIdCounter[pop], 1);

    host.Step(120);  // far past its end: it has stopped playing but stays live for reuse
    EXPECT_TRUE(IsLive(made));
    EXPECT_FALSE(SourceOf(made)->isPlaying());
    EXPECT_TRUE(made->GetInstance()->activeSelf());

    EXPECT_EQ(sound->Play(pop, false, true, 0, "SFX"), made);
    EXPECT_TRUE(SourceOf(made)->isPlaying());

    // Without rewind the same clip gets a second source.
    auto separate = sound->Play(pop, false, false, 0, "SFX");
    EXPECT_NE(separate, made);
    EXPECT_EQ(separate->GetId(), 1);
}

TEST_F(SoundManagerTest, UserAndGameVolumesMultiplyAndReachLiveSourcesOfTheirGroupOnly) {
    const std::string loop = Clip("loop", 1.0);
    sound->SetUserVolumeByGroup("SFX", 0);  // muted
    auto sfx = sound->Play(loop, true, false, 0, "SFX");
    auto none = sound->Play(loop, true, false, 0, "");
    EXPECT_FLOAT_EQ(SourceOf(sfx)->volume(), 0.0f);
    EXPECT_FLOAT_EQ(SourceOf(none)->volume(), 1.0f);
    // A sound with an empty group is not filed under any group, which is why group volumes never
    // reach it in the steps below.
    EXPECT_EQ(sound->audioGroup.count(""), 0u);

    struct Step {
        const char* what;
        bool user;  // user volume, else game volume
        const char* group;
        float value;
        float sfxVolume;
    };
    // The steps build on each other, with sfxVolume as user factor times game factor. After the
    // game volume drops to 0.5, muting gives 0 x 0.5 = 0 and unmuting gives 1 x 0.5 = 0.5, so the
    // mute does not overwrite the game volume.
    const Step steps[] = {
        {"unmute", true, "SFX", 1.0f, 1.0f},
        {"game volume down", false, "SFX", 0.5f, 0.5f},
        {"mute again", true, "SFX", 0.0f, 0.0f},
        {"unmute keeps the game volume", true, "SFX", 1.0f, 0.5f},
        {"the empty group reaches no source", false, "", 0.25f, 0.5f},
        {"another group", true, "BGM", 0.0f, 0.5f},
    };
    for (const Step& s : steps) {
        if (s.user) {
            sound->SetUserVolumeByGroup(s.group, s.value);
        } else {
            sound->SetVolumeByGroup(s.group, s.value, 0);
        }
        EXPECT_FLOAT_EQ(SourceOf(sfx)->volume(), s.sfxVolume) << s.what;
        EXPECT_FLOAT_EQ(SourceOf(none)->volume(), 1.0f) << s.what;
    }
    EXPECT_FLOAT_EQ(sound->GetVolumeByGroup("SFX"), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("SFX"), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetFinalVolumeByGroup("SFX"), 0.5f);

    // Queries of an unknown group answer 1 without entering it; the final volume enters it.
    sound->defaultVolume = 0.5f;
    EXPECT_FLOAT_EQ(sound->GetVolumeByGroup("Voice"), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("Voice"), 1.0f);
    EXPECT_FALSE(sound->groupVolume.contains("Voice"));
    // Both factors are entered at defaultVolume, so the result is 0.5 x 0.5 = 0.25, although the
    // two queries above answered 1 for the same group.
    EXPECT_FLOAT_EQ(sound->GetFinalVolumeByGroup("Voice"), 0.25f);
    EXPECT_TRUE(sound->groupVolume.contains("Voice"));
}

TEST_F(SoundManagerTest, SetVolumeAllCoversKnownGroupsAndGroupsMetLater) {
    const std::string loop = Clip("loop", 1.0);
    auto sfx = sound->Play(loop, true, false, 0, "SFX");
    sound->SetUserVolumeByGroup("BGM", 0.5f);
    // Sets the game factor of groups that already have one and also becomes the default for groups
    // met later. User factors already set are kept.
    sound->SetVolumeAll(0.4f);
    EXPECT_FLOAT_EQ(SourceOf(sfx)->volume(), 0.4f);
    // BGM has only a user volume so far: no game volume entry to set, but it is met at
    // defaultVolume when its first source is made.
    EXPECT_FALSE(sound->groupVolume.contains("BGM"));
    auto music = sound->Play(loop, true, false, 0, "BGM");
    // The user factor 0.5 set earlier times the new default 0.4.
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), 0.2f);
    auto voice = sound->Play(loop, true, false, 0, "Voice");  // met now: both factors 0.4
    EXPECT_FLOAT_EQ(SourceOf(voice)->volume(), 0.4f * 0.4f);
}

TEST_F(SoundManagerTest, AFadeStepsOncePerFrameAndEndsOnTheLatestTarget) {
    const std::string loop = Clip("loop", 2.0);
    sound->SetUserVolumeByGroup("BGM", 0.5f);
    auto music = sound->Play(loop, true, false, 0, "BGM");
    ASSERT_FLOAT_EQ(SourceOf(music)->volume(), 0.5f);

    sound->SetVolumeByGroup("BGM", 0.8f, 0.5f);  // to 0.8 x 0.5 in 30 frames
    const float start = 0.5f;
    const float dest = 0.8f * 0.5f;
    for (int k = 0; k < 30; ++k) {
        // Linear from 0.5 to 0.4. At k = 0 the volume is still the start value, since the fade
        // request itself does not move it; at k = 15 it is 0.45, and the 30th step lands on the
        // target.
        const float expected = start + (dest - start) / 30.0f * static_cast<float>(k);
        ASSERT_FLOAT_EQ(SourceOf(music)->volume(), expected) << "frame " << k;
        host.Step();
    }
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), dest);
    EXPECT_FALSE(music->volumeLerpHandle.IsRunning());

    // A user volume change during a fade moves where it ends instead of jumping.
    sound->SetVolumeByGroup("BGM", 0.0f, 0.5f);
    host.Step(10);
    // A third of the way from 0.4 to 0, so about 0.27. Muting the user factor now must leave this
    // value to the running fade.
    const float before = SourceOf(music)->volume();
    sound->SetUserVolumeByGroup("BGM", 0.0f);
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), before);
    host.Step(20);
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), 0.0f);
    sound->SetUserVolumeByGroup("BGM", 1.0f);
    sound->SetVolumeByGroup("BGM", 1.0f, 0.5f);
    host.Step(10);
    sound->SetUserVolumeByGroup("BGM", 0.6f);  // the fade now ends on 0.6
    // 10 + 20 frames make up the original 0.5 s, so the new target did not restart the fade's
    // clock.
    host.Step(20);
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), 0.6f);

    // A zero duration, or one shorter than a frame, sets the volume at once.
    sound->SetVolumeByGroup("BGM", 0.5f, 0);
    // Game factor 0.5 times the user factor 0.6 that is still set.
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), 0.3f);
    // 0.01 s is about 0.6 of a frame, too short for even one step.
    sound->SetVolumeByGroup("BGM", 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), 0.6f);
}

TEST_F(SoundManagerTest, StopsReleaseBySettingClipGroupOrAll) {
    const std::string a = Clip("a", 1.0);
    const std::string b = Clip("b", 1.0);
    auto a0 = sound->Play(a, true, false, 0, "SFX");
    auto a1 = sound->Play(a, true, false, 0, "BGM");
    auto b0 = sound->Play(b, true, false, 0, "SFX");
    auto b1 = sound->Play(b, true, false, 0, "");

    // An unknown group or clip path is accepted and stops nothing.
    sound->StopByGroup("Nothing");
    sound->StopAllByClipPath("Sounds/Test/none");
    EXPECT_EQ(LiveCount(a) + LiveCount(b), 4u);

    sound->StopAllByClipPath(a);
    EXPECT_FALSE(IsLive(a0));
    EXPECT_FALSE(IsLive(a1));
    EXPECT_FALSE(a0->GetInstance()->activeSelf());
    // Stopping by clip has to clear the group sets too, or a later StopByGroup would meet settings
    // already released. The one left under SFX is b0.
    EXPECT_TRUE(sound->audioGroup["BGM"].empty());
    EXPECT_EQ(sound->audioGroup["SFX"].size(), 1u);

    sound->StopByGroup("SFX");
    EXPECT_FALSE(IsLive(b0));
    // b1 was played with an empty group, so no group stop reaches it.
    EXPECT_TRUE(IsLive(b1));
    EXPECT_FALSE(SourceOf(b0)->isPlaying() && b0->GetInstance()->activeInHierarchy());

    auto b2 = sound->Play(b, true, false, 0, "SFX");
    EXPECT_EQ(b2->GetId(), 2);  // ids are never reused
    sound->StopByAudioSourceSetting(b1);
    // A second release must not return the object again, since the pool may already have given it
    // to another sound.
    sound->StopByAudioSourceSetting(b1);  // already released: nothing
    EXPECT_FALSE(IsLive(b1));
    EXPECT_TRUE(IsLive(b2));
    sound->StopAll();
    EXPECT_TRUE(sound->audioSourcesInPlaying.empty());
    EXPECT_TRUE(sound->audioGroup.empty());
    EXPECT_FALSE(b2->GetInstance()->activeSelf());
    // Nothing is counted as handed out any more, so each source object went back to the pool.
    EXPECT_EQ(pool->pooledObjects.size(), 0u);
}

TEST_F(SoundManagerTest, AOneShotStoppedEarlyIsNotReleasedAgainWhenItsClipWouldHaveEnded) {
    const std::string pop = Clip("pop", 0.5);
    const std::string loop = Clip("loop", 1.0);
    auto shot = sound->Play(pop, false, false, 0, "SFX");
    GameObject* object = shot->GetInstance();
    host.Step(5);
    sound->StopByAudioSourceSetting(shot);
    // Stopping must also cancel the routine that waits for the clip's end; it had 25 of its 30
    // frames left.
    EXPECT_FALSE(shot->GetDestroyHandle().IsRunning());

    // The pooled object now carries a loop; the old routine would have handed it back.
    auto music = sound->Play(loop, true, false, 0, "BGM");
    ASSERT_EQ(music->GetInstance(), object);
    // 60 frames go well past the point where the cancelled release would have fired.
    host.Step(60);
    EXPECT_TRUE(IsLive(music));
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(SourceOf(music)->isPlaying());
}

TEST_F(SoundManagerTest, AFadeOnAReleasedSourceLeavesTheRecycledObjectAlone) {
    const std::string loop = Clip("loop", 1.0);
    auto first = sound->Play(loop, true, false, 0, "SFX");
    // The fade would take 30 frames. It is cut off after 5, and the 40 frames stepped later would
    // expose it if it still wrote to the shared object.
    first->SetVolumeLerp(0.0f, 0.5f);
    host.Step(5);
    sound->StopByAudioSourceSetting(first);
    auto second = sound->Play(loop, true, false, 0, "SFX");
    ASSERT_EQ(second->GetInstance(), first->GetInstance());
    host.Step(40);
    EXPECT_FLOAT_EQ(SourceOf(second)->volume(), 1.0f);
    first->SetVolume(0.2f);  // a caller holding the released setting cannot reach it either
    EXPECT_FLOAT_EQ(SourceOf(second)->volume(), 1.0f);
}

TEST_F(SoundManagerTest, AClipThatFailsToLoadIsCachedEmptyAndPlaysSilently) {
    Engine::LogCapture log;
    auto missing = sound->Play("Sounds/Test/missing", false, false, 0, "SFX");
    ASSERT_NE(missing, nullptr);
    const auto errors = log.lines().size();
    EXPECT_GE(errors, 1u);
    // Checked before the lookup below, because operator[] would itself insert a null entry and
    // hide a missing one.
    ASSERT_TRUE(Brannoc::Assist::AudioSourceSetting::cachedClips.contains("Sounds/Test/missing"));
    EXPECT_EQ(Brannoc::Assist::AudioSourceSetting::cachedClips["Sounds/Test/missing"], nullptr);
    EXPECT_FALSE(SourceOf(missing)->isPlaying());
    EXPECT_FLOAT_EQ(missing->GetClipDuration(), 0.0f);

    auto again = sound->Play("Sounds/Test/missing", false, false, 0, "SFX");
    EXPECT_EQ(log.lines().size(), errors);  // not looked up again
    host.Step();                            // its release waits the shortest wait
    EXPECT_FALSE(IsLive(missing));
    EXPECT_FALSE(IsLive(again));
}

TEST_F(SoundManagerTest, WorksWithoutAPoolAndASecondManagerRemovesItself) {
    const std::string pop = Clip("pop", 0.5);
    Engine::DestroyImmediate(pool->gameObject());
    ASSERT_EQ(Brannoc::Assist::ResourceObjectPooler::instance, nullptr);
    auto shot = sound->Play(pop, false, false, 0, "SFX");
    ASSERT_NE(shot, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, where a
    // plain pointer would dangle.
    Engine::Ref<GameObject> object = shot->GetInstance();
    host.Step(30);
    EXPECT_FALSE(IsLive(shot));
    // The setting stops being live at frame 30, but the object is checked one frame later, when
    // its destruction has taken effect.
    host.Step();
    EXPECT_FALSE(object);  // destroyed, as there is no pool to keep it

    Engine::Ref<GameObject> second = GameObject::Create("SoundManager2");
    second->AddComponent<SoundManager>();
    // The duplicate takes its whole object with it, already within AddComponent, and leaves the
    // first manager as the instance.
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::instance, sound);
}

TEST_F(SoundManagerTest, TheClickAndTheSavedMuteSwitches) {
    const std::string click = Brannoc::Assist::PlayClickSound::kClickClip;
    // Written directly because Clip places its files under Sounds/Test, while the click is loaded
    // from Sounds/SFX.
    sound_test::WriteTone(host.dataDir() / "Sounds" / "SFX" / "ButtonClick.wav", 0.1);
    const std::string loop = Clip("loop", 1.0);
    auto music = sound->Play(loop, true, false, 0, "BGM");

    // The save data is static, so it is copied here and put back at the end to keep the switches
    // out of other tests.
    const PlayerDataClass saved = SaveManager::data;
    SaveManager::data.muteSFX = true;
    SaveManager::data.muteBGM = false;
    GameObject* setter = GameObject::Create("Setter");
    setter->AddComponent<StartSoundSetter>();
    auto* button = setter->AddComponent<Brannoc::Assist::PlayClickSound>();
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("SFX"), 1.0f);  // not before it starts
    // The setter applies the switches when it starts, which happens in the first step. A muted
    // group gets user volume 0 and an unmuted one 1.
    host.Step();
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("SFX"), 0.0f);
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("BGM"), 1.0f);
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), 1.0f);

    button->Play();
    ASSERT_EQ(LiveCount(click), 1u);
    auto clicked = sound->audioSourcesInPlaying[click].begin()->second;
    EXPECT_EQ(clicked->GetGroup(), "SFX");
    EXPECT_TRUE(SourceOf(clicked)->isPlaying());
    // Muting does not keep a sound from starting: the click is live and playing at volume 0, so
    // unmuting could make it heard midway.
    EXPECT_FLOAT_EQ(SourceOf(clicked)->volume(), 0.0f);

    SaveManager::data.muteSFX = false;
    SaveManager::data.muteBGM = true;
    // A new setter applies the swapped switches when it starts. The music that is already playing
    // falls silent, as the user volume reaches live sources.
    GameObject::Create("Setter2")->AddComponent<StartSoundSetter>();
    host.Step();
    EXPECT_FLOAT_EQ(SourceOf(music)->volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->GetUserVolumeByGroup("SFX"), 1.0f);
    SaveManager::data = saved;
}

}  // namespace
