// What draws over what: coins and flying pictures go to the top of the screens' canvas,
// and an open dialog must still cover them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/gold_ui_text.h"
#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using namespace Engine;

namespace {

class Layering : public ::testing::Test {
protected:
    struct Fresh {
        Fresh() {
            SaveManager::data = PlayerDataClass{};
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

}  // namespace
