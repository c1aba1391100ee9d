// What draws over what: coins and flying pictures go to the top of the screens' canvas,
// and an open dialog must still cover them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/gold_ui_text.h"
#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;

namespace {

class Layering : public ::testing::Test {
protected:
    struct Fresh {
        Fresh() {
            SaveManager::data = PlayerDataClass{};
            SaveManager::data.questIndex = 1;  // past the first quest: no tutorial unless asked
            UseBuiltAssets();
        }
        ~Fresh() { Resources::Clear(true); }
    } fresh;
    GameHost host{GameScene::Build, 20261223};
    std::unique_ptr<Video> video = Video::Create({.headless = true, .width = 540, .height = 960});

    std::vector<Color> Draw() {
        DrawList list;
        SceneRenderer().Build(list);
        video->Draw(list, Color::Black());
        return video->ReadFrame();
    }

    // Whether any pixel of the box round the screen's centre differs between two frames.
    static bool CentreDiffers(const std::vector<Color>& a, const std::vector<Color>& b) {
        for (int y = 430; y < 530; ++y) {
            for (int x = 220; x < 320; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x);
                if (std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 0.05f) {
                    return true;
                }
            }
        }
        return false;
    }

    // Money coins that scatter round the screen's centre and come back to it, drawn on
    // each of the frames of their flight, compared with the frame without them.
    bool CoinsShowOverTheCentre(Transform* centre) {
        const std::vector<Color> before = Draw();
        GoldUIText::instance->PlayMoneyEffect(centre, centre);
        bool shown = false;
        for (int frame = 0; frame < 50 && !shown; ++frame) {
            host.Step();
            shown = CentreDiffers(before, Draw());
        }
        host.StepSeconds(1.0);  // every coin back in the pool
        return shown;
    }
};

TEST_F(Layering, CoinsInFlightPassUnderAnOpenDialog) {
    ASSERT_TRUE(video);
    host.Step(2);
    GameObject* centre = GameObject::CreateUI("Centre", host.Find("Canvas")->transform());
    EXPECT_TRUE(CoinsShowOverTheCentre(centre->transform())) << "the coins never reach the centre";

    PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup,
                                  PopupTermList{"SwordMaxLevelTitle", "SwordMaxLevelContext"});
    host.StepSeconds(1.0);  // the dialog has grown to its size
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_FALSE(CoinsShowOverTheCentre(centre->transform())) << "a coin drew over the open dialog";
}

// The brightness of a box of a frame: the mean of its pixels' red, green and blue.
float Brightness(const std::vector<Color>& frame, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = frame[static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)];
            sum += (c.r + c.g + c.b) / 3.0;
        }
    }
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
}

TEST_F(Layering, AnOpenTabCoversTheScreenAndTheBarButNotTheCounters) {
    ASSERT_TRUE(video);
    host.Step(2);
    const std::vector<Color> closed = Draw();
    host.Press("Canvas/TabBar/ShopTabButton");
    host.StepSeconds(0.5);
    const std::vector<Color> open = Draw();
    // The bar under the shade, the counters over it, the panel's dark wood in the middle.
    EXPECT_LT(Brightness(open, 20, 880, 520, 950), 0.6f * Brightness(closed, 20, 880, 520, 950));
    EXPECT_NEAR(Brightness(open, 20, 20, 520, 60), Brightness(closed, 20, 20, 520, 60), 0.02f);
    EXPECT_LT(Brightness(open, 100, 300, 440, 700), 0.2f);
    EXPECT_TRUE(CentreDiffers(closed, open));
}

TEST_F(Layering, TheFirstTutorialStepLightsTheHammerButtonInADimmedScreen) {
    ASSERT_TRUE(video);
    host.Step(2);
    const std::vector<Color> before = Draw();
    Brannoc::Reflection::UI::Tutorial::TutorialManager::instance->PlayTutorial("GuideQuest");
    host.Step(3);
    const std::vector<Color> pointed = Draw();
    // The forge behind dims; the hammer button keeps its light, with the cursor on it.
    EXPECT_LT(Brightness(pointed, 20, 300, 160, 520), 0.5f * Brightness(before, 20, 300, 160, 520));
    EXPECT_GT(Brightness(pointed, 230, 700, 310, 800), 0.9f * Brightness(before, 230, 700, 310, 800));
}

// The share of a box's pixels (script units, origin top left) that differ clearly between
// two frames; the picture is half the canvas.
float ChangedShare(const std::vector<Color>& a, const std::vector<Color>& b, int x, int y, int w, int h) {
    int changed = 0;
    int all = 0;
    for (int py = y / 2; py < (y + h) / 2; ++py) {
        for (int px = x / 2; px < (x + w) / 2; ++px) {
            ++all;
            const std::size_t i = static_cast<std::size_t>(py) * 540 + static_cast<std::size_t>(px);
            if (std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 0.15f) ++changed;
        }
    }
    return static_cast<float>(changed) / static_cast<float>(all);
}

TEST_F(Layering, TheHammerTabShowsTheCurrentAndTheNextHammer) {
    ASSERT_TRUE(video);
    SaveManager::data.hammerLevel = 24;
    host.Step(2);
    host.Press("Canvas/TabBar/HammerTabButton");
    host.StepSeconds(0.5);
    const std::vector<Color> shown = Draw();
    for (const char* info : {"CurrentInfo", "NextInfo"}) {
        SCOPED_TRACE(info);
        GameObject* hammer =
            host.Find(std::string("Canvas/UnderTabs/HammerTab/Panel/Content/") + info + "/HammerImage");
        const Vector3 centre = hammer->transform()->position();
        hammer->SetActive(false);
        const std::vector<Color> without = Draw();
        hammer->SetActive(true);
        // Script units: x from the left, y from the top of the 1080 x 1920 canvas.
        const int x = static_cast<int>(centre.x) - 100;
        const int y = 1920 - static_cast<int>(centre.y) - 100;
        EXPECT_GT(ChangedShare(shown, without, x, y, 200, 200), 0.1f) << "no hammer drawn in its place";
    }
}

TEST_F(Layering, TheAscensionTurnsTheScreenWhiteAtItsTurn) {
    ASSERT_TRUE(video);
    SaveManager::data.weaponFragment = 640;
    host.Step(2);
    const float before = Brightness(Draw(), 0, 0, 540, 960);
    host.Press("Canvas/TabBar/AscensionTabButton");
    host.StepSeconds(0.5);
    host.Press("Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/AscensionView/AscensionButton");
    host.Press("PopupCanvas/Popups/TwoWay_Popup/YesButton");
    // Frame by frame to the moment the cover is opaque, then the whole screen is white.
    auto* cover = host.Find("Canvas/AscensionDirection_Panel/Cover")->GetComponent<Image>();
    int frames = 0;
    while (cover->color().a < 1.0f && frames < 300) {
        host.Step();
        ++frames;
    }
    ASSERT_LT(frames, 300) << "the cover never turned opaque";
    const float white = Brightness(Draw(), 0, 0, 540, 960);
    EXPECT_GT(white, 0.97f);
    EXPECT_GT(white, before + 0.3f);
}

}  // namespace
