/*
 * Judges from environment variables and folder entries whether sound could be played.
 * SystemHasSoundOutput gathers the places on Linux desktops and HasSoundOutput goes through them,
 * stopping at the first sign: a named driver or server, then a server's socket, then a playback
 * node.
 */
#include "platform/audio_probe.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace Engine {
namespace {

// Unset and empty variables both come back as "", which callers read as not given.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// One or more decimal digits at the front of text, which is advanced past them.
bool SkipDigits(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n])) != 0) ++n;
    text.remove_prefix(n);
    return n > 0;
}

bool HasPlaybackDevice(const std::filesystem::path& devices) {
    std::error_code ec;
    std::filesystem::directory_iterator it(devices / "snd", ec);
    if (ec) return false;  // no sound devices at all, or none we may list
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        if (IsPlaybackDeviceName(it->path().filename().string())) return true;
    }
    return false;
}

bool IsSocket(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code, a missing or unreadable path answers false instead of throwing.
    return std::filesystem::is_socket(path, ec);
}

}  // namespace

bool IsPlaybackDeviceName(std::string_view name) {
    constexpr std::string_view kPrefix = "pcmC";
    if (!name.starts_with(kPrefix)) return false;
    name.remove_prefix(kPrefix.size());
    // "pcmC0D3p" shrinks to "0D3p", "D3p", "3p" and then "p", which matches; "pcmC0D3c" fails at
    // the last step.
    if (!SkipDigits(name) || !name.starts_with('D')) return false;
    name.remove_prefix(1);
    return SkipDigits(name) && name == "p";
}

SoundOutputPlaces SoundOutputPlaces::FromSystem() {
    return {.devices = "/dev",
            .runtimeFolder = Environment("XDG_RUNTIME_DIR"),
            .chosenDriver = Environment("SDL_AUDIODRIVER"),
            .pulseServer = Environment("PULSE_SERVER")};
}

bool HasSoundOutput(const SoundOutputPlaces& places) {
    if (!places.chosenDriver.empty() || !places.pulseServer.empty()) return true;
    // Without the empty check, the joined paths would be relative to the working directory.
    if (!places.runtimeFolder.empty() &&
        (IsSocket(places.runtimeFolder / "pulse" / "native") || IsSocket(places.runtimeFolder / "pipewire-0"))) {
        return true;
    }
    return HasPlaybackDevice(places.devices);
}

bool SystemHasSoundOutput() {
#if defined(__linux__) && !defined(__ANDROID__)
    return HasSoundOutput(SoundOutputPlaces::FromSystem());
#else
    return true;
#endif
}

}  // namespace Engine
