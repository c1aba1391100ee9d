// The desktop pieces of the clip: the recorder's ring and rate, the GIF writer read back
// with giflib, the Pictures folder from user-dirs.dirs, and names that never overwrite.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clip_recorder.h"
#include "platform/share_sheet.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A frame of one flat grey level, the frame's number, so the order can be read back.
std::vector<std::uint8_t> Flat(int width, int height, std::uint8_t level) {
    // Every byte starts as the level, then the loop sets each fourth byte, the alpha, to 255. A
    // pixel of level 7 becomes 7, 7, 7, 255.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, level);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

// The capacity is rate times length: 10 frames a second for 1 second gives 10 slots. Source frames
// are 8 x 4 and the output 4 x 2, but a flat grey survives the scaling, so the first byte of a
// stored frame still tells which push it came from.
TEST(ClipRecorderRing, TakesFramesAtItsRateOnlyWhileRecordingAndKeepsTheLastOnes) {
    DesktopClipRecorder recorder({.framesPerSecond = 10, .width = 4, .height = 2, .seconds = 1});
    ASSERT_EQ(recorder.capacity(), 10);
    EXPECT_FALSE(recorder.WantsFrame(0.0)) << "not recording";
    recorder.StartRecording();
    // Frames of 1/60 s: one in six is taken.
    int taken = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const double t = frame / 60.0;
        if (recorder.WantsFrame(t)) {
            const auto pixels = Flat(8, 4, static_cast<std::uint8_t>(taken));
            // The pitch is in bytes: 8 pixels of 4 bytes make 32.
            recorder.PushFrame(pixels.data(), 8, 4, 32, t);
            ++taken;
        }
    }
    EXPECT_EQ(taken, 10);
    // Five more wrap the ring: the clip holds the last ten, oldest first.
    for (int i = 0; i < 5; ++i) {
        // The numbering goes on from the loop above, so these are levels 10 to 14. Their times lie
        // a full second apart, well beyond the tenth of a second between frames.
        const auto pixels = Flat(8, 4, static_cast<std::uint8_t>(taken++));
        recorder.PushFrame(pixels.data(), 8, 4, 32, 2.0 + i);
    }
    const std::shared_ptr<RecordedClip> clip = recorder.StopRecording();
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frameCount(), 10);
    // Fifteen frames went into ten slots, so levels 0 to 4 are gone and frame 0 holds level 5,
    // frame 9 level 14.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(clip->frame(i)[0], 5 + i) << i;
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(recorder.StopRecording(), nullptr) << "nothing records any more";
    // Not recording, a frame handed over is ignored.
    const auto pixels = Flat(8, 4, 200);
    recorder.PushFrame(pixels.data(), 8, 4, 32, 10.0);
    // Zero also shows that stopping left none of the ten recorded frames behind.
    EXPECT_EQ(recorder.framesHeld(), 0);
}

TEST(ClipRecorderRing, ScalesAnyFrameSizeAndRefusesBadOnes) {
    DesktopClipRecorder recorder({.framesPerSecond = 10, .width = 2, .height = 2, .seconds = 1});
    recorder.StartRecording();
    // 4 x 4: left half black, right half white; each output pixel averages a 2 x 2 block.
    std::vector<std::uint8_t> frame(std::size_t{64}, 255);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Three channels only: alpha stays 255 in the black half too.
            for (int c = 0; c < 3; ++c)
                frame[static_cast<std::size_t>(y * 4 + x) * 4 + static_cast<std::size_t>(c)] = 0;
        }
    }
    recorder.PushFrame(frame.data(), 4, 4, 16, 0.0);
    // Both bad frames come a second after the one before, so the recording rate cannot be why they
    // are missing from the clip.
    recorder.PushFrame(nullptr, 4, 4, 16, 1.0);
    recorder.PushFrame(frame.data(), 4, 4, 8, 2.0);  // pitch shorter than a row
    const auto clip = recorder.StopRecording();
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frameCount(), 1);
    // Bytes 0 and 4 are the red of the top left and top right output pixels, byte 3 the alpha of
    // the first. Each averaged block lies wholly in one half, so the values are exactly 0 and 255.
    EXPECT_EQ(clip->frame(0)[0], 0);
    EXPECT_EQ(clip->frame(0)[4], 255);
    EXPECT_EQ(clip->frame(0)[3], 255);
}

TEST(GifWriter, WritesALoopingGif89aWithEveryFrame) {
    TempFolder folder("ferrowin-gif");
    RecordedClip clip;
    clip.width = 27;
    clip.height = 48;
    // The frames lie back to back in one buffer, 27 * 48 * 4 = 5184 bytes each, with greys 0, 30,
    // up to 180.
    for (int f = 0; f < 7; ++f) {
        const auto pixels = Flat(27, 48, static_cast<std::uint8_t>(f * 30));
        clip.rgba.insert(clip.rgba.end(), pixels.begin(), pixels.end());
    }
    const fs::path file = folder.path() / "clip.gif";
    std::vector<float> progress;
    std::string error;
    ASSERT_TRUE(WriteGif(
        clip, file, 0, 80, [&progress](float p) { progress.push_back(p); }, &error))
        << error;
    // Progress is reported once per frame and ends at 1.
    ASSERT_EQ(progress.size(), 7U);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    int code = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &code);
    ASSERT_NE(gif, nullptr);
    // Opening reads just the screen description; the slurp loads the images and their extension
    // blocks, which the checks below need.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    std::ifstream in(file, std::ios::binary);
    std::string header(6, '\0');
    in.read(header.data(), 6);
    EXPECT_EQ(header, "GIF89a");
    EXPECT_EQ(gif->ImageCount, 7);
    EXPECT_EQ(gif->SWidth, 27);
    EXPECT_EQ(gif->SHeight, 48);
    // The blocks before the first image: the loop (its name, then its sub-block), the timing.
    const SavedImage& first = gif->SavedImages[0];
    ASSERT_GE(first.ExtensionBlockCount, 3);
    EXPECT_EQ(first.ExtensionBlocks[0].Function, APPLICATION_EXT_FUNC_CODE);
    // The identifier is 11 bytes without a terminating zero, so the length is given.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.ExtensionBlocks[0].Bytes), 11), "NETSCAPE2.0");
    // Byte 0 of the sub-block is its id; bytes 1 and 2 are the loop count, low byte first. A count
    // of 0 means repeat for ever.
    EXPECT_EQ(first.ExtensionBlocks[1].Bytes[1] | (first.ExtensionBlocks[1].Bytes[2] << 8), 0);
    GraphicsControlBlock control{};
    // Index 3 is the fourth image. The delay counts hundredths of a second, so 10 is 0.1 s.
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 3, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 10) << "a tenth of a second a frame";
    // The fourth frame's grey (90) comes back within the quantiser's rounding.
    const SavedImage& fourth = gif->SavedImages[3];
    // An image's own colour map takes precedence over the file's shared one.
    const ColorMapObject* map = fourth.ImageDesc.ColorMap != nullptr ? fourth.ImageDesc.ColorMap : gif->SColorMap;
    ASSERT_NE(map, nullptr);
    // The raster holds palette indices, not colours, so the first pixel is looked up in the map;
    // 82 to 98 passes.
    EXPECT_NEAR(map->Colors[fourth.RasterBits[0]].Red, 90, 8);
    // Closing frees the images and maps, so it comes after the last read of them.
    DGifCloseFile(gif, &code);
}

TEST(GifWriter, RefusesWhatItCannotWrite) {
    TempFolder folder("ferrowin-gif");
    RecordedClip empty;
    std::string error;
    EXPECT_FALSE(WriteGif(empty, folder.path() / "empty.gif", 0, 80, {}, &error));
    EXPECT_FALSE(error.empty());
    RecordedClip clip;
    clip.width = 2;
    clip.height = 2;
    clip.rgba = Flat(2, 2, 10);
    // Emptied so that the last check sees a message from the second call, not the one left by the
    // first.
    error.clear();
    // The clip is one valid 2 x 2 frame, so the refusal comes from the folder, which does not
    // exist and is not created by the writer.
    EXPECT_FALSE(WriteGif(clip, folder.path() / "missing" / "x.gif", 0, 80, {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SharePicturesFolder, ReadsUserDirs) {
    const fs::path home = "/home/ada";
    struct Case {
        const char* text;
        const char* folder;
    };
    // An unusable entry falls back to Pictures under the home folder. Indented lines count, other
    // keys and comments are passed over, and the last line needs no newline.
    const Case cases[] = {
        {"", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ada/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/data/pics\"\n", "/data/pics"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ada/Pictures"},          // turned off: home itself
        {"XDG_PICTURES_DIR=\"relative/pics\"\n", "/home/ada/Pictures"},  // not absolute
        {"XDG_PICTURES_DIR=$HOME/NoQuotes\n", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/a/../b\"", "/home/ada/b"},
    };
    for (const Case& c : cases) {
        // Paths compare part by part as written, so the last case passes only if "a/../b" has been
        // reduced to "b".
        EXPECT_EQ(DesktopShareSheet::PicturesFolder(c.text, home), fs::path(c.folder)) << c.text;
    }
}

TEST(ShareExclusiveName, NeverOverwrites) {
    TempFolder folder("ferrowin-share");
    const fs::path source = folder.path() / "forSharing.gif";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // copy reads it.
    std::ofstream(source) << "GIF89a new";
    const fs::path target = folder.path() / "Pictures" / "Ferrowin";
    fs::create_directories(target);
    std::ofstream(target / "Ferrowin.gif") << "older";
    std::string error;
    // The name goes in without an extension and the copy still ends in .gif. "Ferrowin" is taken,
    // so the first copy gets -2; that one then exists, so the second gets -3.
    const auto first = DesktopShareSheet::CopyExclusive(source, target, "Ferrowin", &error);
    const auto second = DesktopShareSheet::CopyExclusive(source, target, "Ferrowin", &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(*first, target / "Ferrowin-2.gif");
    EXPECT_EQ(*second, target / "Ferrowin-3.gif");
    std::ifstream older(target / "Ferrowin.gif");
    std::stringstream kept;
    kept << older.rdbuf();
    EXPECT_EQ(kept.str(), "older");
    // A source that does not exist gives an empty result.
    EXPECT_FALSE(DesktopShareSheet::CopyExclusive(folder.path() / "none.gif", target, "Ferrowin", &error));
}

}  // namespace
