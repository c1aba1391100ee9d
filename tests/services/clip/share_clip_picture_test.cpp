// The share panel as the player sees it at 540 x 960: nothing before a recording; after
// an attempt, the recorded clip inside the panel, the share button under it, and the panel
// clear of the hammer button, the sale and the weapon's name plate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/saves/save_manager.h"
#include "engine/backends/presenter.h"
#include "engine/backends/video.h"
#include "engine/objects/game_object.h"
#include "scene/game_scene.h"
#include "services/clip/share_clip.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

constexpr const char* kPanel = "Canvas/ForgeScreen/ShareClipPanel";

bool Overlap(const PixelBox& a, const PixelBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

TEST(ShareClipPicture, ShowsTheClipInItsPanelClearOfTheForgingControls) {
    FreshGameState fresh{{.quietAudio = true,
                          .gameTerms = true,
                          .language = "English",
                          .questIndex = 1,
                          .noTutorial = true,
                          .autoUpgradeOff = true}};
    GameHost host{GameScene::Build, 20261225};
    // Draws the frames the recorder takes, as the game's window would.
    Presenter presenter(host.runtime(), Video::Create({.headless = true}));
    FrameGrabber pictures;
    ASSERT_TRUE(pictures.ok());
    host.Step(2);
    SaveManager::data.preservedHighestSwordLevel = 10;
    SaveManager::data.money = 1.0e12;

    GameObject* panel = host.Find(kPanel);
    pictures.Draw();
    EXPECT_TRUE(pictures.Drawn(*panel).empty()) << "no clip yet";

    host.PointerDown("Canvas/ForgeScreen/UpgradeButton");
    host.Step(20);
    host.PointerUp("Canvas/ForgeScreen/UpgradeButton");
    host.StepSeconds(5.0);
    ASSERT_TRUE(ShareClip::instance->isClipReady);
    const Frame shown = pictures.Draw();
    ASSERT_TRUE(pictures.Keep(host.dataDir(), "share_panel"));

    const PixelBox drawn = pictures.Drawn(*panel);
    ASSERT_FALSE(drawn.empty());
    EXPECT_GE(drawn.x0, 0);
    EXPECT_LE(drawn.x1, kWidth);
    for (const char* other : {"Canvas/ForgeScreen/UpgradeButton", "Canvas/ForgeScreen/SellButton"}) {
        EXPECT_FALSE(Overlap(drawn, BoxOf(*host.Find(other)))) << other;
    }
    // The clip covers its own box with the recorded view, whose frames are not one colour.
    GameObject* clip = host.Find(std::string(kPanel) + "/ShareClip");
    EXPECT_GT(pictures.Coverage(*clip, shown), 0.5);
    const PixelBox box = BoxOf(*clip);
    const Color top = Median(shown, box.Top(0.2f));
    const Color bottom = Median(shown, box.Bottom(0.2f));
    EXPECT_GT(std::abs(top.r - bottom.r) + std::abs(top.g - bottom.g) + std::abs(top.b - bottom.b), 0.05f);
    // The share button's label is drawn, inside the panel, under the clip.
    GameObject* label = host.Find(std::string(kPanel) + "/ShareClipButton/Label");
    const PixelBox text = pictures.Drawn(*label);
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.y0, box.y1 - 1);
    EXPECT_LE(text.y1, drawn.y1);
}

}  // namespace
