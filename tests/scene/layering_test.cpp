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
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

class Layering : public ::testing::Test {
protected:
    // Past the first quest: no tutorial unless asked.
    FreshGameState fresh{{.questIndex = 1}};
    GameHost host{GameScene::Build, 20261223};
    FrameGrabber pictures;

    Frame Draw() { return pictures.Draw(); }

    // Whether any pixel of the box round the screen's centre differs between two frames.
    static bool CentreDiffers(const Frame& a, const Frame& b) {
        for (int y = 430; y < 530; ++y) {
            for (int x = 220; x < 320; ++x) {
                const Color p = At(a, x, y);
                const Color q = At(b, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.05f) return true;
            }
        }
        return false;
    }

    // Money coins that scatter round the screen's centre and come back to it, drawn on
    // each of the frames of their flight, compared with the frame without them.
    bool CoinsShowOverTheCentre(Transform* centre) {
        const Frame before = Draw();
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
    ASSERT_TRUE(pictures.ok());
    host.Step(2);
    GameObject* centre = GameObject::CreateUI("Centre", host.Find("Canvas")->transform());
    EXPECT_TRUE(CoinsShowOverTheCentre(centre->transform())) << "the coins never reach the centre";

    PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup,
                                  PopupTermList{"SwordMaxLevelTitle", "SwordMaxLevelContext"});
    host.StepSeconds(1.0);  // the dialog has grown to its size
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_FALSE(CoinsShowOverTheCentre(centre->transform())) << "a coin drew over the open dialog";
}

TEST_F(Layering, AnOpenTabCoversTheScreenAndTheBarButNotTheCounters) {
    ASSERT_TRUE(pictures.ok());
    SaveManager::data.preservedHighestSwordLevel = 15;  // the event shop opens; its panel is bare
    host.Step(2);
    const Frame closed = Draw();
    host.Press("Canvas/TabBar/EventShopTabButton");
    host.StepSeconds(0.5);
    const Frame open = Draw();
    // The bar under the shade, the counters over it, the panel's dark wood in the middle.
    EXPECT_LT(Brightness(open, {20, 880, 520, 950}), 0.6f * Brightness(closed, {20, 880, 520, 950}));
    EXPECT_NEAR(Brightness(open, {20, 20, 520, 60}), Brightness(closed, {20, 20, 520, 60}), 0.02f);
    EXPECT_LT(Brightness(open, {100, 300, 440, 700}), 0.2f);
    EXPECT_TRUE(CentreDiffers(closed, open));
}

TEST_F(Layering, TheFirstTutorialStepLightsTheHammerButtonInADimmedScreen) {
    ASSERT_TRUE(pictures.ok());
    host.Step(2);
    const Frame before = Draw();
    Brannoc::Reflection::UI::Tutorial::TutorialManager::instance->PlayTutorial("GuideQuest");
    host.Step(3);
    const Frame pointed = Draw();
    // The forge behind dims; the hammer button keeps its light, with the cursor on it.
    EXPECT_LT(Brightness(pointed, {20, 300, 160, 520}), 0.5f * Brightness(before, {20, 300, 160, 520}));
    EXPECT_GT(Brightness(pointed, {230, 700, 310, 800}), 0.9f * Brightness(before, {230, 700, 310, 800}));
}

TEST_F(Layering, TheHammerTabShowsTheCurrentAndTheNextHammer) {
    ASSERT_TRUE(pictures.ok());
    SaveManager::data.hammerLevel = 24;
    host.Step(2);
    host.Press("Canvas/TabBar/HammerTabButton");
    host.StepSeconds(0.5);
    const Frame shown = Draw();
    for (const char* info : {"CurrentInfo", "NextInfo"}) {
        SCOPED_TRACE(info);
        GameObject* hammer =
            host.Find(std::string("Canvas/UnderTabs/HammerTab/Panel/Content/") + info + "/HammerImage");
        hammer->SetActive(false);
        const Frame without = Draw();
        hammer->SetActive(true);
        EXPECT_GT(ChangedShare(shown, without, Around(*hammer, 200, 200)), 0.1) << "no hammer drawn in its place";
    }
}

TEST_F(Layering, TheAscensionTurnsTheScreenWhiteAtItsTurn) {
    ASSERT_TRUE(pictures.ok());
    SaveManager::data.weaponFragment = 640;
    host.Step(2);
    const float before = Brightness(Draw(), {0, 0, kWidth, kHeight});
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
    const float white = Brightness(Draw(), {0, 0, kWidth, kHeight});
    EXPECT_GT(white, 0.97f);
    EXPECT_GT(white, before + 0.3f);
}

}  // namespace
