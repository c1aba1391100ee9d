// The settings dialog as the player sees it at 540 x 960, in English and Korean: over the
// forging screen, every caption and button label drawn inside the dialog, the switches
// showing the stored state, and the chosen language bright.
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

class SettingsPicture : public ::testing::TestWithParam<const char*> {
protected:
    SettingsPicture() { LanguageSetter::commandLineLanguage = GetParam(); }
    ~SettingsPicture() override {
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
        SaveManager::data.muteSFX = true;
        SaveManager::data.muteBGM = false;
        host.Press("Canvas/ForgeScreen/SettingsButton");
        host.StepSeconds(0.5);
    }
    GameObject* Part(const std::string& name) { return host.Find(std::string(kDialog) + "/" + name); }
};

TEST_P(SettingsPicture, ShowsTheSwitchesTheLanguageAndTheCloudButtons) {
    ASSERT_TRUE(pictures.ok());
    const Frame shown = pictures.Draw();
    ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string("settings_") + GetParam()));
    const PixelBox dialog = BoxOf(*host.Find(kDialog));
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
    EXPECT_LT(pictures.Coverage(*Part("MuteBGMToggle/On"), shown), 0.01);

    // The chosen language's button is brighter than the other.
    const float english = Brightness(shown, BoxOf(*Part("EnglishButton")));
    const float korean = Brightness(shown, BoxOf(*Part("KoreanButton")));
    if (std::string(GetParam()) == "Korean") {
        EXPECT_GT(korean, english * 1.2f);
    } else {
        EXPECT_GT(english, korean * 1.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsPicture, ::testing::Values("English", "Korean"));

}  // namespace
