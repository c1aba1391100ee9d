#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "assist/audio_source_setting.h"
#include "engine/objects/component.h"

namespace Engine {
class GameObject;
}

namespace Brannoc::Assist {

// Plays every sound of the game. A caller names a clip by its resource path and a volume
// group ("SFX" for effects, "BGM" for music); the manager takes a pooled object carrying
// one audio source ("Prefabs/AudioSourcePrefab"), plays the clip on it and hands the
// object back to the pool one clip length later for a one-shot sound. A source's volume is
// the user's volume of its group (the mute switches) times the game's (music fades).
// One instance, kept across scene changes.
class SoundManager : public Engine::Component {
public:
    using SettingPtr = std::shared_ptr<AudioSourceSetting>;
    using GroupSet = std::set<SettingPtr, AudioSourceSetting::Order>;

    static constexpr const char* kAudioSourcePrefab = "Prefabs/AudioSourcePrefab";

    static SoundManager* instance;

    // Plays clipPath from time seconds. With useRewind, a live source of that clip is
    // restarted instead of starting another (it keeps the loop flag and group it was
    // made with). Loops and rewinding sources stay live until a stop releases them; other
    // sounds are released one clip length after their start. Null only when no source
    // object could be made (the pool has logged why).
    SettingPtr Play(std::string_view clipPath, bool isLoop, bool useRewind, float time = 0.0f,
                    std::string_view group = "");

    // A one-shot sound effect: Play(clipPath, false, useRewind, time, "SFX") on the instance,
    // or nothing while there is no sound manager (tests of other systems, tools).
    static void PlaySFX(std::string_view clipPath, bool useRewind = false, float time = 0.0f);

    void StopByAudioSourceSetting(const SettingPtr& setting);
    void StopAllByClipPath(std::string_view clipPath);
    void StopAll();
    void StopByGroup(std::string_view group);

    // Sets defaultVolume and the game volume of every group met so far.
    void SetVolumeAll(float percent, float lerpDuration = 0.0f);
    // Sets a group's game volume; its live sources go to user x game volume at once or by a fade.
    void SetVolumeByGroup(std::string_view group, float percent, float lerpDuration = 0.0f);
    // Sets a group's user volume and applies it to its live sources at once.
    void SetUserVolumeByGroup(std::string_view group, float percent);
    // 1 for a group with no entry (nothing is entered).
    float GetVolumeByGroup(std::string_view group) const;
    float GetUserVolumeByGroup(std::string_view group) const;
    // User x game volume, entering defaultVolume for a missing factor.
    float GetFinalVolumeByGroup(std::string_view group);

    // Per clip path, the next source id; ids are never reused.
    std::map<std::string, std::int32_t, std::less<>> audioIdCounter;
    // Live sources by clip path, then id.
    std::map<std::string, std::map<std::int32_t, SettingPtr>, std::less<>> audioSourcesInPlaying;
    // Live sources by group; the empty group is not entered.
    std::map<std::string, GroupSet, std::less<>> audioGroup;
    std::map<std::string, float, std::less<>> groupVolume;      // the game's factor per group
    std::map<std::string, float, std::less<>> userGroupVolume;  // the user's factor per group
    float defaultVolume = 1.0f;                                 // given to a group's factor when the group is first met

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SettingPtr GetOneAudioSourceSettingInPlayingOrNull(std::string_view clipPath);
    SettingPtr GetNewAudioSourceSetting(std::string_view clipPath, bool isLoop, std::string_view group);
    static Engine::Routine DestroyAudioSourceInstanceAfterClipDuration(SettingPtr targetSetting);
    void StopAndDestroyAudioSourceSetting(SettingPtr targetSetting);
    float GetGroupVolume(std::string_view group);
    void SetGroupVolume(std::string_view group, float volume);
    float GetUserGroupVolume(std::string_view group);
    void SetUserGroupVolume(std::string_view group, float volume);
    float GetFinalGroupVolume(std::string_view group);
    std::int32_t GetAudioInstanceId(std::string_view clipPath);
    Engine::GameObject* CreateAudioInstance();
    void ReleaseInstance(Engine::GameObject* object);
};

}  // namespace Brannoc::Assist
