// The settings dialog as the player sees it at 540 x 960, in English and Korean: over the
// forging screen, every caption and button label drawn inside the dialog, the switches
// showing the stored state, the chosen language bright, and the desktop's keys' list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "scene/game_scene.h"
#include "services/settings/language_setter.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

constexpr const char* kDialog = "PopupCanvas/Popups/Setting_Popup";

// Runs its tests once per language given as the parameter. The fixture pins that language, opens
// the dialog on a stored state with one switch on and one off, and leaves the tests to compare
// drawn frames.
class SettingsPicture : public ::testing::TestWithParam<const char*> {
protected:
    // Members are built before this body runs, so the language is pinned after the host exists but
    // before SetUp steps it. SetUp asserts that the game picked it up.
    SettingsPicture() { LanguageSetter::commandLineLanguage = GetParam(); }
    // The pinned and the current language are process-wide, so both are put back for whichever
    // test runs next.
    ~SettingsPicture() override {
        LanguageSetter::commandLineLanguage.clear();
        Localization::SetLanguage("English");
    }

    // Declared before the host, so the game is gone by the time this state is undone.
    FreshGameState fresh{{.unloadTerms = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    GameHost host{GameScene::Build, 20261225};
    FrameGrabber pictures;

    void SetUp() override {
        // Without the texts the labels could not be judged, so a failed load stops the test here.
        ASSERT_TRUE(Localization::Load());
        host.Step(2);
        ASSERT_EQ(Localization::currentLanguage(), GetParam());
        // Opposite values let one picture show a switch that is on and one that is off. They are
        // set before the press because the dialog takes its switches from the record when it
        // opens.
        SaveManager::data.muteSFX = true;
        SaveManager::data.muteBGM = false;
        host.Press("Canvas/ForgeScreen/SettingsButton");
        host.StepSeconds(0.5);
    }
    // The name may be a longer path, such as "TitleBand/Title". Tests check the result for null
    // where a missing part should be reported by name.
    GameObject* Part(const std::string& name) { return host.Find(std::string(kDialog) + "/" + name); }
};

TEST_P(SettingsPicture, ShowsTheSwitchesTheLanguageAndTheCloudButtons) {
    ASSERT_TRUE(pictures.ok());
    const Frame shown = pictures.Draw();
    // The language is part of the picture's name, so the English and the Korean run do not share
    // one.
    ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string("settings_") + GetParam()));
    const PixelBox dialog = BoxOf(*host.Find(kDialog));
    // An empty box would make the comparisons with its edges below meaningless.
    ASSERT_FALSE(dialog.empty());

    // Every label draws something of its own, inside the dialog.
    const std::vector<std::string> labels{"TitleBand/Title",      "MuteSFXToggleCaption",    "MuteBGMToggleCaption",
                                          "LanguageCaption",      "EnglishButton/Label",     "KoreanButton/Label",
                                          "CloudFolderCaption",   "CloudFolderButton/Label", "CloudSaveButton/Label",
                                          "CloudLoadButton/Label"};
    for (const std::string& name : labels) {
        GameObject* label = Part(name);
        ASSERT_NE(label, nullptr) << name;
        const std::string& text = label->GetComponent<Text>()->text();
        EXPECT_FALSE(text.empty()) << name;
        // A label can have a text and still put nothing on the screen, so the drawn pixels are
        // checked apart from the string. Their box must lie within the dialog's on all four sides;
        // touching an edge is allowed.
        const PixelBox drawn = pictures.Drawn(*label);
        EXPECT_FALSE(drawn.empty()) << name << " draws nothing";
        EXPECT_GE(drawn.x0, dialog.x0) << name;
        EXPECT_LE(drawn.x1, dialog.x1) << name;
        EXPECT_GE(drawn.y0, dialog.y0) << name;
        EXPECT_LE(drawn.y1, dialog.y1) << name;
    }

    // The effects switch is on (muted), the music switch off: its "On" picture shows only
    // on the first.
    EXPECT_GT(pictures.Coverage(*Part("MuteSFXToggle/On"), shown), 0.3);
    // The wide gap between the two limits, 0.3 and 0.01, keeps the check from depending on exact
    // pixels.
    EXPECT_LT(pictures.Coverage(*Part("MuteBGMToggle/On"), shown), 0.01);

    // The chosen language's button is brighter than the other.
    const float english = Brightness(shown, BoxOf(*Part("EnglishButton")));
    const float korean = Brightness(shown, BoxOf(*Part("KoreanButton")));
    // The chosen button must be brighter by more than a fifth: if the other one measures 0.5, it
    // has to exceed 0.6. Running both languages shows that the highlight follows the choice and
    // does not belong to one button.
    if (std::string(GetParam()) == "Korean") {
        EXPECT_GT(korean, english * 1.2f);
    } else {
        EXPECT_GT(english, korean * 1.2f);
    }
}

// The keys' list, opened from the dialog: each key's cap and its action drawn inside it.
TEST_P(SettingsPicture, ListsEachKeyWithWhatItDoesInsideTheList) {
    ASSERT_TRUE(pictures.ok());
    EXPECT_FALSE(Part("KeysPanel")->activeSelf()) << "the dialog opens on its first page";
    // Taken before the press, as the picture the opened list is compared with.
    const Frame closed = pictures.Draw();
    host.Press(std::string(kDialog) + "/KeysButton");
    host.Step(2);
    ASSERT_TRUE(Part("KeysPanel")->activeSelf());
    const Frame open = pictures.Draw();
    ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string("settings_keys_") + GetParam()));
    const PixelBox list = BoxOf(*Part("KeysPanel/Panel"));
    ASSERT_FALSE(list.empty());
    EXPECT_GT(ChangedShare(closed, open, list), 0.3) << "the list covers the dialog's page";

    // The cap is both the text expected on the key and part of the object names. For "1-5" the
    // loop looks up Key1-5Cap/Label and Key1-5Action under the panel.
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
    const bool korean = std::string(GetParam()) == "Korean";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cap);
        const std::string name = std::string("KeysPanel/Panel/Key") + row.cap;
        GameObject* cap = Part(name + "Cap/Label");
        GameObject* action = Part(name + "Action");
        // Both parts are checked before use, since a renamed row would otherwise crash the test
        // instead of failing it.
        ASSERT_NE(cap, nullptr);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(cap->GetComponent<Text>()->text(), row.cap);
        EXPECT_EQ(action->GetComponent<Text>()->text(), korean ? row.korean : row.english);
        // Each one's letters are drawn, inside the list.
        for (GameObject* label : {cap, action}) {
            // Measured against the list's own panel, which is a tighter bound than the dialog
            // around it.
            const PixelBox drawn = pictures.Drawn(*label);
            EXPECT_FALSE(drawn.empty()) << label->name() << " draws nothing";
            EXPECT_GE(drawn.x0, list.x0);
            EXPECT_LE(drawn.x1, list.x1);
            EXPECT_GE(drawn.y0, list.y0);
            EXPECT_LE(drawn.y1, list.y1);
        }
    }
    EXPECT_EQ(Part("KeysPanel/Panel/TitleBand/Title")->GetComponent<Text>()->text(), korean ? "단축키" : "Keys");

    // The close button goes back to the dialog's page.
    host.Press(std::string(kDialog) + "/KeysPanel/Panel/CloseButton");
    // No frame is stepped after the press, so the list has to close at once. The dialog below
    // stays open, because this button leaves the page and not the dialog.
    EXPECT_FALSE(Part("KeysPanel")->activeSelf());
    EXPECT_TRUE(host.Find(kDialog)->activeSelf());
}

// Two tests with two languages make four runs.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsPicture, ::testing::Values("English", "Korean"));

}  // namespace
