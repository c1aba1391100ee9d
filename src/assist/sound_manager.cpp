/*
 * Plays clips on pooled audio sources and keeps a shared setting for each one, listed by clip path
 * and id and, when it has a group, in that group's set too. Play finds or creates a setting,
 * starts it and, for plain one-shots, starts a routine that waits out the clip. That routine and
 * the stop methods all end in StopAndDestroyAudioSourceSetting, which unlists the setting and
 * gives its object back. A source's volume is the user volume of its group times the group volume,
 * so changing either one recomputes the product for the sources in that group.
 */
#include "assist/sound_manager.h"

#include <vector>

#include "assist/resource_object_pooler.h"
#include "assist/wait_for_second_pooler.h"
#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"

namespace Brannoc::Assist {

SoundManager* SoundManager::instance = nullptr;

namespace {

// Reading has a side effect: a missing key is stored with initial, so a later change of the
// default alone no longer alters it. The returned reference points into a map node and stays valid
// while other keys are added.
float& EnterOrGet(std::map<std::string, float, std::less<>>& table, std::string_view key, float initial) {
    auto found = table.find(key);
    if (found == table.end()) found = table.emplace(std::string(key), initial).first;
    return found->second;
}

void Overwrite(std::map<std::string, float, std::less<>>& table, std::string_view key, float value) {
    EnterOrGet(table, key, value) = value;
}

}  // namespace

void SoundManager::Awake() {
    // The first manager to wake stays. A duplicate destroys its own object and must return at
    // once, before it can replace instance or be marked to survive scene loads.
    if (instance != nullptr && instance != this) {
        Engine::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
    // A duplicate destroyed in Awake also passes through here and must leave the first manager's
    // pointer alone.
    if (instance == this) instance = nullptr;
}

void SoundManager::PlaySFX(std::string_view clipPath, bool useRewind, float time) {
    if (instance != nullptr) instance->Play(clipPath, false, useRewind, time, "SFX");
}

SoundManager::SettingPtr SoundManager::Play(std::string_view clipPath, bool isLoop, bool useRewind, float time,
                                            std::string_view group) {
    SettingPtr setting;
    // With useRewind a source already playing this clip is restarted from time, and isLoop and
    // group are then ignored. A new source is made only if none is listed.
    if (useRewind) setting = GetOneAudioSourceSettingInPlayingOrNull(clipPath);
    if (setting == nullptr) setting = GetNewAudioSourceSetting(clipPath, isLoop, group);
    if (setting == nullptr) return nullptr;

    setting->SetTime(time);
    setting->Play();
    // No timed release is started for these. A new looping or rewindable source stays listed until
    // one of the stop methods takes it.
    if (useRewind || isLoop) return setting;

    StopRoutine(setting->GetDestroyHandle());
    // The release routine needs an active, enabled manager. Otherwise the sound still plays but
    // stays listed until it is stopped.
    if (isActiveAndEnabled()) {
        setting->SetDestroyHandle(StartRoutine(DestroyAudioSourceInstanceAfterClipDuration(setting)));
    }
    return setting;
}

SoundManager::SettingPtr SoundManager::GetOneAudioSourceSettingInPlayingOrNull(std::string_view clipPath) {
    auto table = audioSourcesInPlaying.find(clipPath);
    if (table == audioSourcesInPlaying.end() || table->second.empty()) return nullptr;
    // Ids grow with each new source of a clip, so the first map entry is the oldest one still
    // listed.
    return table->second.begin()->second;
}

SoundManager::SettingPtr SoundManager::GetNewAudioSourceSetting(std::string_view clipPath, bool isLoop,
                                                                std::string_view group) {
    Engine::GameObject* object = CreateAudioInstance();
    if (object == nullptr) return nullptr;
    // The id is drawn once a source exists, so a missing template wastes none.
    const std::int32_t id = GetAudioInstanceId(clipPath);
    // The volume is fixed at creation from both tables: user 0.5 and group 0.8 give 0.4. Later
    // changes reach the source through its group's set.
    const float volume = GetUserGroupVolume(group) * GetGroupVolume(group);
    auto setting =
        std::make_shared<AudioSourceSetting>(id, object, std::string(clipPath), isLoop, std::string(group), volume);
    auto table = audioSourcesInPlaying.find(clipPath);
    if (table == audioSourcesInPlaying.end())
        table = audioSourcesInPlaying.emplace(std::string(clipPath), std::map<std::int32_t, SettingPtr>{}).first;
    table->second[id] = setting;
    // A sound without a group is listed by clip only, so StopByGroup and the volume setters do not
    // reach it, while StopAll and StopAllByClipPath do.
    if (!group.empty()) {
        auto set = audioGroup.find(group);
        if (set == audioGroup.end()) set = audioGroup.emplace(std::string(group), GroupSet{}).first;
        set->second.insert(setting);
    }
    return setting;
}

// Ids count from 0 separately for each clip path, so they identify a source only together with its
// path: the third source of a clip gets 2, whatever other clips have played. Stopping sounds does
// not reset the counter.
std::int32_t SoundManager::GetAudioInstanceId(std::string_view clipPath) {
    auto counter = audioIdCounter.find(clipPath);
    if (counter == audioIdCounter.end()) counter = audioIdCounter.emplace(std::string(clipPath), 0).first;
    return counter->second++;
}

Engine::GameObject* SoundManager::CreateAudioInstance() {
    Engine::GameObject* object = nullptr;
    if (ResourceObjectPooler* pool = ResourceObjectPooler::instance) {
        object = pool->Instantiate(kAudioSourcePrefab);
    } else {
        // Without a pool in the scene the template is built directly and destroyed on release.
        object = Engine::Resources::Instantiate(kAudioSourcePrefab);
    }
    // The pool hands objects out at the top level; under the manager, playing sources hang from
    // the object that was marked to survive scene loads.
    if (object != nullptr) object->transform()->SetParent(transform());
    return object;
}

// The setting is taken by value so that the suspended coroutine keeps it alive until the wait
// ends.
Engine::Routine SoundManager::DestroyAudioSourceInstanceAfterClipDuration(SettingPtr targetSetting) {
    // A clip that failed to load has no length: the wait is then the shortest, one frame.
    co_await WaitForSecondPooler::GetWaitForRealSeconds(targetSetting->GetClipDuration());
    // Clear the handle first: the release below stops whatever routine the handle names, which
    // would be this one while it is still running.
    targetSetting->SetDestroyHandle({});
    if (instance != nullptr) instance->StopAndDestroyAudioSourceSetting(targetSetting);
}

// By value: the caller's pointer may be an entry of the tables this erases it from.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void SoundManager::StopAndDestroyAudioSourceSetting(SettingPtr targetSetting) {
    // A one-shot stopped early must not be released again when its clip would have ended.
    StopRoutine(targetSetting->GetDestroyHandle());
    targetSetting->Stop();
    if (auto table = audioSourcesInPlaying.find(targetSetting->GetClipPath()); table != audioSourcesInPlaying.end()) {
        auto entry = table->second.find(targetSetting->GetId());
        // The entry is erased only if it holds this very setting, so a stale pointer cannot unlist
        // another one.
        if (entry != table->second.end() && entry->second == targetSetting) table->second.erase(entry);
    }
    if (!targetSetting->GetGroup().empty()) {
        if (auto set = audioGroup.find(targetSetting->GetGroup()); set != audioGroup.end())
            set->second.erase(targetSetting);
    }
    // A detached setting has already given its object back. Returning here keeps a repeated stop
    // from releasing an object that the pool may have handed to another sound.
    if (targetSetting->IsDetached()) return;
    // Read the object before Detach, which marks the setting as released.
    Engine::GameObject* object = targetSetting->GetInstance();
    targetSetting->Detach();
    ReleaseInstance(object);
}

void SoundManager::ReleaseInstance(Engine::GameObject* object) {
    if (object == nullptr) return;
    ResourceObjectPooler* pool = ResourceObjectPooler::instance;
    if (pool != nullptr && pool->ReturnTheObject(object)) return;
    // Not this pool's (none exists, or the scene that held the pool was replaced): it
    // must still go silent.
    object->SetActive(false);
    Engine::Destroy(object);
}

// Callers may pass null or a setting that has already stopped; both are ignored.
void SoundManager::StopByAudioSourceSetting(const SettingPtr& setting) {
    if (setting != nullptr && !setting->GetIsStop()) StopAndDestroyAudioSourceSetting(setting);
}

void SoundManager::StopAllByClipPath(std::string_view clipPath) {
    auto table = audioSourcesInPlaying.find(clipPath);
    if (table == audioSourcesInPlaying.end()) return;
    // Each stop erases its entry from the table, so the loop runs over a copy; the copied pointers
    // also keep the settings alive meanwhile.
    std::vector<SettingPtr> copy;
    for (const auto& [id, setting] : table->second) copy.push_back(setting);
    for (const SettingPtr& setting : copy) StopAndDestroyAudioSourceSetting(setting);
    table->second.clear();
}

void SoundManager::StopAll() {
    std::vector<SettingPtr> copy;
    for (const auto& [path, table] : audioSourcesInPlaying) {
        for (const auto& [id, setting] : table) copy.push_back(setting);
    }
    for (const SettingPtr& setting : copy) StopAndDestroyAudioSourceSetting(setting);
    audioSourcesInPlaying.clear();
    audioGroup.clear();
}

void SoundManager::StopByGroup(std::string_view group) {
    auto set = audioGroup.find(group);
    if (set == audioGroup.end()) return;
    // Copied because each stop erases its setting from this set, which would invalidate the
    // iterator of a direct walk.
    const std::vector<SettingPtr> copy(set->second.begin(), set->second.end());
    for (const SettingPtr& setting : copy) StopAndDestroyAudioSourceSetting(setting);
    set->second.clear();
}

void SoundManager::SetVolumeAll(float percent, float lerpDuration) {
    // The new default serves groups first used later, while the loop overwrites those already
    // entered. After a call with 0.5, an "SFX" group at 0.8 goes to 0.5.
    defaultVolume = percent;
    std::vector<std::string> names;
    for (const auto& [name, volume] : groupVolume) names.push_back(name);
    for (const std::string& name : names) SetVolumeByGroup(name, percent, lerpDuration);
}

void SoundManager::SetVolumeByGroup(std::string_view group, float percent, float lerpDuration) {
    // Stored before the lookup, so a group with nothing playing still keeps the value for its next
    // sources.
    SetGroupVolume(group, percent);
    auto set = audioGroup.find(group);
    if (set == audioGroup.end()) return;
    // The sources get the product, not percent itself: percent 0.5 under a user volume of 0.6
    // gives 0.3, reached at once when lerpDuration is 0 and gradually otherwise.
    const float target = GetFinalGroupVolume(group);
    for (const SettingPtr& setting : set->second) {
        if (lerpDuration != 0.0f) {
            setting->SetVolumeLerp(target, lerpDuration);
        } else {
            setting->SetVolume(target);
        }
    }
}

// Changes only the user's factor and leaves the group volume as it was. It applies at once, with
// no fade.
void SoundManager::SetUserVolumeByGroup(std::string_view group, float percent) {
    SetUserGroupVolume(group, percent);
    auto set = audioGroup.find(group);
    if (set == audioGroup.end()) return;
    const float target = GetUserGroupVolume(group) * GetGroupVolume(group);
    for (const SettingPtr& setting : set->second) setting->SetVolume(target);
}

// Looks without entering: a group not in the table reads as 1.0 and stays out of it.
float SoundManager::GetVolumeByGroup(std::string_view group) const {
    auto found = groupVolume.find(group);
    return found != groupVolume.end() ? found->second : 1.0f;
}

float SoundManager::GetUserVolumeByGroup(std::string_view group) const {
    auto found = userGroupVolume.find(group);
    return found != userGroupVolume.end() ? found->second : 1.0f;
}

float SoundManager::GetFinalVolumeByGroup(std::string_view group) { return GetFinalGroupVolume(group); }

// Unlike GetVolumeByGroup, this enters a missing group at defaultVolume. SetVolumeAll walks the
// entered names, so it reaches the group from then on.
float SoundManager::GetGroupVolume(std::string_view group) { return EnterOrGet(groupVolume, group, defaultVolume); }

void SoundManager::SetGroupVolume(std::string_view group, float volume) { Overwrite(groupVolume, group, volume); }

float SoundManager::GetUserGroupVolume(std::string_view group) {
    return EnterOrGet(userGroupVolume, group, defaultVolume);
}

void SoundManager::SetUserGroupVolume(std::string_view group, float volume) {
    Overwrite(userGroupVolume, group, volume);
}

float SoundManager::GetFinalGroupVolume(std::string_view group) {
    return GetUserGroupVolume(group) * GetGroupVolume(group);
}

}  // namespace Brannoc::Assist
