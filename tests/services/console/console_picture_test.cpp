// The development console as the developer sees it at 540 x 960: over the forging screen,
// the log lines drawn inside the log panel, the typed line in the input row, and a Korean
// syllable still composing drawn after it, in its own colour and underlined, with the
// caret after that.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/game_object.h"
#include "engine/text/text.h"
#include "engine/widgets/input.h"
#include "engine/widgets/input_field.h"
#include "platform/application.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

constexpr const char* kDialog = "PopupCanvas/Popups/Console_Popup";

class ConsolePicture : public ::testing::Test {
protected:
    // Declared before host, so the fresh state is in place when the game scene is built.
    FreshGameState fresh{{.questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    GameHost host{GameScene::Build, 20261225};
    FrameGrabber pictures;

    void SetUp() override {
        // Needed before the BackQuote press, because the key opens the console only while this
        // flag is set. TearDown clears it again, since it is static and would carry over to other
        // tests.
        Application::set_isEditor(true);
        host.Step(2);
        Press(KeyCode::BackQuote);
        for (const char* line : {"echo hello", "getSaveValue gem", "getSaveValue nothing"}) {
            Type(line);
            Press(KeyCode::Return);
        }
        // The first two syllables are entered as text, while the third is set only as a
        // composition. It is therefore not part of the typed line and is drawn by parts of its
        // own.
        Type("echo 안녕");
        Input::BeginFrame();
        Input::SetComposition("하");
        host.Step(1);
        host.StepSeconds(0.5);
    }
    void TearDown() override {
        Application::set_isEditor(false);
        Input::StopTextInput();
        Input::BeginFrame();
    }
    // Does not start a new input frame after the release; the next Press or Type does that itself.
    void Press(KeyCode key) {
        Input::BeginFrame();
        Input::PressKey(key);
        host.Step(1);
        Input::ReleaseKey(key);
    }
    void Type(const char* text) {
        Input::BeginFrame();
        Input::AddText(text);
        host.Step(1);
    }
    // Takes a path relative to the dialog: "InputField/Caret" is looked up as
    // "PopupCanvas/Popups/Console_Popup/InputField/Caret".
    GameObject& Part(const std::string& name) {
        GameObject* go = host.Find(std::string(kDialog) + "/" + name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
};

// An empty inner box counts as not inside, so a part that drew nothing fails the check. Shared
// edges are allowed.
bool Inside(const PixelBox& inner, const PixelBox& outer) {
    return !inner.empty() && inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
           inner.y1 <= outer.y1;
}

TEST_F(ConsolePicture, ShowsTheLogTheTypedLineAndTheComposingSyllable) {
    ASSERT_TRUE(pictures.ok());
    const Frame shown = pictures.Draw();
    ASSERT_TRUE(pictures.Keep(host.dataDir(), "console"));
    // Three entered lines give six log lines, each command followed by its reply. The 0 is the gem
    // count of the fresh state.
    EXPECT_EQ(Part("LogPanel/LogText").GetComponent<Text>()->text(),
              "> echo hello\nhello\n> getSaveValue gem\n0\n> getSaveValue nothing\nfield is not exists!");

    const PixelBox dialog = BoxOf(*host.Find(kDialog));
    const PixelBox log = pictures.Drawn(Part("LogPanel/LogText"));
    EXPECT_TRUE(Inside(log, BoxOf(Part("LogPanel")))) << "the log draws inside its panel";
    EXPECT_GT(log.y1 - log.y0, 100) << "six lines make a tall block";

    const PixelBox row = BoxOf(Part("InputField"));
    const PixelBox typed = pictures.Drawn(Part("InputField/Text"));
    const PixelBox composing = pictures.Drawn(Part("InputField/Composition"));
    const PixelBox underline = pictures.Drawn(Part("InputField/CompositionUnderline"));
    const PixelBox caret = pictures.Drawn(Part("InputField/Caret"));
    EXPECT_TRUE(Inside(row, dialog));
    EXPECT_TRUE(Inside(typed, row)) << "the typed line draws in the input row";
    EXPECT_TRUE(Inside(composing, row)) << "the composing syllable draws in the input row";
    // Two pixels of overlap are allowed: if the typed line ends at x = 100, the syllable may start
    // at 98.
    EXPECT_GE(composing.x0, typed.x1 - 2) << "after the typed line";
    EXPECT_FALSE(underline.empty()) << "the composing syllable is underlined";
    // Together these two checks keep the underline within 12 pixels of the syllable's height
    // range. For a syllable from y = 100 to 120, the underline must reach 88 or more and begin at
    // 132 or less.
    EXPECT_GE(underline.y1, composing.y0 - 12);
    EXPECT_LE(underline.y0, composing.y1 + 12);
    EXPECT_GE(caret.x0, composing.x1 - 2) << "the caret follows the composition";

    EXPECT_GT(pictures.Coverage(Part("InputField/CompositionUnderline"), shown), 0.5);
}

}  // namespace
