/*
 * Packs an RGBA image into PNG bytes and reads such bytes back, with zlib doing the compression.
 * Encoding picks a filter for each row, deflates the filtered rows as one block and wraps the
 * result in chunks. Decoding takes the path backwards: it walks the chunks, joins the image data,
 * inflates it, undoes the filters from the top row down and widens the pixels to RGBA. Both sides
 * must keep the same filter arithmetic, modulo 256 and with a shared Paeth, or rows no longer
 * restore exactly.
 */
#include "png_codec.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace Assetgen {

namespace {

const std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers high byte first: 258 is written as 00 00 01 02.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
    // The bytes are widened before the shift, since a top byte of 128 or more shifted as a plain
    // int would run into the sign bit.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length is written.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}

// Picks the neighbour (left a, above b, upper left c) closest to a + b - c. Ties go to a, then b,
// an order the format fixes: a=8, b=11, c=10 gives p=9 with distances 1, 2 and 1, so a wins.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    const int w = image.width, h = image.height, bpp = 4;
    const size_t stride = static_cast<size_t>(w) * bpp;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * h);
    std::vector<uint8_t> candidate(stride), best(stride);
    // Stands in for the row above row 0, which the format treats as zeros.
    std::vector<uint8_t> zero(stride, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.rgba.data() + stride * y;
        const uint8_t* up = y > 0 ? image.rgba.data() + stride * (y - 1) : zero.data();
        // The filter with the smallest sum of absolute residuals usually compresses best.
        long bestScore = -1;
        uint8_t bestType = 0;
        auto tryFilter = [&](uint8_t type, auto predict) {
            long score = 0;
            for (size_t i = 0; i < stride; ++i) {
                int a = i >= bpp ? row[i - bpp] : 0;
                int c = i >= bpp ? up[i - bpp] : 0;
                // The residual wraps modulo 256: 5 predicted as 10 is stored as 251, and the
                // decoder's 251 + 10 wraps back to 5.
                auto v = static_cast<uint8_t>(row[i] - predict(a, static_cast<int>(up[i]), c));
                candidate[i] = v;
                // Counts the distance from zero as a signed byte, so 251 scores 5.
                score += v < 128 ? v : 256 - v;
            }
            // Strictly smaller wins, so on a tie the lower filter number stays.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                // Swapping saves a copy. The bytes left in candidate are stale, but the next
                // filter overwrites the whole row.
                best.swap(candidate);
            }
        };
        tryFilter(0, [](int, int, int) { return 0; });
        tryFilter(1, [](int a, int, int) { return a; });
        tryFilter(2, [](int, int b, int) { return b; });
        tryFilter(3, [](int a, int b, int) { return (a + b) / 2; });
        tryFilter(4, [](int a, int b, int c) { return Paeth(a, b, c); });
        raw.push_back(bestType);
        raw.insert(raw.end(), best.begin(), best.end());
    }
    // compressBound gives the worst case. compress2 replaces packedSize with the bytes really
    // used, and the buffer is then cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

std::optional<std::pair<int, int>> PngSize(const std::vector<uint8_t>& bytes) {
    // 24 bytes reach the end of the height: signature 8, chunk length 4, type 4, width 4, height
    // 4.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature.data(), 8) != 0) return std::nullopt;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(GetU32(bytes.data() + 16)),
                               static_cast<int>(GetU32(bytes.data() + 20))};
}

std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Image> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature.data(), 8) != 0) return fail("not a PNG");
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> packed;
    size_t pos = 8;
    // A chunk takes at least 12 bytes: length, type and checksum around empty data.
    while (pos + 12 <= bytes.size()) {
        uint32_t len = GetU32(bytes.data() + pos);
        if (pos + 12 + len > bytes.size()) return fail("truncated chunk");
        const uint8_t* type = bytes.data() + pos + 4;
        const uint8_t* data = bytes.data() + pos + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len < 13) return fail("short header");
            w = static_cast<int>(GetU32(data));
            h = static_cast<int>(GetU32(data + 4));
            int depth = data[8], colorType = data[9], interlace = data[12];
            if (depth != 8 || interlace != 0) return fail("only 8-bit non-interlaced PNGs are read");
            switch (colorType) {
                case 0:
                    channels = 1;
                    break;
                case 4:
                    channels = 2;
                    break;
                case 2:
                    channels = 3;
                    break;
                case 6:
                    channels = 4;
                    break;
                default:
                    return fail("palette PNGs are not read");
            }
            // The cap also bounds the buffers below: 16384 x 16384 RGBA needs 65537 * 16384 bytes,
            // about 1 GiB, which fits a 32-bit uLongf.
            if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return fail("bad size");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Image data may be split over several chunks at arbitrary points, so the pieces are
            // joined before inflating.
            packed.insert(packed.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        // Steps over the checksum too; chunk types not handled above are skipped the same way.
        pos += 12 + len;
    }
    // channels stays 0 until a header is accepted, so it doubles as the "header seen" mark.
    if (channels == 0) return fail("no header");
    const size_t stride = static_cast<size_t>(w) * channels;
    auto rawSize = static_cast<uLongf>((stride + 1) * h);
    std::vector<uint8_t> raw(rawSize);
    // Z_OK alone is not enough: a stream that ends early also succeeds, with rawSize lowered to
    // what was produced.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        return fail("bad image data");
    }
    std::vector<uint8_t> pixels(stride * h);
    for (int y = 0; y < h; ++y) {
        uint8_t type = raw[(stride + 1) * y];
        const uint8_t* src = raw.data() + (stride + 1) * y + 1;
        uint8_t* row = pixels.data() + stride * y;
        // Points at the row already restored, not at its filtered bytes, so rows must be handled
        // from top to bottom.
        const uint8_t* up = y > 0 ? pixels.data() + stride * (y - 1) : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
            int b = up ? up[i] : 0;
            int c = (up && i >= static_cast<size_t>(channels)) ? up[i - channels] : 0;
            int pred = 0;
            switch (type) {
                case 0:
                    break;
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = (a + b) / 2;
                    break;
                case 4:
                    pred = Paeth(a, b, c);
                    break;
                default:
                    return fail("bad row filter");
            }
            row[i] = static_cast<uint8_t>(src[i] + pred);
        }
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    // Grey is copied to all three colours, and kinds without alpha become opaque.
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const uint8_t* s = pixels.data() + i * channels;
        uint8_t* d = img.rgba.data() + i * 4;
        switch (channels) {
            case 1:
                d[0] = d[1] = d[2] = s[0], d[3] = 255;
                break;
            case 2:
                d[0] = d[1] = d[2] = s[0], d[3] = s[1];
                break;
            case 3:
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                break;
            default:
                std::memcpy(d, s, 4);
                break;
        }
    }
    return img;
}

}  // namespace Assetgen
