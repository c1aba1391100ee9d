// The guide quests' tutorial at the start of the game scene.
#include "progression/tutorial_starter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "support/game_host.h"
#include "ui/tutorial/tutorial_manager.h"

using Brannoc::Reflection::UI::Tutorial::TutorialManager;

namespace {

struct StarterCase {
    const char* name;
    friend void PrintTo(const StarterCase& c, std::ostream* os) { *os << c.name; }
    std::int32_t questIndex;
    std::int32_t tutorialIndex;
    bool withManager;
    const char* group;  // playing after the first frame
    std::int32_t tutorialIndexAfter;
};

class TutorialStarterTest : public ::testing::TestWithParam<StarterCase> {
protected:
    // The live record and the group in progress outlive a scene: every test starts anew.
    struct Fresh {
        Fresh() {
            SaveManager::data = PlayerDataClass{};
            TutorialManager::targetGroupId.clear();
        }
        ~Fresh() { TutorialManager::targetGroupId.clear(); }
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;
    } fresh;
};

TEST_P(TutorialStarterTest, PlaysTheGuideQuestTutorialWhileTheFirstQuestIsOpen) {
    const StarterCase& c = GetParam();
    SaveManager::data.questIndex = c.questIndex;
    SaveManager::data.tutorialIndex = c.tutorialIndex;
    const Engine::LogCapture log;
    GameHost host([&c] {
        if (c.withManager) Engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
        Engine::GameObject::Create("TutorialStarter")->AddComponent<TutorialStarter>();
    });
    host.Step(1);

    EXPECT_EQ(TutorialManager::targetGroupId, c.group);
    EXPECT_EQ(SaveManager::data.tutorialIndex, c.tutorialIndexAfter);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no TutorialManager"), c.withManager ? 0 : 1);

    // The step is not saved on its own: the next attempt's save carries it, and until then
    // every start takes the same step again.
    SaveManager::Flush();
    EXPECT_FALSE(std::filesystem::exists(SaveManager::SavePath()));
}

// tutorialIndex 1 is where the first forging success steps to the selling tutorial.
INSTANTIATE_TEST_SUITE_P(Progression, TutorialStarterTest,
                         ::testing::Values(StarterCase{"FirstStartStepsTheTutorialCount", 0, 0, true, "GuideQuest", 1},
                                           StarterCase{"LaterStepLeftAsItIs", 0, 2, true, "GuideQuest", 2},
                                           StarterCase{"FirstQuestDone", 1, 0, true, "", 0},
                                           StarterCase{"NoManagerInTheScene", 0, 0, false, "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
