#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/peak_limiter.h"
#include "platform/audio_probe.h"

namespace Engine {

struct AudioSettings {
    // --nosound: open no device at all. Sources still play, time and end as usual;
    // nothing is heard.
    bool noSound = false;
    // Play to SDL's dummy driver (the headless back end): a device that consumes
    // buffers at the real pace and outputs nothing.
    bool dummyDriver = false;
    // Frames per device buffer: the mixing latency (1024 frames at 48 kHz: 21 ms). The
    // dummy driver, which nobody hears, always takes kDummyBufferFrames.
    int bufferFrames = 1024;
    // Where to look for a sound device or server before opening a device (unset: this
    // machine's own places). With neither, nothing is opened and the game runs silent
    // as with --nosound, saying so in one line. The dummy driver skips the look.
    std::optional<SoundOutputPlaces> soundOutputPlaces = std::nullopt;
};

// The game's one audio device, alive while this object lives. Create it once at start-up
// (after the runtime or before, either works) and keep it until shutdown: it registers
// the clip loader with Resources (.wav and .ogg), opens the device in the mixer's format
// and feeds it from AudioMixer through a PeakLimiter. A machine with no sound device and
// no sound server gets no device, like --nosound (opening ALSA there would only print its
// errors); a device that is there but refuses to open falls back to the dummy driver, and
// if even that fails it runs without a device. Its end cancels the clip loads still
// running (Resources::LoadAsync).
class AudioSystem {
public:
    // 2 ms at 48 kHz: the dummy driver sleeps whole milliseconds per buffer, so this keeps
    // the real pace, and SDL's close, which waits up to three buffers, stays short.
    static constexpr int kDummyBufferFrames = 96;

    explicit AudioSystem(const AudioSettings& settings = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* instance() { return instance_; }
    // Whether SDL_mixer's device is open (decoders need it for Ogg).
    static bool mixerOpen() { return instance_ != nullptr && instance_->deviceOpen_; }

    bool deviceOpen() const { return deviceOpen_; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy"); empty without a device.
    const std::string& driverName() const { return driverName_; }
    // Frames the device has pulled from the mixer so far.
    std::int64_t framesPulled() const { return framesPulled_.load(std::memory_order_relaxed); }

    // The master output: frames × AudioMixer::kChannels samples of the mixer's sum
    // through the peak limiter, PeakLimiter::kLookAheadFrames late. The device's thread
    // calls it for every buffer; with no device open a test may call it to pull the
    // output synchronously (never both: the limiter belongs to one thread).
    void Render(float* out, int frames);

private:
    bool Open(const AudioSettings& settings);
    static void DeviceCallback(void* self, std::uint8_t* stream, int bytes);

    static inline AudioSystem* instance_ = nullptr;
    bool deviceOpen_ = false;
    std::string driverName_;
    std::atomic<std::int64_t> framesPulled_{0};
    PeakLimiter limiter_;
};

}  // namespace Engine
