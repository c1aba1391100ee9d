/*
 * Drives one audio source for the sound manager: gives it a clip, loop flag and volume, then
 * passes on position, playback and volume changes. Clips come from a cache shared by all settings.
 * A volume change is applied at once or stepped by a routine the manager runs, which holds a
 * shared reference so that the setting outlives its fade. After Detach the setters still update
 * their own fields but leave the source alone.
 */
#include "assist/audio_source_setting.h"

#include <cmath>
#include <tuple>

#include "assist/sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "platform/application.h"

namespace Brannoc::Assist {

std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> AudioSourceSetting::cachedClips;

AudioSourceSetting::AudioSourceSetting(std::int32_t id, Engine::GameObject* instance, std::string clipPath, bool isLoop,
                                       std::string group, float volume)
    : id(id), clipPath(std::move(clipPath)), group(std::move(group)), instance(instance), destVolume(volume) {
    Engine::AudioSource* audio = instance != nullptr ? instance->GetComponent<Engine::AudioSource>() : nullptr;
    source = audio;
    if (audio == nullptr) return;
    // Reads the member, because the parameter of the same name has been moved from.
    audio->set_clip(GetAudioClip(this->clipPath));
    audio->set_loop(isLoop);
    audio->set_volume(volume);
}

std::shared_ptr<Engine::AudioClip> AudioSourceSetting::GetAudioClip(std::string_view clipPath) {
    // The transparent comparison looks a string_view up without building a string; the key is
    // copied only on a miss.
    auto cached = cachedClips.find(clipPath);
    if (cached == cachedClips.end()) {
        cached = cachedClips.emplace(std::string(clipPath), Engine::Resources::Load<Engine::AudioClip>(clipPath)).first;
    }
    return cached->second;
}

void AudioSourceSetting::SetTime(float time) {
    isStop = false;
    if (detached_) return;
    if (Engine::AudioSource* audio = source.get()) audio->set_time(time);
}

float AudioSourceSetting::GetTime() const {
    const Engine::AudioSource* audio = source.get();
    return audio != nullptr ? audio->time() : 0.0f;
}

void AudioSourceSetting::Play() {
    if (detached_) return;
    if (Engine::AudioSource* audio = source.get()) audio->Play();
}

void AudioSourceSetting::SetVolume(float volume) {
    destVolume = volume;
    // A running fade would overwrite a direct write at its next step, so it is left to reach the
    // new destVolume itself.
    if (!volumeLerpHandle.IsRunning()) ApplyVolume(volume);
}

void AudioSourceSetting::SetVolumeLerp(float destVolume, float duration) {
    const auto keepAlive = weak_from_this().lock();  // the stopped fade may hold the last reference
    SoundManager* manager = SoundManager::instance;
    if (manager != nullptr) manager->StopRoutine(volumeLerpHandle);
    volumeLerpHandle = {};
    this->destVolume = destVolume;
    if (manager == nullptr || !manager->isActiveAndEnabled() || detached_) {
        ApplyVolume(destVolume);  // nothing can step a fade
        return;
    }
    if (keepAlive == nullptr) {
        ApplyVolume(destVolume);  // not owned by a manager's table: nothing to hand the fade
        return;
    }
    volumeLerpHandle = manager->StartRoutine(VolumeLerpRoutine(keepAlive, duration));
}

Engine::Routine AudioSourceSetting::VolumeLerpRoutine(std::shared_ptr<AudioSourceSetting> self, float duration) {
    const Engine::AudioSource* audio = self->source.get();
    const float start = audio != nullptr ? audio->volume() : self->destVolume;
    // Half a second at 60 frames per second gives 30 steps: a fade from 1 to 0 sets 1.0, 0.967,
    // 0.933 and so on, one per frame, then exactly 0 after the 30th wait. A duration under one
    // frame, or a target rate of 0 or less, gives no steps and the volume jumps.
    const auto frames =
        static_cast<int>(std::floor(duration * static_cast<float>(Engine::Application::targetFrameRate())));
    if (frames <= 0) {
        self->ApplyVolume(self->destVolume);
        self->volumeLerpHandle = {};
        co_return;
    }
    const auto steps = static_cast<float>(frames);
    for (int i = 0;;) {
        // destVolume is read at every step: a SetVolume during the fade moves its end.
        self->ApplyVolume(start + (self->destVolume - start) / steps * static_cast<float>(i));
        co_await Engine::NextFrame{};
        ++i;
        if (i >= frames) {
            self->ApplyVolume(self->destVolume);
            self->volumeLerpHandle = {};
            co_return;
        }
    }
}

float AudioSourceSetting::GetClipDuration() const {
    const Engine::AudioSource* audio = source.get();
    if (audio != nullptr && audio->clip() != nullptr) return audio->clip()->length();
    // With the source gone or holding no clip, the cache may still know the length; nothing is
    // loaded here.
    auto cached = cachedClips.find(clipPath);
    return cached != cachedClips.end() && cached->second != nullptr ? cached->second->length() : 0.0f;
}

void AudioSourceSetting::Detach() {
    // Stopping the fade can drop the last other reference to this setting; the local one keeps it
    // alive for the writes below.
    const auto keepAlive = weak_from_this().lock();
    if (SoundManager* manager = SoundManager::instance) manager->StopRoutine(volumeLerpHandle);
    volumeLerpHandle = {};
    detached_ = true;
}

void AudioSourceSetting::ApplyVolume(float volume) {
    if (detached_) return;
    if (Engine::AudioSource* audio = source.get()) audio->set_volume(volume);
}

bool AudioSourceSetting::Order::operator()(const std::shared_ptr<AudioSourceSetting>& a,
                                           const std::shared_ptr<AudioSourceSetting>& b) const {
    // The id keeps two sources of one clip apart, so a set holds both: ("a", 2) sorts before ("a",
    // 5), and both before ("b", 1). Neither field may change while the setting is in a set.
    return std::tie(a->clipPath, a->id) < std::tie(b->clipPath, b->id);
}

}  // namespace Brannoc::Assist
