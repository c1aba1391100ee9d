/*
 * Drives the console inside the real game scene, from key press to its effect on the running
 * record and the open popups. Key and Type feed the static Input and step the host, so the scene
 * handles them in its normal frames. The checks then read PopupManager, the Console_Popup
 * component, SaveManager::data and the save file. The development flag is off at first, so a test
 * must set it before BackQuote can open the console.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/game_scene_popup_index.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "engine/text/text.h"
#include "engine/widgets/input.h"
#include "engine/widgets/input_field.h"
#include "platform/application.h"
#include "scene/game_scene.h"
#include "services/console/console_popup.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"

using Engine::Input;
using Engine::KeyCode;

namespace {

// The game scene with the console, keys pressed as the window sends them.
class ConsoleSceneTest : public ::testing::Test {
protected:
    GameHost host{GameScene::Build, 20261225};

    void SetUp() override { host.StepSeconds(1.0); }
    void TearDown() override {
        Engine::Application::set_isEditor(false);
        Input::StopTextInput();
        Input::BeginFrame();
    }
    static PopupManager& pm() { return *PopupManager::instance; }
    static bool ConsoleOpen() { return pm().IsOpen(GameScenePopupIndex::Console_Popup); }
    static bool ExitQuestionOpen() { return pm().IsOpen(GameScenePopupIndex::TwoWay_Popup); }
    // Gives nullptr when the scene has no console object or the object lacks the component.
    Console_Popup* console() {
        Engine::GameObject* go = host.Find("PopupCanvas/Popups/Console_Popup");
        return go != nullptr ? go->GetComponent<Console_Popup>() : nullptr;
    }
    // One press of the key, seen by the next frame, and its release.
    void Key(KeyCode key) {
        Input::BeginFrame();
        Input::PressKey(key);
        host.Step(1);
        Input::ReleaseKey(key);
        Input::BeginFrame();
        host.Step(1);
    }
    void Type(const char* text) {
        Input::BeginFrame();
        Input::AddText(text);
        host.Step(1);
    }
    std::string SaveBytes() {
        // Flushing first brings the file up to date with any save still waiting, so two results
        // can be compared. A file that cannot be opened reads as an empty string.
        SaveManager::Flush();
        std::ifstream in(host.dataDir() / "save", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ConsoleSceneTest, BackQuoteOpensTheConsoleOnlyInTheDevelopmentBuild) {
    ASSERT_NE(console(), nullptr);
    Key(KeyCode::BackQuote);
    EXPECT_FALSE(ConsoleOpen()) << "without --dev the key does nothing";
    // Set while the scene is already running: the same key that did nothing a moment ago now opens
    // the console, so the flag counts at the time of the press.
    Engine::Application::set_isEditor(true);
    Key(KeyCode::BackQuote);
    EXPECT_TRUE(ConsoleOpen());
    EXPECT_TRUE(console()->inputField->isFocused());
    EXPECT_TRUE(Input::textInputWanted());
}

TEST_F(ConsoleSceneTest, EscapeClosesOnlyTheConsoleAndTheNextOneAsksTheExitQuestion) {
    Engine::Application::set_isEditor(true);
    Key(KeyCode::BackQuote);
    ASSERT_TRUE(ConsoleOpen());
    Key(KeyCode::Escape);
    EXPECT_FALSE(ConsoleOpen());
    EXPECT_FALSE(ExitQuestionOpen()) << "the press that closed the console is not also the back key";
    EXPECT_FALSE(Input::textInputWanted()) << "a closed console takes no text";
    // Leaves time after the closing before the second, separate press.
    host.StepSeconds(0.5);
    Key(KeyCode::Escape);
    EXPECT_TRUE(ExitQuestionOpen());
}

TEST_F(ConsoleSceneTest, ReturnLogsAndRunsTheLineSettingTheRecordWithoutSaving) {
    Engine::Application::set_isEditor(true);
    Key(KeyCode::BackQuote);
    // Taken before the first command, as the reference for the comparison at the end.
    const std::string saved = SaveBytes();
    const std::int32_t gems = SaveManager::data.gem;
    Type("setSaveValue gem 777");
    Key(KeyCode::Return);
    EXPECT_EQ(SaveManager::data.gem, 777);
    Type("setSaveValue gem 7x");
    Key(KeyCode::Return);
    EXPECT_EQ(SaveManager::data.gem, 777) << "a value that is not whole changes nothing";
    Type("getSaveValue gem");
    Key(KeyCode::Return);
    // Runs two more seconds of frames before comparing, so a save that followed the command with a
    // short delay would show up too.
    host.StepSeconds(2.0);
    EXPECT_EQ(SaveBytes(), saved) << "the console writes the running record only";
    // Guards the test itself: had the record started with 777 gems, the first check would pass
    // without the command doing anything.
    EXPECT_NE(gems, 777);

    const auto& lines = console()->lines();
    // Three commands give two lines each: even indexes hold the entered line after "> ", odd ones
    // its reply. So lines[3] answers the second command and lines[5] the third.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "> setSaveValue gem 777");
    EXPECT_EQ(lines[1], "gem = 777");
    EXPECT_EQ(lines[3].rfind("7x cannot be read as int32", 0), 0u) << lines[3];
    EXPECT_EQ(lines[5], "777");
    EXPECT_NE(console()->logText->text().find("> getSaveValue gem\n777"), std::string::npos);
    // Return empties the field; otherwise the next typed line would be added to the previous one.
    EXPECT_EQ(console()->inputField->text(), "");
}

TEST_F(ConsoleSceneTest, HidePopupCommandClosesTheConsole) {
    Engine::Application::set_isEditor(true);
    Key(KeyCode::BackQuote);
    Type("hidePopup");
    Key(KeyCode::Return);
    EXPECT_FALSE(ConsoleOpen());
    // Closing by command must not bring up the exit question either.
    EXPECT_FALSE(ExitQuestionOpen());
}

}  // namespace
