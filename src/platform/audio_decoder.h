#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace Engine {

class AudioClip;

// Turns sound files into clips in the mixer's format. WAV is read and converted by SDL
// alone, so a .wav clip is the same with or without a device. Ogg (Vorbis or Opus) is
// decoded by SDL_mixer, which only decodes while its device is open; without one the
// clip gets its length from the stream's headers and no samples (nothing would hear it).
class AudioDecoder {
public:
    // Null if the file cannot be read or decoded; the reason is logged as a warning.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& file);

    // Seconds of audio in an Ogg Vorbis or Opus stream: the last granule position of its
    // first logical stream over the stream's rate (less Opus's pre-skip). Empty when
    // the bytes are not a well-formed Ogg stream of either kind.
    static std::optional<double> OggLength(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
