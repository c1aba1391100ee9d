/*
 * Builds byte streams by appending to a vector, so that a test can assemble a PNG without an image
 * library. PutChunk frames a payload with its length and CRC, and Zlib wraps raw bytes so that
 * they can serve as such a payload.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Hand-made PNG bytes for tests of the picture readers and writers: big-endian words, the
// chunks with their CRC, and zlib's stored (uncompressed) blocks.
namespace PngBytes {

using Bytes = std::vector<std::uint8_t>;

inline void PutBE32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Needs four bytes from at onwards; the index is not checked.
inline std::uint32_t BE32(const Bytes& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) << 24 | static_cast<std::uint32_t>(in[at + 1]) << 16 |
           static_cast<std::uint32_t>(in[at + 2]) << 8 | static_cast<std::uint32_t>(in[at + 3]);
}

// The CRC-32 that PNG chunks carry, over bytes [from, to).
inline std::uint32_t ChunkCrc(const Bytes& bytes, std::size_t from, std::size_t to) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= bytes[i];
        // The subtraction yields all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// The length counts the data alone, while the CRC covers type and data but not the length.
inline void PutChunk(Bytes& png, std::string_view type, const Bytes& data) {
    PutBE32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    PutBE32(png, ChunkCrc(png, typeAt, png.size()));
}

// Raw bytes in zlib's stored (uncompressed) blocks.
inline Bytes Zlib(const Bytes& raw) {
    Bytes z{0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so empty input still gets a final block of length 0. 70000 bytes become
    // blocks of 65535 and 4465, and only the second carries the final flag.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        const auto len = static_cast<std::uint16_t>(n);
        // Block lengths are little-endian, followed by their complement.
        for (std::uint16_t v : {len, static_cast<std::uint16_t>(~len)}) {
            z.push_back(static_cast<std::uint8_t>(v));
            z.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the raw bytes, stored big-endian unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBE32(z, b << 16 | a);
    return z;
}

}  // namespace PngBytes
