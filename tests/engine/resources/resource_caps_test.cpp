/*
 * Checks that pictures and texts over the resource limits are refused at load with a single error
 * line, while those exactly at the limit get through. Each case writes a file into the host's data
 * folder, which is the only resource root, loads it by name without the extension, and then
 * inspects both the result and the captured log. Pictures are generated in memory, some as a bare
 * header, so huge sizes can be tested without producing their pixels.
 */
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
#include "support/png_bytes.h"

using namespace Engine;

namespace {

using namespace PngBytes;

// An RGBA PNG of opaque white; headerOnly stops after IHDR (decoding it must fail).
Bytes Png(std::uint32_t width, std::uint32_t height, bool headerOnly = false) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    // PNG stores its integers with the high byte first, and IHDR wants width before height. With
    // the five bytes below, the chunk holds 13 bytes.
    PutBE32(ihdr, width);
    PutBE32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    PutChunk(png, "IHDR", ihdr);
    if (headerOnly) return png;
    // Each row: no filter, then the pixels.
    const std::size_t row = static_cast<std::size_t>(width) * 4 + 1;
    // Everything starts as 0xFF, which makes opaque white, and then the first byte of each row is
    // set back to 0 as its filter type. For 3 x 2 a row is 3 * 4 + 1 = 13 bytes, so raw has 26 and
    // the zeros go to 0 and 13.
    Bytes raw(row * height, 0xFF);
    for (std::size_t at = 0; at < raw.size(); at += row) raw[at] = 0;
    PutChunk(png, "IDAT", Zlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

class ResourceLimitsTest : public ::testing::Test {
protected:
    GameHost host;
    void SetUp() override {
        Resources::SetRoots({host.dataDir()});
        Sprite::RegisterLoader();
    }
    // Runs before the fixture's members are destroyed, so the resources are cleared while the host
    // and its folder still exist.
    void TearDown() override { Resources::Clear(true); }

    void Write(const std::string& file, const Bytes& bytes) const {
        const std::filesystem::path path = host.dataDir() / file;
        // Names carry a folder, such as Sprites/Case0.png, which has to exist before the stream
        // can create the file.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before it is loaded. Binary mode keeps newline bytes from being
        // translated on Windows.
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
    // Numbering gives each case a name of its own, so no load can be answered by an earlier case's
    // file or result.
    int n = 0;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Sprites/Case" + std::to_string(n++);
        Write(name + ".png", c.bytes);
        // A new capture for each case, so the line counts below belong to this load alone.
        LogCapture capture;
        const auto sprite = Resources::Load<Sprite>(name);
        switch (c.outcome) {
            case Outcome::Loads:
                ASSERT_TRUE(sprite);
                EXPECT_EQ(sprite->texture()->width(), static_cast<int>(c.width));
                EXPECT_EQ(sprite->texture()->height(), static_cast<int>(c.height));
                // Asking for the surface is what decodes the picture, so the empty log checked
                // next covers the decode as well as the load.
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
                // Checked before the surface is first asked for: the header is within the limit,
                // so loading alone must log nothing.
                EXPECT_TRUE(capture.lines().empty());
                // Asked twice on purpose: both uses give null, but the failure may be logged only
                // once.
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
    // Taken from the limits type itself, so the two edge cases follow the default if it changes.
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
        // Set for each case before its load, so a lowered limit does not carry over into another
        // case. The cases with empty braces get the defaults.
        Resources::SetLimits(c.limits);
        LogCapture capture;
        const auto text = Resources::Load<TextAsset>(name);
        if (c.loads) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text.size(), c.bytes);
            EXPECT_TRUE(capture.lines().empty());
        } else {
            EXPECT_EQ(text, nullptr);
            // The refusal must be the only line logged, and it has to name the file with its
            // extension, although the load was asked for without it.
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.Count(LogLevel::Error, "Refused"), 1);
            EXPECT_EQ(capture.Count(LogLevel::Error, name + ".csv"), 1);
        }
    }
}
