#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cassert>

#include "base/log.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/resources/resources.h"

namespace Engine {
namespace {

static_assert(PeakLimiter::kSampleRate == AudioMixer::kSampleRate && PeakLimiter::kChannels == AudioMixer::kChannels,
              "the limiter works on the mixer's own format");

// Starts SDL's audio and SDL_mixer's device in the mixer's exact format (no changes
// allowed: SDL converts for the hardware, so our buffers and decoded chunks are always
// interleaved stereo floats at kSampleRate). Leaves nothing started on failure.
bool StartDevice(int bufferFrames, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (const char* driver = SDL_GetCurrentAudioDriver(); driver != nullptr && SDL_strcmp(driver, "dummy") == 0) {
        bufferFrames = AudioSystem::kDummyBufferFrames;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warning("Ogg sounds cannot be decoded: {}", Mix_GetError());
    if (Mix_OpenAudioDevice(AudioMixer::kSampleRate, AUDIO_F32SYS, AudioMixer::kChannels, bufferFrames, nullptr, 0) !=
        0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (frequency != AudioMixer::kSampleRate || format != AUDIO_F32SYS || channels != AudioMixer::kChannels) {
        error = fmt::format("the device opened as {} Hz, {} channels, format {:#x}", frequency, channels, format);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The hint outranks an SDL_AUDIODRIVER variable in the environment; SDL reads it only
// when the subsystem starts, so it is cleared again right after.
void ForceDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE); }

// Looked for before SDL tries its drivers: on a machine with nothing to play to, ALSA's
// refusal comes with a screenful of libasound's errors.
bool SoundOutputFound(const AudioSettings& settings) {
    return settings.soundOutputPlaces ? HasSoundOutput(*settings.soundOutputPlaces) : SystemHasSoundOutput();
}

}  // namespace

AudioSystem::AudioSystem(const AudioSettings& settings) {
    assert(instance_ == nullptr && "only one AudioSystem may exist at a time");
    instance_ = this;
    // SDL picks its sample converters (after reading the processor's features) on first
    // use, unguarded, and clips also decode on worker threads: the first use is here.
    SDL_AudioCVT warmUp;
    SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 1, AudioMixer::kSampleRate, AUDIO_F32SYS, AudioMixer::kChannels,
                      AudioMixer::kSampleRate);
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, &AudioClip::Load);
    if (settings.noSound) {
        Log::Info("Audio: no sound device (--nosound)");
        return;
    }
    if (!settings.dummyDriver && !SoundOutputFound(settings)) {
        Log::Warning("No sound device or sound server found; running without sound");
        return;
    }
    deviceOpen_ = Open(settings);
    if (deviceOpen_) {
        driverName_ = SDL_GetCurrentAudioDriver();
        Mix_HookMusic(&AudioSystem::DeviceCallback, this);
        Log::Info("Audio: {} Hz stereo on the {} driver", AudioMixer::kSampleRate, driverName_);
    }
}

bool AudioSystem::Open(const AudioSettings& settings) {
    const int bufferFrames = settings.bufferFrames > 0 ? settings.bufferFrames : 1024;
    std::string error;
    if (settings.dummyDriver) ForceDriver("dummy");
    bool opened = StartDevice(bufferFrames, error);
    if (!opened && !settings.dummyDriver) {
        // No sound card (a server, a container): ALSA refuses. Keep sources honest
        // by playing to nowhere at the real pace.
        Log::Warning("No audio device ({}); using the dummy driver", error);
        ForceDriver("dummy");
        opened = StartDevice(bufferFrames, error);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) Log::Error("Cannot open an audio device: {}; running without sound", error);
    return opened;
}

AudioSystem::~AudioSystem() {
    // An Ogg clip decodes through the device's mixer, which closes now; and a run that
    // ends must not wait for a clip nobody will hear.
    Resources::CancelLoads<AudioClip>();
    if (deviceOpen_) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    instance_ = nullptr;
}

void AudioSystem::Render(float* out, int frames) {
    if (frames <= 0) return;
    AudioMixer::Mix(out, frames);
    limiter_.Process(out, frames);
}

void AudioSystem::DeviceCallback(void* self, std::uint8_t* stream, int bytes) {
    auto* audio = static_cast<AudioSystem*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    audio->Render(reinterpret_cast<float*>(stream), frames);
    audio->framesPulled_.fetch_add(frames, std::memory_order_relaxed);
}

}  // namespace Engine
