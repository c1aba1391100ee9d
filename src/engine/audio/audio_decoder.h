#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>

namespace Engine {

class AudioClip;

// Turns sound files into clips in the mixer's format. WAV is read and converted by SDL
// alone, so a .wav clip is the same with or without a device. Ogg (Vorbis or Opus) is
// decoded by SDL_mixer, which only decodes while its device is open; without one the
// clip gets its length from the stream's headers and no samples (nothing would hear it).
//
// Files beyond Resources::limits() are refused (one error) before they are decoded: by
// their size on disk, then by the length their headers state; a stream whose headers
// state none is checked once decoded, before it is converted.
//
// On a Resources::LoadAsync thread the decoders stop soon after a cancel (reads end, and
// sounds at the mixer's rate convert in quarter-second pieces) and return null silently.
class AudioDecoder {
public:
    // Null if the file cannot be read or decoded (the reason is logged as a warning) or
    // is refused.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& file);

    struct WavHeader {
        // What the data chunk claims, which SDL allocates before reading it.
        std::uint64_t dataBytes = 0;
        // The data's size over the frame size for PCM and float, whole blocks for ADPCM,
        // else the fact chunk's frame count; empty for a codec with none of these.
        std::optional<double> seconds;
    };
    // A WAV file's header, read chunk by chunk up to the data chunk without its samples.
    // Empty when the bytes are not RIFF WAVE (or RF64) with a format and a data chunk.
    static std::optional<WavHeader> ReadWavHeader(std::istream& in);

    // Seconds of audio in an Ogg Vorbis or Opus stream: the last granule position of its
    // first logical stream over the stream's rate (less Opus's pre-skip). Empty when
    // the bytes are not a well-formed Ogg stream of either kind.
    static std::optional<double> OggLength(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
