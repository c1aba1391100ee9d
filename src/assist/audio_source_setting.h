#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/object.h"
#include "engine/time/routine.h"

namespace Engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Brannoc::Assist {

// The sound manager's record of one live source: the pooled object that carries the
// audio source, the clip it plays, its volume group and its pending routines. Shared
// between the manager's tables and whoever Play returned it to.
class AudioSourceSetting : public std::enable_shared_from_this<AudioSourceSetting> {
public:
    // Clips loaded so far by resource path, shared by every source for the whole run. A
    // path that loaded nothing is kept as an empty entry so that it is not tried again.
    static std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> cachedClips;

    // Takes the audio source of instance and gives it the clip, the loop flag and the volume.
    AudioSourceSetting(std::int32_t id, Engine::GameObject* instance, std::string clipPath, bool isLoop,
                       std::string group, float volume);

    static std::shared_ptr<Engine::AudioClip> GetAudioClip(std::string_view clipPath);

    // Sets the playback position in seconds and clears isStop.
    void SetTime(float time);
    float GetTime() const;
    void Play();
    // Marks the setting stopped; releasing the source is the manager's work.
    void Stop() { isStop = true; }
    bool GetIsStop() const { return isStop; }
    // The volume the source is set to, at once, or the new end of a running fade.
    void SetVolume(float volume);
    // Fades from the current volume to destVolume over duration seconds, one step per
    // frame at the application's target frame rate. Runs on the sound manager.
    void SetVolumeLerp(float destVolume, float duration);
    // The clip's length in seconds; 0 for a clip that failed to load.
    float GetClipDuration() const;

    Engine::GameObject* GetInstance() const { return instance.get(); }
    const std::string& GetClipPath() const { return clipPath; }
    std::int32_t GetId() const { return id; }
    const std::string& GetGroup() const { return group; }
    void SetDestroyHandle(Engine::RoutineHandle handle) { destroyHandle = std::move(handle); }
    Engine::RoutineHandle& GetDestroyHandle() { return destroyHandle; }

    // Called by the manager when it hands the object back to the pool: the fade stops and
    // the setting no longer drives the source, which may carry another sound by then.
    void Detach();
    bool IsDetached() const { return detached_; }

    // Orders the sets of a group: by clip path, then id (unique per live source).
    struct Order {
        bool operator()(const std::shared_ptr<AudioSourceSetting>& a,
                        const std::shared_ptr<AudioSourceSetting>& b) const;
    };

    std::int32_t id;
    std::string clipPath;
    std::string group;  // "" = none
    Engine::Ref<Engine::AudioSource> source;
    Engine::Ref<Engine::GameObject> instance;
    Engine::RoutineHandle destroyHandle;     // the pending end-of-clip release
    Engine::RoutineHandle volumeLerpHandle;  // the running fade
    bool isStop = false;
    float destVolume = 1.0f;

private:
    static Engine::Routine VolumeLerpRoutine(std::shared_ptr<AudioSourceSetting> self, float duration);
    void ApplyVolume(float volume);

    bool detached_ = false;
};

}  // namespace Brannoc::Assist
