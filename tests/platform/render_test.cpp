/*
 * Draws small scenes into a headless 540 by 960 video and judges them by single pixels read back.
 * A test builds its objects, then PixelAt collects the scene as it stands into a new draw list,
 * draws it over black and samples one point. Positions are given in canvas units, 1080 by 1920,
 * two to each output pixel.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene_renderer.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "platform/video.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// A canvas with a red box in the top-left quarter and a green world sprite in the middle.
class HeadlessRender : public ::testing::Test {
protected:
    GameHost host;
    // Creation can give null, so the tests assert video before they draw.
    std::unique_ptr<Video> video = Video::Create({.headless = true, .width = 540, .height = 960});

    GameObject* MakeCanvas() {
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        return canvas;
    }
    // Every pixel gets the same packed value; 0xFF00FF00 shows as green, which sits in bits 8 to
    // 15.
    static std::shared_ptr<Sprite> SolidSprite(std::uint32_t rgba, int size) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), rgba);
        return std::make_shared<Sprite>(Texture::FromRgba(size, size, pixels.data(), "solid"), "solid");
    }
    // Rebuilds and redraws on each call, so a change such as SetActive(false) shows in the next
    // sample. The position is halved for the output: canvas (270, 480) reads pixel (135, 240).
    Color PixelAt(float canvasX, float canvasYFromTop) {
        DrawList list;
        SceneRenderer().Build(list);
        video->Draw(list, Color::Black());
        return video->ReadPixel(static_cast<int>(canvasX / 2), static_cast<int>(canvasYFromTop / 2));
    }
};

}  // namespace

TEST_F(HeadlessRender, UiImageCoversItsRectangleOnly) {
    ASSERT_TRUE(video);
    GameObject* canvas = MakeCanvas();
    GameObject* box = GameObject::CreateUI("Box", canvas->transform());
    box->rectTransform()->Place({0, 1}, {0, 1}, {0, 0}, {540, 960});  // top-left quarter
    box->AddComponent<Image>()->set_color({1, 0, 0, 1});

    // The centre of the red box; the point sampled next, (810, 1440), is the centre of the
    // opposite quarter.
    const Color inside = PixelAt(270, 480);
    EXPECT_NEAR(inside.r, 1.0f, 0.02f);
    EXPECT_NEAR(inside.g, 0.0f, 0.02f);
    const Color outside = PixelAt(810, 1440);
    EXPECT_NEAR(outside.r, 0.0f, 0.02f);

    box->SetActive(false);
    EXPECT_NEAR(PixelAt(270, 480).r, 0.0f, 0.02f);
}

TEST_F(HeadlessRender, WorldSpriteIsSeenThroughTheCameraUnderTheCanvas) {
    ASSERT_TRUE(video);
    GameObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 5.0f;
    GameObject* weapon = GameObject::Create("Weapon");
    // 100 pixels at 100 per unit: one unit, 192 canvas pixels with a camera of size 5.
    weapon->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite(0xFF00FF00u, 100));
    EXPECT_NEAR(PixelAt(540, 960).g, 1.0f, 0.02f);
    // Size 5 is half the view's height, so 10 units span 1920 canvas pixels, 192 each. The sprite
    // reaches 96 to either side of the centre, and 120 is just past its edge.
    EXPECT_NEAR(PixelAt(540 + 120, 960).g, 0.0f, 0.02f);

    // A canvas image over the same spot hides the sprite.
    GameObject* canvas = MakeCanvas();
    GameObject* cover = GameObject::CreateUI("Cover", canvas->transform());
    cover->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    cover->AddComponent<Image>()->set_color({0, 0, 1, 1});
    EXPECT_NEAR(PixelAt(540, 960).b, 1.0f, 0.02f);
}

TEST_F(HeadlessRender, ScreenshotIsAPngOfTheImageSize) {
    ASSERT_TRUE(video);
    DrawList list;
    video->Draw(list, Color::White());
    const auto file = host.dataDir() / "shot.png";
    ASSERT_TRUE(video->SaveScreenshot(file));
    // A PNG's signature, header chunk and end chunk take 45 bytes together, so more than 100 means
    // that image data was written too.
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    EXPECT_EQ(video->outputSize(), Vector2(540, 960));
}
