#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/log.h"
#include "engine/audio/audio_clip.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/time/time.h"

namespace Engine {
namespace {

struct PlayingSources {
    std::vector<AudioSource*> sources;
    // The runtime whose frames carry our clock hook, known by its main-thread queue: a
    // new runtime has a new queue, so a test's fresh runtime gets its own hook.
    std::weak_ptr<MainThreadQueue> hookedRuntime;
};

PlayingSources& Playing() {
    static PlayingSources playing;
    return playing;
}

}  // namespace

AudioSource::~AudioSource() {
    // Also here, for a source destroyed before it ever woke (no OnDestroy then).
    Untrack();
    AudioMixer::ReleaseVoice(voice_);
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    AudioMixer::SetLoop(voice_, loop);
}

void AudioSource::set_volume(float volume) {
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    AudioMixer::SetVolume(voice_, volume_);
}

void AudioSource::set_time(float seconds) {
    double t = std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    if (clip_) {
        const double length = clip_->preciseLength();
        t = loop_ && length > 0.0 ? std::fmod(t, length) : std::min(t, length);
    }
    position_ = t;
    positionFrame_ = Time::frameCount();
    if (playing_) StartVoice();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play the audio source on {}: it is disabled or its object is inactive",
                     gameObject()->name());
        return;
    }
    if (!clip_) return;
    playing_ = true;
    positionFrame_ = Time::frameCount();
    Track();
    StartVoice();
}

void AudioSource::Stop() {
    Pause();
    position_ = 0.0;
}

void AudioSource::Pause() {
    playing_ = false;
    Untrack();
    AudioMixer::Stop(voice_);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    AudioMixer::ReleaseVoice(voice_);
    voice_ = AudioMixer::kNoVoice;
}

void AudioSource::StartVoice() {
    if (voice_ == AudioMixer::kNoVoice) voice_ = AudioMixer::AcquireVoice();
    AudioMixer::Start(voice_, clip_, std::llround(position_ * AudioMixer::kSampleRate), loop_, volume_);
}

void AudioSource::Track() {
    if (tracked_) return;
    tracked_ = true;
    Playing().sources.push_back(this);
    EnsureClockHook();
}

void AudioSource::Untrack() {
    if (!tracked_) return;
    tracked_ = false;
    std::erase(Playing().sources, this);
}

void AudioSource::EnsureClockHook() {
    Runtime* runtime = Runtime::instance();
    if (runtime == nullptr) return;
    PlayingSources& playing = Playing();
    const auto hooked = playing.hookedRuntime.lock();
    if (hooked && hooked == runtime->mainThread()) return;
    playing.hookedRuntime = runtime->mainThread();
    // At the start of the frame, so that every Update of the frame sees the same state.
    runtime->AddHook(FramePhase::Input, [] { AdvancePlaying(Time::unscaledDeltaTime()); });
}

void AudioSource::AdvancePlaying(double seconds) {
    const int frame = Time::frameCount();
    auto& sources = Playing().sources;
    for (AudioSource* s : sources) {
        if (s->positionFrame_ == frame) continue;
        s->position_ += seconds;
        const double length = s->clip_->preciseLength();
        if (s->position_ < length) continue;
        if (s->loop_ && length > 0.0) {
            s->position_ = std::fmod(s->position_, length);
        } else {
            // The device's playhead reaches the end by itself; it is not cut here, so
            // a device running a little behind the clock still plays the tail.
            s->playing_ = false;
            s->tracked_ = false;
            s->position_ = 0.0;
        }
    }
    std::erase_if(sources, [](const AudioSource* s) { return !s->tracked_; });
}

}  // namespace Engine
