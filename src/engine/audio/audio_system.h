#pragma once

#include <atomic>
#include <cstdint>
#include <string>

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
};

// The game's one audio device, alive while this object lives. Create it once at start-up
// (after the runtime or before, either works) and keep it until shutdown: it registers
// the clip loader with Resources (.wav and .ogg), opens the device in the mixer's format
// and feeds it from AudioMixer. With no usable sound card it falls back to the dummy
// driver; if even that fails it runs without a device, like --nosound. Its end cancels
// the clip loads still running (Resources::LoadAsync).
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

private:
    bool Open(const AudioSettings& settings);
    static void DeviceCallback(void* self, std::uint8_t* stream, int bytes);

    static inline AudioSystem* instance_ = nullptr;
    bool deviceOpen_ = false;
    std::string driverName_;
    std::atomic<std::int64_t> framesPulled_{0};
};

}  // namespace Engine
