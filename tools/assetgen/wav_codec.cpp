/*
 * Converts between float samples and RIFF/WAVE bytes, handling multi-byte fields low byte first
 * through shifts, so the host's byte order does not matter. Encoding writes a fixed 44-byte header
 * and then the samples. Decoding walks the chunks, remembers the format fields and returns at the
 * first data chunk, so the format chunk has to come before it.
 */
#include "wav_codec.h"

#include <cmath>
#include <cstring>

namespace Assetgen {

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::vector<uint8_t> EncodeWav(const Sound& sound) {
    const auto dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte preamble: three samples make 6 data bytes, a size of
    // 42 and a 50-byte file.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(sound.sampleRate));
    Put32(out, static_cast<uint32_t>(sound.sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (float s : sound.samples) {
        // Clipping comes before the cast so the value fits int16_t. Full scale maps to 32767 and
        // -32767.
        float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
        auto v = static_cast<int16_t>(std::lround(c * 32767.0f));
        Put16(out, static_cast<uint16_t>(v));
    }
    return out;
}

std::optional<Sound> DecodeWav(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0, format = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        uint32_t len = Get32(bytes.data() + pos + 4);
        const uint8_t* data = bytes.data() + pos + 8;
        // A chunk claiming more bytes than remain fails the whole decode instead of being cut
        // short.
        if (pos + 8 + len > bytes.size()) return std::nullopt;
        if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0 && len >= 16) {
            format = Get16(data);
            channels = Get16(data + 2);
            rate = static_cast<int>(Get32(data + 4));
            bits = Get16(data + 14);
        } else if (std::memcmp(bytes.data() + pos, "data", 4) == 0) {
            // The format fields are still 0 if no format chunk has been read, so early data is
            // refused here too.
            if (format != 1 || bits != 16 || channels < 1 || channels > 2) return std::nullopt;
            Sound s;
            s.sampleRate = rate;
            // Whole frames are counted and a trailing partial one is dropped: 10 stereo bytes give
            // 2 frames.
            size_t frames = len / (2u * channels);
            s.samples.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    sum += static_cast<float>(static_cast<int16_t>(Get16(data + (i * channels + c) * 2))) / 32767.0f;
                }
                s.samples[i] = sum / static_cast<float>(channels);
            }
            return s;
        }
        // Chunks are padded to an even length, so a 5-byte chunk advances 14 bytes.
        pos += 8 + len + (len & 1u);
    }
    return std::nullopt;
}

}  // namespace Assetgen
