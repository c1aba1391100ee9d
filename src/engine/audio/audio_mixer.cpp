/*
 * Keeps a table of voice slots behind one mutex and adds the playing ones into a float buffer. An
 * id is an index into that table: acquiring reuses a freed index or grows the table, and releasing
 * resets the slot and returns its index. The setters only change fields of a slot; Mix reads them
 * under the same lock, so a change is heard from the next buffer on. A voice stops through Stop or
 * release, or when mixing finds its cursor at the end of a clip that does not loop.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine {
namespace {

struct Voice {
    // Shared ownership keeps the samples alive while the voice refers to them, even after it has
    // stopped; the next Start or the release lets go.
    std::shared_ptr<const AudioClip> clip;
    std::int64_t cursor = 0;
    float volume = 1.0f;
    float appliedVolume = 1.0f;  // the volume the last mixed buffer ended on
    bool loop = false;
    bool playing = false;
    bool inUse = false;
};

struct MixerState {
    std::mutex mutex;
    std::vector<Voice> voices;
    std::vector<AudioMixer::VoiceId> free;
};

MixerState& State() {
    static MixerState state;
    return state;
}

// Null for kNoVoice, an index past the table or a released slot, which turns calls on such ids
// into no-ops. Call it with the mutex held and drop the pointer before unlocking, since
// AcquireVoice may reallocate the vector.
Voice* Find(MixerState& s, AudioMixer::VoiceId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= s.voices.size() || !s.voices[id].inUse) return nullptr;
    return &s.voices[static_cast<std::size_t>(id)];
}

float ClampVolume(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as silence

void MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const std::int64_t clipFrames = clip.frameCount();
    const float* data = clip.samples().data();
    // Can be less than clipFrames: a clip may know its length but hold no samples. The cursor
    // still runs through the missing part, adding nothing, so the voice ends on time.
    const std::int64_t dataFrames = static_cast<std::int64_t>(clip.samples().size()) / AudioMixer::kChannels;
    const float from = v.appliedVolume;
    const float to = v.volume;
    for (int i = 0; i < frames; ++i) {
        // Checked before a frame is mixed, so a clip that ends exactly with the buffer still
        // counts as playing until the next Mix. The zero-length test keeps an empty looping clip
        // from reading as endless.
        if (v.cursor >= clipFrames) {
            if (!v.loop || clipFrames == 0) {
                v.playing = false;
                break;
            }
            v.cursor = 0;
        }
        // Using i + 1 makes the last frame land on the target: from 0 to 1 over 4 frames gives
        // 0.25, 0.5, 0.75, 1.
        const float gain =
            from == to ? to : from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(frames);
        if (v.cursor < dataFrames) {
            const float* frame = data + static_cast<std::ptrdiff_t>(v.cursor) * AudioMixer::kChannels;
            float* mixed = out + static_cast<std::ptrdiff_t>(i) * AudioMixer::kChannels;
            mixed[0] += frame[0] * gain;
            mixed[1] += frame[1] * gain;
        }
        ++v.cursor;
    }
    v.appliedVolume = to;
}

}  // namespace

AudioMixer::VoiceId AudioMixer::AcquireVoice() {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    VoiceId id;
    if (!s.free.empty()) {
        id = s.free.back();
        s.free.pop_back();
    } else {
        id = static_cast<VoiceId>(s.voices.size());
        s.voices.emplace_back();
    }
    s.voices[static_cast<std::size_t>(id)] = Voice{};
    s.voices[static_cast<std::size_t>(id)].inUse = true;
    return id;
}

void AudioMixer::ReleaseVoice(VoiceId id) {
    MixerState& s = State();
    std::shared_ptr<const AudioClip> dropped;  // freed outside the lock
    {
        std::lock_guard lock(s.mutex);
        Voice* v = Find(s, id);
        // A second release of the same id ends here, so an index cannot enter the free list twice
        // and be handed to two owners.
        if (v == nullptr) return;
        dropped = std::move(v->clip);
        *v = Voice{};
        s.free.push_back(id);
    }
}

void AudioMixer::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, std::int64_t startFrame, bool loop,
                       float volume) {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    Voice* v = Find(s, id);
    if (v == nullptr) return;
    // A start at frameCount() is allowed: the voice then ends, or wraps to 0 if looping, in the
    // next Mix.
    if (clip) startFrame = std::clamp<std::int64_t>(startFrame, 0, clip->frameCount());
    std::swap(v->clip, clip);  // the previous clip, if any, is released after the lock
    v->cursor = startFrame;
    v->loop = loop;
    v->volume = ClampVolume(volume);
    v->appliedVolume = v->volume;  // a sound starts at its volume; only changes glide
    v->playing = v->clip != nullptr;
}

void AudioMixer::Stop(VoiceId id) {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    if (Voice* v = Find(s, id)) v->playing = false;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    if (Voice* v = Find(s, id)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    if (Voice* v = Find(s, id)) v->loop = loop;
}

bool AudioMixer::IsVoicePlaying(VoiceId id) {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    const Voice* v = Find(s, id);
    return v != nullptr && v->playing;
}

int AudioMixer::playingVoiceCount() {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(std::count_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return v.playing; }));
}

int AudioMixer::voicesInUse() {
    MixerState& s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(std::count_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return v.inUse; }));
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t count = static_cast<std::size_t>(frames) * kChannels;
    std::fill(out, out + count, 0.0f);
    MixerState& s = State();
    {
        std::lock_guard lock(s.mutex);
        for (Voice& v : s.voices) {
            if (v.playing && v.clip) MixVoice(v, out, frames);
        }
    }
}

}  // namespace Engine
