/*
 * Turns .wav and .ogg files into AudioClips in the mixer's format and refuses those above the
 * Resources limits, before decoding where the length can be told. A WAV has its header read first,
 * then SDL loads it and a stream converts it. An Ogg file is read into memory, measured from its
 * page headers and decoded by SDL_mixer, or kept as a bare length while the mixer is closed. Both
 * decoders read through a wrapper that ends the data on a cancel, so a cancel looks like a bad
 * file; the loaders test for it before they log or use a result.
 */
#include "engine/audio/audio_decoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/resources/resources.h"

namespace Engine {
namespace {

// Assembles the value byte by byte, so the host's byte order and alignment don't matter: 10 27 00
// 00 (hex) gives 10000. Each byte is widened before its shift, as a plain int would overflow for a
// large p[3].
std::uint32_t ReadLE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t ReadLE64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(ReadLE32(p)) | static_cast<std::uint64_t>(ReadLE32(p + 4)) << 32;
}

// The length test comes first and keeps memcmp inside the data; text reaching past the end gives
// false.
bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    return at + text.size() <= bytes.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// Empty optional means the file did not open; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads through another SDL_RWops in pieces and stops, as at the end of the data, once
// the load is cancelled: a decoder reading from it gives up within one piece.
SDL_RWops* Cancellable(SDL_RWops* inner) {
    if (inner == nullptr) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        // The wrapper owns inner from the call on, so inner is closed here too and the caller has
        // nothing to release.
        SDL_RWclose(inner);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = inner;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return SDL_RWsize(static_cast<SDL_RWops*>(self->hidden.unknown.data1));
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        return SDL_RWseek(static_cast<SDL_RWops*>(self->hidden.unknown.data1), offset, whence);
    };
    rw->read = [](SDL_RWops* self, void* out, std::size_t size, std::size_t count) -> std::size_t {
        constexpr std::size_t kPiece = std::size_t{64} << 10;
        // Guards the division at the end.
        if (size == 0) return 0;
        auto* inner = static_cast<SDL_RWops*>(self->hidden.unknown.data1);
        const std::size_t total = size * count;
        std::size_t got = 0;
        while (got < total && !Resources::LoadCancelled()) {
            // Reads single bytes, so got counts bytes and a short read simply continues the loop;
            // 0 means the end or an error.
            const std::size_t n =
                SDL_RWread(inner, static_cast<std::uint8_t*>(out) + got, 1, std::min(kPiece, total - got));
            if (n == 0) break;
            got += n;
        }
        // SDL expects the number of whole items: 10 bytes read with size 4 report 2.
        return got / size;
    };
    rw->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    // Closes the inner stream first, then frees the wrapper that holds the pointer to it. The
    // decoder's one close call thus releases both.
    rw->close = [](SDL_RWops* self) -> int {
        const int result = SDL_RWclose(static_cast<SDL_RWops*>(self->hidden.unknown.data1));
        SDL_FreeRW(self);
        return result;
    };
    return rw;
}

// Appends what the stream has ready to out.
bool Drain(SDL_AudioStream* stream, std::vector<float>& out) {
    // The stream counts in bytes and the vector in floats. The vector grows by what is announced
    // and is then trimmed to what was delivered.
    const int available = SDL_AudioStreamAvailable(stream);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, out.data() + at, available);
    if (got < 0) return false;
    out.resize(at + static_cast<std::size_t>(got) / sizeof(float));
    return true;
}

// Converts interleaved audio of any format SDL knows to the mixer's; empty when it fails
// or the load is cancelled. At the mixer's rate the samples go through in pieces, so a
// cancel ends the work within one piece. A resampled sound goes through whole: SDL's
// resampler gives different samples for different splits of its input.
std::optional<std::vector<float>> Convert(const SDL_AudioSpec& wav, const Uint8* data, std::size_t frames) {
    constexpr std::size_t kPieceFrames = AudioMixer::kSampleRate / 4;
    // One frame is a sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (Resources::LoadCancelled() || frameBytes == 0) return std::nullopt;
    SDL_AudioStream* stream = SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                                                 AudioMixer::kChannels, AudioMixer::kSampleRate);
    if (stream == nullptr) return std::nullopt;
    std::vector<float> out;
    const double scale = static_cast<double>(AudioMixer::kSampleRate) / wav.freq;
    // The 64 extra frames leave room for rounding, so appending rarely reallocates. At half the
    // mixer's rate scale is 2, and 1000 frames reserve room for 2064.
    out.reserve(static_cast<std::size_t>(static_cast<double>(frames) * scale + 64) * AudioMixer::kChannels);
    const std::size_t piece = (wav.freq == AudioMixer::kSampleRate ? kPieceFrames : std::max<std::size_t>(frames, 1));
    bool ok = true;
    for (std::size_t at = 0; ok && at < frames; at += piece) {
        const std::size_t n = std::min(piece, frames - at);
        // The order matters: a cancel stops before the next piece is put in, and draining after
        // each put keeps the stream's own queue short.
        ok = !Resources::LoadCancelled() &&
             SDL_AudioStreamPut(stream, data + at * frameBytes, static_cast<int>(n * frameBytes)) == 0 &&
             Drain(stream, out);
    }
    // The stream can hold back its last samples until it is flushed, so the tail needs this second
    // drain. A cancel during the last piece is caught as well.
    ok = ok && SDL_AudioStreamFlush(stream) == 0 && Drain(stream, out) && !Resources::LoadCancelled();
    SDL_FreeAudioStream(stream);
    if (!ok) return std::nullopt;
    return out;
}

std::string ClipName(const std::filesystem::path& file) { return file.stem().string(); }

// False (and the file refused) when the file is larger than any sound may be.
bool SizeAllowed(const std::filesystem::path& file) {
    // With an error_code, file_size reports a missing file without throwing.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    const std::uintmax_t limit = Resources::limits().maxSoundBytes;
    if (ec || size <= limit) return true;  // an unreadable file fails on its own
    Resources::Refuse(file, fmt::format("{} bytes, above the limit of {} for a sound", size, limit));
    return false;
}

// False (and the file refused) when the sound is longer than any may be.
bool LengthAllowed(const std::filesystem::path& file, double seconds) {
    const double limit = Resources::limits().maxSoundSeconds;
    if (seconds <= limit) return true;
    Resources::Refuse(file, fmt::format("{:.1f} s of audio, above the limit of {:.1f} s", seconds, limit));
    return false;
}

// True when the full count arrived; a short read gives false and leaves the stream in a failed
// state. count must not exceed N.
template <std::size_t N>
bool ReadExactly(std::istream& in, std::array<std::uint8_t, N>& out, std::size_t count = N) {
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    return in.gcount() == static_cast<std::streamsize>(count);
}

std::uint16_t ReadLE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | static_cast<std::uint16_t>(p[1]) << 8);
}

}  // namespace

// Walks the chunks from the start of the stream until both a sample rate and a data size are
// known, in either order, without reading the audio itself. Lacking one of them, it returns
// nothing. A header whose length can't be worked out comes back with seconds unset.
std::optional<AudioDecoder::WavHeader> AudioDecoder::ReadWavHeader(std::istream& in) {
    // WAVE format tags.
    constexpr std::uint16_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kALaw = 6, kMuLaw = 7, kImaAdpcm = 0x11;
    constexpr std::uint16_t kExtensible = 0xFFFE;
    // Chunks ahead of the data are few in any real file; a file of many tiny ones states nothing.
    constexpr int kMaxChunks = 64;
    std::array<std::uint8_t, 12> riff{};
    if (!ReadExactly(in, riff)) return std::nullopt;
    const bool rf64 = std::memcmp(riff.data(), "RF64", 4) == 0;
    if ((!rf64 && std::memcmp(riff.data(), "RIFF", 4) != 0) || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::uint16_t tag = 0, blockAlign = 0, samplesPerBlock = 0;
    std::uint32_t rate = 0;
    std::optional<std::uint64_t> dataBytes, factFrames, wideDataBytes;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        std::array<std::uint8_t, 8> head{};
        if (!ReadExactly(in, head)) break;
        const std::uint32_t size = ReadLE32(head.data() + 4);
        const std::string_view id(reinterpret_cast<const char*>(head.data()), 4);
        // Twenty bytes reach the last field used, the samples per block at offset 18; longer
        // chunks are read just that far.
        std::array<std::uint8_t, 20> body{};
        const std::size_t want = std::min<std::size_t>(size, body.size());
        // Taken before the body is read, so it holds however much of the body is consumed. Chunks
        // are padded to an even size: one of 5 bytes is followed by the next after 6.
        const std::streampos next =
            in.tellg() + static_cast<std::streamoff>(size) + static_cast<std::streamoff>(size & 1U);
        if (id == "data") {
            // RF64 keeps the real size in ds64 and puts all ones here.
            dataBytes = rf64 && size == 0xFFFFFFFFU && wideDataBytes ? *wideDataBytes : size;
        } else if (id == "fmt " && want >= 16 && ReadExactly(in, body, want)) {
            // Layout of the format chunk: tag at 0, sample rate at 4, block size at 12, size of
            // the extension at 16. The samples per block at 18 exist when that extension has at
            // least 2 bytes.
            tag = ReadLE16(body.data());
            rate = ReadLE32(body.data() + 4);
            blockAlign = ReadLE16(body.data() + 12);
            if (want >= 20 && ReadLE16(body.data() + 16) >= 2) samplesPerBlock = ReadLE16(body.data() + 18);
        } else if (id == "fact" && want >= 4 && ReadExactly(in, body, 4)) {
            factFrames = ReadLE32(body.data());
        } else if (id == "ds64" && want >= 16 && ReadExactly(in, body, 16)) {
            // The first 8 bytes are the size of the whole file's RIFF form; the data size follows.
            wideDataBytes = ReadLE64(body.data() + 8);
        }
        if (rate != 0 && dataBytes) break;
        // A short body read sets the fail bits, and seekg would then do nothing, so they are
        // cleared first.
        in.clear();
        in.seekg(next);
        if (!in) break;
    }
    if (rate == 0 || !dataBytes) return std::nullopt;
    WavHeader header;
    header.dataBytes = *dataBytes;
    std::optional<std::uint64_t> frames;
    // In these formats a block is one frame: 176400 bytes in blocks of 4 are 44100 frames.
    if ((tag == kPcm || tag == kFloat || tag == kALaw || tag == kMuLaw || tag == kExtensible) && blockAlign > 0) {
        frames = *dataBytes / blockAlign;
    } else if ((tag == kMsAdpcm || tag == kImaAdpcm) && blockAlign > 0 && samplesPerBlock > 0) {
        // A compressed block holds many frames, and a partial last block counts as whole: 1000
        // bytes in blocks of 512 make 2 blocks, which at 500 samples each are 1000 frames.
        frames = (*dataBytes + blockAlign - 1) / blockAlign * samplesPerBlock;
    } else {
        // For other formats the fact chunk's own count is used, if one came before the walk ended.
        frames = factFrames;
    }
    if (frames) header.seconds = static_cast<double>(*frames) / rate;
    return header;
}

std::shared_ptr<AudioClip> AudioDecoder::LoadWav(const std::filesystem::path& file) {
    if (!SizeAllowed(file)) return nullptr;
    // SDL allocates the data chunk at the size its header claims, so the claim is checked
    // first, as bytes and as a length.
    if (std::ifstream in(file, std::ios::binary); in) {
        // A header that can't be read is no refusal here; SDL gets the file next and reports what
        // is wrong with it.
        if (const std::optional<WavHeader> header = ReadWavHeader(in)) {
            const std::uintmax_t limit = Resources::limits().maxSoundBytes;
            if (header->dataBytes > limit) {
                Resources::Refuse(file, fmt::format("its data claims {} bytes, above the limit of {} for a sound",
                                                    header->dataBytes, limit));
                return nullptr;
            }
            if (header->seconds && !LengthAllowed(file, *header->seconds)) return nullptr;
        }
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* in = Cancellable(SDL_RWFromFile(file.string().c_str(), "rb"));
    // The 1 makes SDL close the stream, on failure too, and with it the wrapped file.
    if (SDL_LoadWAV_RW(in, 1, &wav, &buffer, &length) == nullptr) {
        // A cancelled read fails like a damaged file, so it is kept out of the log.
        if (!Resources::LoadCancelled()) Log::Warning("Cannot read the sound {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    // SDL may accept data cut short by a cancel, so even a successful load is dropped.
    if (Resources::LoadCancelled()) {
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    const std::size_t frames = frameBytes > 0 ? length / frameBytes : 0;
    // Measured again from the decoded data, because the header may have given no length. For
    // example, 88200 bytes at 4 per frame are 22050 frames, or 0.5 s at 44100 Hz.
    if (wav.freq > 0 && !LengthAllowed(file, static_cast<double>(frames) / wav.freq)) {
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    auto samples = wav.freq > 0 ? Convert(wav, buffer, frames) : std::nullopt;
    SDL_FreeWAV(buffer);
    // Convert returns nothing for a cancel as well as for an error, so this test must precede the
    // warning.
    if (Resources::LoadCancelled()) return nullptr;
    if (!samples) {
        Log::Warning("Cannot convert the sound {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    // The length comes from the source's frames and rate, not from the converted count; AudioClip
    // fits the samples to it. A rate of 0 has already left through the empty samples above.
    const double seconds = static_cast<double>(frames) / wav.freq;
    return std::make_shared<AudioClip>(ClipName(file), std::move(*samples), seconds);
}

std::shared_ptr<AudioClip> AudioDecoder::LoadOgg(const std::filesystem::path& file) {
    if (!SizeAllowed(file)) return nullptr;
    // The whole file stays in memory: OggLength walks it, then the decoder reads the same bytes,
    // so they must outlive the Mix_LoadWAV_RW call.
    const auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Warning("Cannot read the sound {}", file.string());
        return nullptr;
    }
    // A missing length is not yet a failure: with the mixer open the decoder still gets its try,
    // and the decoded length takes over.
    const std::optional<double> stated = OggLength(*bytes);
    if (stated && !LengthAllowed(file, *stated)) return nullptr;
    if (!AudioSystem::mixerOpen()) {
        if (!stated) {
            Log::Warning("The sound {} is not an Ogg Vorbis or Opus stream", file.string());
            return nullptr;
        }
        // Needs the stated length, as nothing is decoded to measure; the clip has no samples.
        return std::make_shared<AudioClip>(ClipName(file), std::vector<float>{}, *stated);
    }
    // The mixer was opened in exactly the mixer's format, so its chunks need no conversion.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(Cancellable(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))), 1);
    if (Resources::LoadCancelled()) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
        return nullptr;
    }
    if (chunk == nullptr) {
        Log::Warning("Cannot decode the sound {}: {}", file.string(), Mix_GetError());
        return nullptr;
    }
    // alen is in bytes. The division below keeps whole frames: 7 floats in stereo count as 3
    // frames.
    const std::size_t sampleCount = chunk->alen / sizeof(float);
    const double decoded =
        std::floor(static_cast<double>(sampleCount) / AudioMixer::kChannels) / AudioMixer::kSampleRate;
    // A stated length has passed this check before decoding.
    if (!stated && !LengthAllowed(file, decoded)) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    const auto* begin = reinterpret_cast<const float*>(chunk->abuf);
    // Copied, because the chunk and its buffer are freed next.
    std::vector<float> samples(begin, begin + sampleCount);
    Mix_FreeChunk(chunk);
    return std::make_shared<AudioClip>(ClipName(file), std::move(samples), stated.value_or(decoded));
}

// Walks the pages back to back and takes the last granule position of the first stream, less the
// Opus pre-skip, divided by the rate. With Opus, a granule of 96312 and a pre-skip of 312 give
// 96000 / 48000 = 2 s. A gap, a truncated page or an unknown codec gives no length at all.
std::optional<double> AudioDecoder::OggLength(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 27;  // "OggS", version, flags, granule, serial, sequence, checksum, segments
    constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
    std::optional<std::uint32_t> serial;
    double rate = 0.0;
    std::uint64_t preSkip = 0;
    std::optional<std::uint64_t> lastGranule;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (!StartsWith(bytes, at, "OggS") || at + kHeader > bytes.size()) return std::nullopt;
        const std::uint8_t* page = bytes.data() + at;
        const std::size_t segments = page[26];
        // The segment table must be complete before its entries are summed.
        if (at + kHeader + segments > bytes.size()) return std::nullopt;
        std::size_t body = 0;
        // Each table entry is the size of one segment. Entries 255 and 10 make a body of 265, so
        // the next page starts 27 + 2 + 265 = 294 bytes on.
        for (std::size_t i = 0; i < segments; ++i) body += page[kHeader + i];
        const std::size_t bodyAt = at + kHeader + segments;
        if (bodyAt + body > bytes.size()) return std::nullopt;
        const std::uint32_t pageSerial = ReadLE32(page + 14);
        if (!serial) {
            // The first page holds the codec's identification header.
            serial = pageSerial;
            // The rate follows the 7-byte signature, a 4-byte version and the channel count, so it
            // lies at 12 and needs a body of 16 bytes.
            if (StartsWith(bytes, bodyAt, "\x01vorbis") && body >= 16) {
                rate = ReadLE32(bytes.data() + bodyAt + 12);
            } else if (StartsWith(bytes, bodyAt, "OpusHead") && body >= 19) {
                rate = 48000.0;  // Opus granules always count 48 kHz samples
                preSkip = static_cast<std::uint64_t>(bytes[bodyAt + 10]) |
                          static_cast<std::uint64_t>(bytes[bodyAt + 11]) << 8;
            } else {
                return std::nullopt;
            }
            // A rate of 0 would be the divisor at the end.
            if (rate <= 0.0) return std::nullopt;
        } else if (pageSerial == *serial) {
            // Pages of other streams in the file are passed over, as their granules count
            // something else.
            const std::uint64_t granule = ReadLE64(page + 6);
            // All ones marks a page on which no packet ends; the earlier position stays valid.
            if (granule != kNoGranule) lastGranule = granule;
        }
        at = bodyAt + body;
    }
    // Reached with no granule when the stream has nothing usable after its first page.
    if (!lastGranule) return std::nullopt;
    // Unsigned subtraction would wrap to a huge length if the pre-skip were larger, so that case
    // counts as 0 samples.
    const std::uint64_t samples = *lastGranule > preSkip ? *lastGranule - preSkip : 0;
    return static_cast<double>(samples) / rate;
}

}  // namespace Engine
