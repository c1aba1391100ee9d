// What the update question shows at 540 x 960, in English and Korean: the dialog on screen
// over a dimmed game, its title and message drawn inside it, and the green yes and red no.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/objects/game_object.h"
#include "engine/text/localization.h"
#include "platform/analytics_service.h"
#include "platform/game_services.h"
#include "platform/remote_config_service.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

constexpr const char* kQuestion = "PopupCanvas/Popups/TwoWay_Popup";

struct FreshServices {
    FreshServices() { Reset(); }
    ~FreshServices() { Reset(); }
    FreshServices(const FreshServices&) = delete;
    FreshServices& operator=(const FreshServices&) = delete;
    static void Reset() {
        GameServices::SetCurrent(nullptr);
        AnalyticsService::SetCurrent(nullptr);
        RemoteConfigService::SetCurrent(nullptr);
    }
};

class UpdateQuestionPicture : public ::testing::TestWithParam<const char*> {
protected:
    FreshGameState fresh{{.quietAudio = true, .unloadTerms = true, .questIndex = 1, .noTutorial = true}};
    FreshServices services;
    GameHost host{GameScene::Build, 20261225};
    FrameGrabber pictures;

    void SetUp() override {
        ASSERT_TRUE(Localization::Load());
        ASSERT_TRUE(Localization::SetLanguage(GetParam()));
        std::ofstream(host.dataDir() / DesktopRemoteConfigService::kFileName) << R"({"latestVersion": "9.0.0"})";
        host.Step(10);
        host.StepSeconds(0.5);  // the pop-in
    }
};

bool Inside(PixelBox inner, PixelBox outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

TEST_P(UpdateQuestionPicture, TheQuestionShowsItsTextsAndBothAnswersOnScreen) {
    ASSERT_TRUE(pictures.ok());
    GameObject* dialog = host.Find(kQuestion);
    ASSERT_TRUE(dialog->activeSelf());
    const Frame shown = pictures.Draw();
    ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string("update_question_") + GetParam()));

    const PixelBox frame = BoxOf(*dialog);
    EXPECT_TRUE(Inside(frame, {0, 0, kWidth, kHeight}));
    EXPECT_GT(frame.width(), kWidth / 2);

    // Letters in the title band and the message: hiding each changes part of its box.
    for (const char* part : {"/TitleBand/Title", "/Content"}) {
        SCOPED_TRACE(part);
        GameObject* text = host.Find(std::string(kQuestion) + part);
        const PixelBox drawn = pictures.Drawn(*text);
        ASSERT_FALSE(drawn.empty()) << "nothing drawn";
        EXPECT_TRUE(Inside(drawn, frame));
        EXPECT_GT(pictures.Coverage(*text, shown), 0.02);
    }

    const Color yes = Median(shown, BoxOf(*host.Find(std::string(kQuestion) + "/YesButton")));
    const Color no = Median(shown, BoxOf(*host.Find(std::string(kQuestion) + "/NoButton")));
    EXPECT_GT(yes.g, yes.r + 0.15f) << "yes is green";
    EXPECT_GT(no.r, no.g + 0.2f) << "no is red";

    // The game behind is dimmed by the shade: the counters along the top are much darker
    // than without it.
    GameObject* shade = host.Find("PopupCanvas/Popups/Shade");
    ASSERT_TRUE(shade->activeSelf());
    shade->SetActive(false);
    const Frame undimmed = pictures.Draw();
    shade->SetActive(true);
    const PixelBox counters{0, 0, kWidth, 60};
    EXPECT_LT(Brightness(shown, counters), 0.6f * Brightness(undimmed, counters));
}

INSTANTIATE_TEST_SUITE_P(Languages, UpdateQuestionPicture, ::testing::Values("English", "Korean"));
