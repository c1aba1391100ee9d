#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/texture.h"
#include "engine/resources/resources.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBE32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc32(const Bytes& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

void PutPngChunk(Bytes& out, std::string_view type, const Bytes& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, Crc32(out, typeAt));
}

// Raw bytes in zlib's stored (uncompressed) blocks.
Bytes Zlib(const Bytes& raw) {
    Bytes z{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        const auto len = static_cast<std::uint16_t>(n);
        for (std::uint16_t v : {len, static_cast<std::uint16_t>(~len)}) {
            z.push_back(static_cast<std::uint8_t>(v));
            z.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBE32(z, b << 16 | a);
    return z;
}

// An RGBA PNG of opaque white; headerOnly stops after IHDR (decoding it must fail).
Bytes Png(std::uint32_t width, std::uint32_t height, bool headerOnly = false) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    PutBE32(ihdr, width);
    PutBE32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    PutPngChunk(png, "IHDR", ihdr);
    if (headerOnly) return png;
    // Each row: no filter, then the pixels.
    const std::size_t row = static_cast<std::size_t>(width) * 4 + 1;
    Bytes raw(row * height, 0xFF);
    for (std::size_t at = 0; at < raw.size(); at += row) raw[at] = 0;
    PutPngChunk(png, "IDAT", Zlib(raw));
    PutPngChunk(png, "IEND", {});
    return png;
}

class ResourceLimitsTest : public ::testing::Test {
protected:
    GameHost host;
    void SetUp() override {
        Resources::SetRoots({host.dataDir()});
        Sprite::RegisterLoader();
    }
    void TearDown() override { Resources::Clear(true); }

    void Write(const std::string& file, const Bytes& bytes) const {
        const std::filesystem::path path = host.dataDir() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// Refusals come at load, from the header, with one error that says so. A picture whose
// header passes loads with that size; a decode that then fails logs one error on first
// use, not a refusal.
enum class Outcome { Loads, Refused, FailsToDecode };

struct PictureCase {
    const char* what;
    Bytes bytes;
    Outcome outcome;
    std::uint32_t width = 0, height = 0;  // when it loads
};

}  // namespace

TEST_F(ResourceLimitsTest, PicturesAboveTheSideLimitAreRefusedFromTheirHeader) {
    const PictureCase cases[] = {
        // These decode fine, so only the header check can keep them out.
        {"4097 x 1", Png(4097, 1), Outcome::Refused},
        {"1 x 4097", Png(1, 4097), Outcome::Refused},
        // Decoding these would take gigabytes (or fail with more lines than one).
        {"8192 x 8192 header", Png(8192, 8192, true), Outcome::Refused},
        {"4097 x 10 header", Png(4097, 10, true), Outcome::Refused},
        {"a GIF named .png",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         Outcome::Refused},
        {"a file shorter than a PNG header", {0x89, 'P', 'N', 'G'}, Outcome::Refused},
        {"4096 x 4096 header", Png(4096, 4096, true), Outcome::FailsToDecode},
        {"4096 x 1", Png(4096, 1), Outcome::Loads, 4096, 1},
        {"1 x 4096", Png(1, 4096), Outcome::Loads, 1, 4096},
        {"3 x 2", Png(3, 2), Outcome::Loads, 3, 2},
    };
    int n = 0;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Sprites/Case" + std::to_string(n++);
        Write(name + ".png", c.bytes);
        LogCapture capture;
        const auto sprite = Resources::Load<Sprite>(name);
        switch (c.outcome) {
            case Outcome::Loads:
                ASSERT_TRUE(sprite);
                EXPECT_EQ(sprite->texture()->width(), static_cast<int>(c.width));
                EXPECT_EQ(sprite->texture()->height(), static_cast<int>(c.height));
                EXPECT_NE(sprite->texture()->surface(), nullptr);  // pixels of the stated size
                EXPECT_TRUE(capture.lines().empty());
                break;
            case Outcome::Refused:
                EXPECT_EQ(sprite, nullptr);
                // One line in all: nothing was decoded that could have warned.
                ASSERT_EQ(capture.lines().size(), 1u);
                EXPECT_EQ(capture.Count(LogLevel::Error, "Refused"), 1);
                EXPECT_EQ(capture.Count(LogLevel::Error, name + ".png"), 1);
                break;
            case Outcome::FailsToDecode:
                ASSERT_TRUE(sprite);
                EXPECT_TRUE(capture.lines().empty());
                for (int use = 0; use < 2; ++use) EXPECT_EQ(sprite->texture()->surface(), nullptr);
                ASSERT_EQ(capture.lines().size(), 1u);
                EXPECT_EQ(capture.Count(LogLevel::Error, name + ".png"), 1);
                EXPECT_FALSE(capture.Contains("Refused"));
                break;
        }
    }
}

struct TextCase {
    const char* what;
    std::uintmax_t bytes;
    ResourceLimits limits;
    bool loads;
};

TEST_F(ResourceLimitsTest, TextsAboveTheSizeLimitAreRefused) {
    constexpr std::uintmax_t kDefault = ResourceLimits{}.maxTextBytes;
    const TextCase cases[] = {
        {"at the default limit", kDefault, {}, true},
        {"a byte over the default limit", kDefault + 1, {}, false},
        {"at a lowered limit", 100, {.maxTextBytes = 100}, true},
        {"a byte over a lowered limit", 101, {.maxTextBytes = 100}, false},
    };
    int n = 0;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Tables/table" + std::to_string(n++);
        Write(name + ".csv", Bytes(static_cast<std::size_t>(c.bytes), 'x'));
        Resources::SetLimits(c.limits);
        LogCapture capture;
        const auto text = Resources::Load<TextAsset>(name);
        if (c.loads) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text.size(), c.bytes);
            EXPECT_TRUE(capture.lines().empty());
        } else {
            EXPECT_EQ(text, nullptr);
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.Count(LogLevel::Error, "Refused"), 1);
            EXPECT_EQ(capture.Count(LogLevel::Error, name + ".csv"), 1);
        }
    }
}
