// The app utilities in the real game scene: the frame rate and the screen sleep handed to
// the application, and leaving the game through the exit question with the real save
// store in the test's data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/advanced_scene_manager.h"
#include "assist/quit_application.h"
#include "assist/target_frame_rate_manager.h"
#include "core/game_scene_popup_index.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene.h"
#include "engine/widgets/input.h"
#include "platform/application.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"

using namespace Engine;
using Brannoc::Assist::QuitApplication;

namespace {

// What the utilities change, set the other way before the scene is built and put back after.
struct AppSettingsBefore {
    AppSettingsBefore() { Reset(); }
    ~AppSettingsBefore() { Reset(); }
    AppSettingsBefore(const AppSettingsBefore&) = delete;
    AppSettingsBefore& operator=(const AppSettingsBefore&) = delete;
    static void Reset() {
        Application::set_targetFrameRate(60);
        Application::SetScreenSleep(true);
    }
};

class AppUtilitiesScene : public ::testing::Test {
protected:
    AppSettingsBefore settings;
    FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    GameHost host{[] {
                      // Something else asked for another rate before the scene.
                      Application::set_targetFrameRate(30);
                      GameScene::Build();
                  },
                  20261225};

    void SetUp() override { host.Step(2); }

    void PressBackKey() {
        Input::PressKey(KeyCode::Escape);
        host.Step(1);
        Input::ReleaseKey(KeyCode::Escape);
        Input::BeginFrame();
    }
};

TEST_F(AppUtilitiesScene, TheSceneRunsAtSixtyFramesKeepsTheScreenAwakeAndKeepsOneSceneManager) {
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(host.runtime().targetFrameRate(), 60);
    EXPECT_FALSE(Application::screenSleepAllowed());
    ASSERT_NE(Brannoc::Assist::AdvancedSceneManager::instance, nullptr);
    EXPECT_EQ(host.runtime().dontDestroyScene()->Find("AdvancedSceneManager"),
              Brannoc::Assist::AdvancedSceneManager::instance->gameObject());
    EXPECT_EQ(host.runtime().activeScene()->Find("AdvancedSceneManager"), nullptr);
}

TEST_F(AppUtilitiesScene, SwitchingTheManagerBackOnRestoresSixty) {
    GameObject* utilities = host.Find("AppUtilities");
    ASSERT_NE(utilities->GetComponent<Brannoc::Assist::TargetFrameRateManager>(), nullptr);
    Application::set_targetFrameRate(24);
    utilities->SetActive(false);
    host.Step();
    EXPECT_EQ(Application::targetFrameRate(), 24) << "switching off changes nothing";
    utilities->SetActive(true);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

// The confirm of the exit question leaves only once the save writer is done: the save
// asked for just before is on the disk the moment the answer returns, before another frame.
TEST_F(AppUtilitiesScene, YesToTheExitQuestionWaitsForTheSaveThenQuits) {
    SaveManager::data.gem = 4321;
    SaveManager::Save();
    PressBackKey();
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    SaveManager::data.gem = 8765;
    SaveManager::Save();
    EXPECT_FALSE(host.runtime().quitRequested());

    host.Press("PopupCanvas/Popups/TwoWay_Popup/YesButton");

    EXPECT_TRUE(host.runtime().quitRequested());
    const SaveWriter::Counts counts = SaveManager::WriterCounts();
    EXPECT_EQ(counts.finished + counts.replaced, counts.asked) << "no save still waiting";
    const SaveReadResult read =
        SaveFile::Read(SaveManager::SavePath().string(), {SaveManager::EncodeFlag(), SaveSettings::Password()});
    ASSERT_TRUE(read.ok()) << read.detail;
    EXPECT_EQ(read.record->gem, 8765);
}

TEST(QuitApplication, RunsTheHookBeforeAskingTheLoopToStop) {
    GameHost host;
    const std::function<void()> wired = QuitApplication::beforeQuit;
    std::vector<bool> quitWhenHookRan;
    QuitApplication::beforeQuit = [&] { quitWhenHookRan.push_back(host.runtime().quitRequested()); };
    QuitApplication::Quit();
    QuitApplication::beforeQuit = wired;
    EXPECT_EQ(quitWhenHookRan, std::vector<bool>{false});
    EXPECT_TRUE(host.runtime().quitRequested());
}

TEST(QuitApplication, QuitsWithoutAHook) {
    GameHost host;
    const std::function<void()> wired = QuitApplication::beforeQuit;
    QuitApplication::beforeQuit = nullptr;
    QuitApplication::Quit();
    QuitApplication::beforeQuit = wired;
    EXPECT_TRUE(host.runtime().quitRequested());
}

}  // namespace
