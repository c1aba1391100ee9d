#include "assist/bgm_manager.h"

#include "assist/audio_source_setting.h"
#include "assist/sound_manager.h"
#include "assist/wait_for_second_pooler.h"
#include "engine/audio/audio_clip.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"

using Brannoc::Assist::AudioSourceSetting;
using Brannoc::Assist::SoundManager;

namespace Kestrun::Assist {

BGMManager* BGMManager::instance = nullptr;

void BGMManager::Awake() {
    if (instance != nullptr && instance != this) {
        Engine::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void BGMManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BGMManager::PlayBGM(std::string_view clipPath, float time, float volume) {
    if (clipPath == prevClipPath) {
        if (bgmTransitionHandle.IsRunning()) {
            transitionVolume_ = volume;
        } else if (SoundManager::instance != nullptr) {
            SoundManager::instance->SetVolumeByGroup(kGroup, volume, kFadeSeconds);
        }
        return;
    }
    // An inactive manager cannot run the transition; it must not take the clip as playing.
    if (!isActiveAndEnabled()) return;
    prevClipPath = std::string(clipPath);
    StopRoutine(bgmTransitionHandle);
    transitionVolume_ = volume;
    bgmTransitionHandle = StartRoutine(BGMTransitionRoutine(prevClipPath, time));
}

Engine::Routine BGMManager::BGMTransitionRoutine(std::string clipPath, float time) {
    BGMManager* self = instance;
    if (SoundManager::instance == nullptr || self == nullptr) co_return;
    // Music takes long to decode: a clip not loaded before decodes on a worker thread
    // while the old music fades out (dropping the routine cancels it).
    const bool loadedBefore = AudioSourceSetting::cachedClips.contains(clipPath);
    Engine::Resources::AsyncLoad<Engine::AudioClip> load;
    if (!loadedBefore) load = Engine::Resources::LoadAsync<Engine::AudioClip>(clipPath);
    if (self->isInit) {
        SoundManager::instance->SetVolumeByGroup(kGroup, 0.0f, kFadeSeconds);
        co_await Brannoc::Assist::WaitForSecondPooler::GetWaitForRealSeconds(kFadeSeconds);
        if (SoundManager::instance == nullptr || instance == nullptr) co_return;
        SoundManager::instance->StopByGroup(kGroup);
    } else {
        // The first music of the run: nothing plays yet, so it only has to start silent.
        SoundManager::instance->SetVolumeByGroup(kGroup, 0.0f, 0.0f);
    }
    // Music that is late starts as far into the clip as it is late, so that it keeps time.
    const double due = Engine::Time::unscaledTime();
    while (!load.done()) {
        co_await Engine::NextFrame{};
        if (SoundManager::instance == nullptr || instance == nullptr) co_return;
    }
    if (!loadedBefore) AudioSourceSetting::cachedClips.emplace(clipPath, load.asset());
    const auto late = static_cast<float>(Engine::Time::unscaledTime() - due);
    instance->isInit = true;
    SoundManager::instance->Play(clipPath, true, false, time + late, kGroup);
    SoundManager::instance->SetVolumeByGroup(kGroup, instance->transitionVolume_, kFadeSeconds);
    instance->bgmTransitionHandle = {};
}

}  // namespace Kestrun::Assist
