/*
 * Draws small scenes on a headless 540 by 960 output and checks what comes back, either pixel by
 * pixel or through a saved PNG. A scene is first built into a DrawList and the video then draws
 * that list, so a change to an object shows only after another build and draw. For the decoding
 * test, helpers assemble PNG files byte by byte, and each picture is compared with a sprite made
 * straight from the RGBA values the file should show.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "engine/backends/video.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/drawing/texture.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "support/game_host.h"
#include "support/png_bytes.h"

using namespace Engine;

namespace {

// A canvas with a red box in the top-left quarter and a green world sprite in the middle.
class HeadlessRender : public ::testing::Test {
protected:
    // Declared ahead of the video, so the host is set up first and torn down last.
    GameHost host;
    // May come back null, which is why each test asserts it before drawing; a fixture member
    // cannot stop the test by itself.
    std::unique_ptr<Video> video = Video::Create({.headless = true, .width = 540, .height = 960});

    GameObject* MakeCanvas() {
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        return canvas;
    }
    // The colour is packed with red in the lowest byte, so 0xFF00FF00 is opaque green.
    static std::shared_ptr<Sprite> SolidSprite(std::uint32_t rgba, int size) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), rgba);
        return std::make_shared<Sprite>(Texture::FromRgba(size, size, pixels.data(), "solid"), "solid");
    }
    // Takes canvas units, 1080 by 1920 with y counted down from the top, and halves them for the
    // 540 by 960 output: (270, 480) reads output pixel (135, 240). The scene is rebuilt and
    // redrawn over black on each call, so changes made since the last call are seen.
    Color PixelAt(float canvasX, float canvasYFromTop) {
        DrawList list;
        SceneRenderer().Build(list);
        video->Draw(list, Color::Black());
        return video->ReadPixel(static_cast<int>(canvasX / 2), static_cast<int>(canvasYFromTop / 2));
    }
};

using namespace PngBytes;

// Puts red in the lowest byte and alpha in the highest. Each argument must be within 0 to 255, or
// its bits spill into the next channel.
std::uint32_t Rgba(int r, int g, int b, int a) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

// The size goes into the IHDR chunk and also bounds every loop that writes or expects pixels, so
// file and expectation cannot disagree on it.
constexpr int kPictureWidth = 7;
constexpr int kPictureHeight = 5;

// One kind of PNG file: how a pixel is stored, and the RGBA it must draw as.
struct PictureKind {
    const char* what;
    std::uint8_t colorType;
    std::uint8_t bitDepth;
    Bytes palette;       // PLTE, when given
    Bytes transparency;  // tRNS, when given
    // Gives the bytes of one pixel as the file holds them, before compression. Their number must
    // match colorType and bitDepth: 8 for 16-bit RGBA, 1 for a palette index.
    std::function<Bytes(int x, int y)> stored;
    std::function<std::uint32_t(int x, int y)> drawn;
};

// Assembles a complete file in the order PNG demands: signature, IHDR, PLTE, tRNS, IDAT, IEND. The
// two optional chunks are left out when their bytes are empty.
Bytes PngFile(const PictureKind& kind) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    PutBE32(ihdr, kPictureWidth);
    PutBE32(ihdr, kPictureHeight);
    // After depth and colour type come compression, filter method and interlace, all 0. With the
    // two sizes that makes the 13 bytes an IHDR must have.
    ihdr.insert(ihdr.end(), {kind.bitDepth, kind.colorType, 0, 0, 0});
    PutChunk(png, "IHDR", ihdr);
    if (!kind.palette.empty()) PutChunk(png, "PLTE", kind.palette);
    if (!kind.transparency.empty()) PutChunk(png, "tRNS", kind.transparency);
    Bytes raw;
    for (int y = 0; y < kPictureHeight; ++y) {
        // Each row opens with its filter type, so an RGB row is 1 + 7 * 3 = 22 bytes.
        raw.push_back(0);  // no filter
        for (int x = 0; x < kPictureWidth; ++x) {
            const Bytes pixel = kind.stored(x, y);
            raw.insert(raw.end(), pixel.begin(), pixel.end());
        }
    }
    PutChunk(png, "IDAT", Zlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

// Channel values that differ from pixel to pixel.
std::uint8_t Red(int x, int y) { return static_cast<std::uint8_t>(30 + x * 31 + y * 3); }
// The formulas stay within a byte over the 7 by 5 picture, so the casts cut nothing off: green
// runs from 250 down to 250 - 4 * 47 - 6 = 56, and blue reaches at most 6 * 4 * 9 = 216.
std::uint8_t Green(int x, int y) { return static_cast<std::uint8_t>(250 - y * 47 - x); }
std::uint8_t Blue(int x, int y) { return static_cast<std::uint8_t>(x * y * 9); }
// Runs from 20 to 220, so each pixel is translucent and an alpha that gets lost changes the
// picture.
std::uint8_t Alpha(int x, int y) { return static_cast<std::uint8_t>(20 + x * 30 + y * 5); }
// Row 0 reads 0, 1, 2, 3, 0, 1, 2 and row 1 starts at 2, so all four palette entries are used and
// neighbouring rows differ.
int Index(int x, int y) { return (x + 2 * y) % 4; }

std::vector<PictureKind> PictureKinds() {
    const Bytes palette{200, 10, 10, 10, 200, 10, 10, 10, 200, 240, 240, 20};
    // Holds its own copy of the palette, because the functions stored in the returned kinds
    // outlive this call. Entry i starts at byte i * 3: entry 3 is bytes 9 to 11, the colour 240,
    // 240, 20.
    const auto fromPalette = [palette](int i, int a) {
        const auto at = static_cast<std::size_t>(i) * 3;
        return Rgba(palette[at], palette[at + 1], palette[at + 2], a);
    };
    // Each entry pairs the stored bytes with the colour they stand for. The colour types are PNG's
    // own: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    return {
        {"RGBA",
         6,
         8,
         {},
         {},
         [](int x, int y) {
             return Bytes{Red(x, y), Green(x, y), Blue(x, y), Alpha(x, y)};
         },
         [](int x, int y) { return Rgba(Red(x, y), Green(x, y), Blue(x, y), Alpha(x, y)); }},
        {"RGB",
         2,
         8,
         {},
         {},
         [](int x, int y) {
             // No alpha is stored, so the picture must draw as opaque.
             return Bytes{Red(x, y), Green(x, y), Blue(x, y)};
         },
         [](int x, int y) { return Rgba(Red(x, y), Green(x, y), Blue(x, y), 255); }},
        {"16-bit RGBA (the high bytes count)",
         6,
         16,
         {},
         {},
         [](int x, int y) { return Bytes{Red(x, y), 0x7F, Green(x, y), 0xFF, Blue(x, y), 0x01, Alpha(x, y), 0x80}; },
         [](int x, int y) { return Rgba(Red(x, y), Green(x, y), Blue(x, y), Alpha(x, y)); }},
        {"grey",
         0,
         8,
         {},
         {},
         [](int x, int y) { return Bytes{Red(x, y)}; },
         [](int x, int y) { return Rgba(Red(x, y), Red(x, y), Red(x, y), 255); }},
        {"grey and alpha",
         4,
         8,
         {},
         {},
         [](int x, int y) {
             // The one grey value has to come out in all three colour channels.
             return Bytes{Red(x, y), Alpha(x, y)};
         },
         [](int x, int y) { return Rgba(Red(x, y), Red(x, y), Red(x, y), Alpha(x, y)); }},
        {"palette",
         3,
         8,
         palette,
         {},
         [](int x, int y) { return Bytes{static_cast<std::uint8_t>(Index(x, y))}; },
         [fromPalette](int x, int y) { return fromPalette(Index(x, y), 255); }},
        {"palette with one transparent entry",
         3,
         8,
         palette,
         {255, 0, 255, 255},
         [](int x, int y) { return Bytes{static_cast<std::uint8_t>(Index(x, y))}; },
         [fromPalette](int x, int y) { return fromPalette(Index(x, y), Index(x, y) == 1 ? 0 : 255); }},
        {"palette with translucent entries",
         3,
         8,
         palette,
         {255, 128, 0, 40},
         [](int x, int y) { return Bytes{static_cast<std::uint8_t>(Index(x, y))}; },
         [fromPalette](int x, int y) {
             // Must stay equal to the tRNS bytes above: index 1 draws at alpha 128 and index 2 not
             // at all.
             const int alpha[] = {255, 128, 0, 40};
             return fromPalette(Index(x, y), alpha[Index(x, y)]);
         }},
    };
}

// A file that cannot be opened gives an empty result, not an error, so callers have to check what
// they get.
Bytes ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(HeadlessRender, APictureDecodedLaterDrawsThePixelsOfItsFile) {
    ASSERT_TRUE(video);
    Resources::SetRoots({host.dataDir()});
    Sprite::RegisterLoader();
    std::filesystem::create_directories(host.dataDir() / "Sprites");
    GameObject* canvas = MakeCanvas();
    GameObject* frame = GameObject::CreateUI("Picture", canvas->transform());
    // Many screen pixels for each picture pixel, on a grey that translucency shows over.
    frame->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 500});
    auto* image = frame->AddComponent<Image>();
    // Draws the current scene over mid grey and returns the bytes of the saved PNG. Two shots of
    // equal pixels are expected to give equal files, so whole pictures can be compared at once.
    const auto shot = [&](const std::string& name) {
        DrawList list;
        SceneRenderer().Build(list);
        video->Draw(list, {0.5f, 0.5f, 0.5f, 1.0f});
        const auto file = host.dataDir() / (name + ".png");
        EXPECT_TRUE(video->SaveScreenshot(file));
        return ReadAll(file);
    };
    // Taken before the image is given a sprite, as the picture that a real one must differ from.
    const Bytes blank = shot("blank");
    int n = 0;
    for (const bool ahead : {true, false}) {
        for (const PictureKind& kind : PictureKinds()) {
            SCOPED_TRACE(std::string(kind.what) + (ahead ? ", decoded ahead" : ", decoded on first draw"));
            // The counter runs on through both passes, so every load asks for a name that was not
            // loaded before.
            const std::string name = "Sprites/Kind" + std::to_string(n++);
            const Bytes png = PngFile(kind);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before it is loaded.
            std::ofstream(host.dataDir() / (name + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            Texture::SetDecodeAhead(ahead);
            LogCapture capture;
            const auto decoded = Resources::Load<Sprite>(name);
            // The setting is shared by all textures, so it is put back before the first assertion
            // that could leave the test.
            Texture::SetDecodeAhead(true);
            ASSERT_NE(decoded, nullptr);
            // The size is checked before the sprite is drawn, so it must be right even when
            // decoding waits for the first draw.
            EXPECT_EQ(decoded->rect().width, static_cast<float>(kPictureWidth));
            EXPECT_EQ(decoded->rect().height, static_cast<float>(kPictureHeight));
            image->set_sprite(decoded);
            const Bytes drawn = shot("decoded");

            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < kPictureHeight; ++y) {
                for (int x = 0; x < kPictureWidth; ++x) pixels.push_back(kind.drawn(x, y));
            }
            // Goes through the same image and rectangle as the decoded sprite, so scaling and
            // blending are alike and only the pixels can differ.
            image->set_sprite(std::make_shared<Sprite>(
                Texture::FromRgba(kPictureWidth, kPictureHeight, pixels.data(), "expected"), "expected"));
            const Bytes expected = shot("expected");
            // Without this, two shots in which no sprite was drawn would be equal and pass.
            EXPECT_TRUE(expected != blank);
            EXPECT_TRUE(drawn == expected);
            // The capture is still active during the draws, so a complaint from a late decode
            // counts too.
            EXPECT_TRUE(capture.lines().empty());
        }
    }
    Resources::Clear(true);
}

TEST_F(HeadlessRender, UiImageCoversItsRectangleOnly) {
    ASSERT_TRUE(video);
    GameObject* canvas = MakeCanvas();
    GameObject* box = GameObject::CreateUI("Box", canvas->transform());
    box->rectTransform()->Place({0, 1}, {0, 1}, {0, 0}, {540, 960});  // top-left quarter
    box->AddComponent<Image>()->set_color({1, 0, 0, 1});

    const Color inside = PixelAt(270, 480);
    EXPECT_NEAR(inside.r, 1.0f, 0.02f);
    // Zero green tells red from an untinted white image.
    EXPECT_NEAR(inside.g, 0.0f, 0.02f);
    // The centre of the opposite quarter, where the black clear colour must remain.
    const Color outside = PixelAt(810, 1440);
    EXPECT_NEAR(outside.r, 0.0f, 0.02f);

    box->SetActive(false);
    EXPECT_NEAR(PixelAt(270, 480).r, 0.0f, 0.02f);
}

TEST_F(HeadlessRender, WorldSpriteIsSeenThroughTheCameraUnderTheCanvas) {
    ASSERT_TRUE(video);
    // Size 5 is half the view height: 10 units over 1920 canvas pixels gives 192 pixels a unit.
    GameObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 5.0f;
    GameObject* weapon = GameObject::Create("Weapon");
    // 100 pixels at 100 per unit: one unit, 192 canvas pixels with a camera of size 5.
    weapon->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite(0xFF00FF00u, 100));
    EXPECT_NEAR(PixelAt(540, 960).g, 1.0f, 0.02f);
    // The sprite reaches 96 pixels from the centre, so this point lies 24 past its edge.
    EXPECT_NEAR(PixelAt(540 + 120, 960).g, 0.0f, 0.02f);

    // A canvas image over the same spot hides the sprite.
    GameObject* canvas = MakeCanvas();
    GameObject* cover = GameObject::CreateUI("Cover", canvas->transform());
    // 300 pixels square, enough to cover the whole 192-pixel sprite.
    cover->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    cover->AddComponent<Image>()->set_color({0, 0, 1, 1});
    EXPECT_NEAR(PixelAt(540, 960).b, 1.0f, 0.02f);
}

TEST_F(HeadlessRender, ScreenshotIsAPngOfTheImageSize) {
    ASSERT_TRUE(video);
    // A red box over the top-left quarter of a white frame: a flipped, shifted or
    // cropped picture puts the wrong colour under one of the two points read back.
    GameObject* canvas = MakeCanvas();
    GameObject* box = GameObject::CreateUI("Box", canvas->transform());
    box->rectTransform()->Place({0, 1}, {0, 1}, {0, 0}, {540, 960});
    box->AddComponent<Image>()->set_color({1, 0, 0, 1});
    DrawList list;
    SceneRenderer().Build(list);
    video->Draw(list, Color::White());
    const auto file = host.dataDir() / "shot.png";
    ASSERT_TRUE(video->SaveScreenshot(file));
    EXPECT_EQ(video->outputSize(), Vector2(540, 960));

    // The signature, then IHDR first: 540 x 960, 8 bits per channel, RGB (the frame has no alpha).
    const Bytes png = ReadAll(file);
    // 8 bytes of signature, then 4 of length, 4 of type, 13 of data and 4 of CRC. It has to stop
    // the test, since the checks below index up to byte 32.
    ASSERT_GE(png.size(), 33u) << "too short for a PNG signature and its IHDR chunk";
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    EXPECT_EQ(BE32(png, 8), 13u) << "IHDR length";
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BE32(png, 16), 540u) << "width";
    EXPECT_EQ(BE32(png, 20), 960u) << "height";
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 2) << "colour type";
    // The CRC covers type and data but not the length: bytes 12 to 28, with the stored value at
    // 29.
    EXPECT_EQ(BE32(png, 29), ChunkCrc(png, 12, 29)) << "IHDR CRC";

    // Decoded by SDL_image, the pixels are the ones drawn.
    SDL_Surface* decoded = IMG_Load(file.string().c_str());
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which lets the check
    // below index channels directly.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the next assertion, which may leave the test.
    SDL_FreeSurface(decoded);
    ASSERT_NE(rgba, nullptr) << SDL_GetError();
    EXPECT_EQ(rgba->w, 540);
    EXPECT_EQ(rgba->h, 960);
    // Within a few steps per channel: the software blender may round an opaque pixel.
    const auto expectPixel = [rgba](int x, int y, const std::vector<int>& want, const char* what) {
        // Rows are pitch bytes apart, which may be more than width * 4.
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch +
                        static_cast<std::ptrdiff_t>(x) * 4;
        for (std::size_t c = 0; c < want.size(); ++c) EXPECT_NEAR(p[c], want[c], 3) << what << ", channel " << c;
    };
    // The box covers 270 by 480 output pixels, so this is its centre; the second point is the
    // centre of the opposite quarter.
    expectPixel(135, 240, {255, 0, 0, 255}, "inside the red box");
    expectPixel(405, 720, {255, 255, 255, 255}, "the white clear colour");
    SDL_FreeSurface(rgba);
}
