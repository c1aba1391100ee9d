// The settings dialog's UI scale and its list of the desktop's keys: the canvas each
// offered scale gives, which scale a run starts with, and the keys' list as the player
// sees it in English and Korean, each key's cap and its action drawn inside the list.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"
#include "scene/game_scene.h"
#include "services/settings/language_setter.h"
#include "services/settings/setting_popup.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"
#include "support/temp_folder.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

// Two tests call the settings dialog's static functions without building a scene, and a
// parameterized fixture opens the dialog in the real game scene to check its keys page. The scale
// tests go from a percent to a canvas size, then from a stored or command-line percent to the root
// size. The fixture sets the language, loads the texts and presses the settings button; its test
// then compares pictures and labels. Scale, data path and language are static state, so they are
// put back for the tests that follow.
constexpr const char* kDialog = "PopupCanvas/Popups/Setting_Popup";

// The expected size is 1080 by 1920 divided by percent / 100: 110 gives 1080 / 1.1 = 981.818 wide
// and 1920 / 1.1 = 1745.455 high. A percent outside the range lands on its nearer end, so 0 gives
// the canvas of 90 and not a division by zero.
TEST(SettingsUiScale, EachOfferedScaleGivesTheReferenceCanvasDividedByIt) {
    const struct {
        int percent;
        float width;
        float height;
    } cases[] = {
        {90, 1200.0f, 2133.333f},
        {100, 1080.0f, 1920.0f},
        {110, 981.818f, 1745.455f},
        {120, 900.0f, 1600.0f},
        {130, 830.769f, 1476.923f},
        // Off the offered steps: the nearest one.
        {85, 1200.0f, 2133.333f},
        {200, 830.769f, 1476.923f},
        {0, 1200.0f, 2133.333f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const Vector2 size = Setting_Popup::CanvasSizeForScale(c.percent);
        // The table is rounded to three decimals, so an exact comparison would fail for 110 and
        // 130.
        EXPECT_NEAR(size.x, c.width, 0.01f);
        EXPECT_NEAR(size.y, c.height, 0.01f);
    }
}

TEST(SettingsUiScale, ARunStartsWithTheCommandLinesScaleElseTheRememberedOne) {
    TempFolder folder{"ferrowin-ui-scale"};
    // Kept before the override, because the path is shared by the whole process and has to be set
    // back at the end.
    const std::filesystem::path before = Application::persistentDataPath();
    Application::SetPersistentDataPath(folder.path());
    EXPECT_EQ(Setting_Popup::StartUiScale(), 100) << "nothing remembered";
    DesktopSettingsValues values;
    values.uiScale = 120;
    ASSERT_TRUE(DesktopSettings::Store(folder.path(), values));
    EXPECT_EQ(Setting_Popup::StartUiScale(), 120);
    // Now both sources hold a scale, 120 stored and 90 from the command line, so the result shows
    // which one wins.
    Setting_Popup::commandLineUiScale = 90;
    EXPECT_EQ(Setting_Popup::StartUiScale(), 90);
    // Zero stands for no scale given, so the next call falls back to the stored 120 and the
    // applied canvas is 1080 / 1.2 = 900 wide.
    Setting_Popup::commandLineUiScale = 0;

    Setting_Popup::ApplyUiScale(Setting_Popup::StartUiScale());
    EXPECT_NEAR(RectTransform::RootSize().x, 900.0f, 0.01f);
    RectTransform::SetRootSize({1080.0f, 1920.0f});
    Application::SetPersistentDataPath(before);
}

// The keys' list, opened from the dialog, in one language.
class KeysList : public ::testing::TestWithParam<const char*> {
protected:
    // The body runs after the members below are built but before SetUp, so the language is in
    // place when SetUp loads the texts.
    KeysList() { LanguageSetter::commandLineLanguage = GetParam(); }
    ~KeysList() override {
        LanguageSetter::commandLineLanguage.clear();
        Localization::SetLanguage("English");
    }

    FreshGameState fresh{{.unloadTerms = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    GameHost host{GameScene::Build, 20261225};
    FrameGrabber pictures;

    void SetUp() override {
        ASSERT_TRUE(Localization::Load());
        host.Step(2);
        ASSERT_EQ(Localization::currentLanguage(), GetParam());
        host.Press("Canvas/ForgeScreen/SettingsButton");
        host.StepSeconds(0.5);
    }
    GameObject* Part(const std::string& name) { return host.Find(std::string(kDialog) + "/" + name); }
};

TEST_P(KeysList, ListsEachKeyWithWhatItDoesInsideTheList) {
    ASSERT_TRUE(pictures.ok());
    EXPECT_FALSE(Part("KeysPanel")->activeSelf()) << "the dialog opens on its first page";
    // Taken before the press, as the picture without the list that the later one is measured
    // against.
    const Frame closed = pictures.Draw();
    host.Press(std::string(kDialog) + "/KeysButton");
    host.Step(2);
    ASSERT_TRUE(Part("KeysPanel")->activeSelf());
    const Frame open = pictures.Draw();
    // The name carries the language, so the English and Korean pictures don't share one.
    ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string("settings_keys_") + GetParam()));
    const PixelBox list = BoxOf(*Part("KeysPanel/Panel"));
    ASSERT_FALSE(list.empty());
    EXPECT_GT(ChangedShare(closed, open, list), 0.3) << "the list covers the dialog's page";

    const struct {
        const char* cap;
        const char* term;
        const char* english;
        const char* korean;
    } rows[] = {
        {"Space", "KeysHoldHammer", "Hold to charge the hammer", "누르고 있으면 망치 충전"},
        {"S", "KeysSell", "Sell the weapon", "무기 판매"},
        {"G", "KeysDailyGems", "Take the daily gems", "오늘의 보석 받기"},
        {"A", "KeysAuto", "Auto upgrade on or off", "자동 강화 켜기/끄기"},
        {"1-5", "KeysTabs", "Open the tabs, in order", "탭을 차례대로 열기"},
        {"F12", "KeysScreenshot", "Screenshot into Pictures", "스크린샷을 사진 폴더에 저장"},
        {"Esc", "KeysBack", "Back; closes a dialog", "뒤로 가기 (창 닫기)"},
    };
    // Compared as a string, since comparing the parameter's pointer with a literal would not
    // compare the letters.
    const bool korean = std::string(GetParam()) == "Korean";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cap);
        // The cap's text is part of the object's name: "1-5" leads to Key1-5Cap/Label and
        // Key1-5Action, so renaming a cap means renaming its objects too.
        const std::string name = std::string("KeysPanel/Panel/Key") + row.cap;
        GameObject* cap = Part(name + "Cap/Label");
        GameObject* action = Part(name + "Action");
        ASSERT_NE(cap, nullptr);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(cap->GetComponent<Text>()->text(), row.cap);
        EXPECT_EQ(action->GetComponent<Text>()->text(), korean ? row.korean : row.english);
        // Each one's letters are drawn, inside the list.
        for (GameObject* label : {cap, action}) {
            const PixelBox drawn = pictures.Drawn(*label);
            EXPECT_FALSE(drawn.empty()) << label->name() << " draws nothing";
            // The bounds are inclusive: letters may touch the list's edge but not cross it.
            EXPECT_GE(drawn.x0, list.x0);
            EXPECT_LE(drawn.x1, list.x1);
            EXPECT_GE(drawn.y0, list.y0);
            EXPECT_LE(drawn.y1, list.y1);
        }
    }
    EXPECT_EQ(Part("KeysPanel/Panel/TitleBand/Title")->GetComponent<Text>()->text(), korean ? "단축키" : "Keys");

    // The close button goes back to the dialog's page.
    host.Press(std::string(kDialog) + "/KeysPanel/Panel/CloseButton");
    EXPECT_FALSE(Part("KeysPanel")->activeSelf());
    // Closing the keys must leave the dialog itself open.
    EXPECT_TRUE(host.Find(kDialog)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysList, ::testing::Values("English", "Korean"));

}  // namespace
