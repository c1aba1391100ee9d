#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Whether this machine has anything to play sound to, found without opening it: asking
// SDL to open ALSA on a machine without a sound card is what fills the terminal with
// libasound's errors.
namespace Engine {

// Where a Linux machine shows its ways of playing sound. FromSystem reads them from the
// machine; a test points them at a temporary folder.
struct SoundOutputPlaces {
    // The device folder ("/dev"): snd/pcmC<card>D<device>p are the playback devices.
    std::filesystem::path devices = {};
    // $XDG_RUNTIME_DIR, where a PulseAudio (pulse/native) or PipeWire (pipewire-0)
    // server keeps its socket; empty when unset.
    std::filesystem::path runtimeFolder = {};
    // $SDL_AUDIODRIVER: a driver the user chose, trusted as it is.
    std::string chosenDriver = {};
    // $PULSE_SERVER: a sound server the user named, perhaps on another machine.
    std::string pulseServer = {};

    static SoundOutputPlaces FromSystem();
};

// True when there is a playback device node, a sound server's socket, or a driver or
// server the user named. Reads folder entries only; opens nothing.
bool HasSoundOutput(const SoundOutputPlaces& places);

// The machine's own answer. Outside Linux desktops (where sound goes through the
// system's own service, always there to ask) it is always true.
bool SystemHasSoundOutput();

// "pcmC0D3p": the name ALSA gives a playback device node (capture nodes end in 'c').
bool IsPlaybackDeviceName(std::string_view name);

}  // namespace Engine
