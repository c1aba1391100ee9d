// The analytics events as the game raises them, read back from the desktop service's file.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assist/event_action.h"
#include "assist/global_event_module.h"
#include "assist/global_event_module_event_names.h"
#include "base/log.h"
#include "core/saves/save_manager.h"
#include "engine/resources/json.h"
#include "engine/time/task.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/durability/sword_durability_manager.h"
#include "platform/analytics_service.h"
#include "platform/file_io.h"
#include "platform/game_services.h"
#include "platform/remote_config_service.h"
#include "progression/ascension/ascension_direction_panel.h"
#include "progression/quests/quest_data_container.h"
#include "progression/quests/quest_manager.h"
#include "scene/game_scene.h"
#include "services/analytics/analytics_manager.h"
#include "services/online_services_reset.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

struct Event {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> parameters;  // without the time
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
    out << e.name << " {";
    for (const auto& [key, value] : e.parameters) out << ' ' << key << '=' << value;
    return out << " }";
}

// The events of the desktop file, in order; a line that does not read fails the test.
std::vector<Event> EventsIn(const std::filesystem::path& file) {
    std::vector<Event> events;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const JsonParseResult parsed = ParseJson(line);
        EXPECT_TRUE(parsed.value) << line;
        if (!parsed.value) continue;
        Event event;
        for (const JsonMember& member : parsed.value->members()) {
            if (member.name == "event") {
                event.name = member.value.AsString();
            } else if (member.name != "time") {
                event.parameters.emplace_back(member.name, member.value.AsInteger());
            }
        }
        events.push_back(std::move(event));
    }
    return events;
}

// The services as a new run has them: a layer not yet started, the desktop analytics file in
// the test's data folder, the desktop settings file reader.
struct FreshServices {
    FreshServices() { Reset(); }
    ~FreshServices() { Reset(); }
    FreshServices(const FreshServices&) = delete;
    FreshServices& operator=(const FreshServices&) = delete;
    static void Reset() { ResetOnlineServices(); }
};

class AnalyticsScene : public ::testing::Test {
protected:
    FreshGameState fresh{QuietGameAfterTheFirstQuest()};
    FreshServices services;
    GameHost host{GameScene::Build, 20261223};
    PlayerDataClass& data = SaveManager::data;
    int endedAttempts_ = 0;

    void SetUp() override {
        host.Step(3);
        ASSERT_TRUE(GameServices::Current().IsInitialized()) << "the analytics component starts the layer";
        using Brannoc::Assist::GlobalEventModule;
        GlobalEventModule::AddEvent(
            Brannoc::Assist::GlobalEventModule_EventNames::InGame::OnEndWeaponUpgrade,
            Brannoc::Assist::EventAction(CharacterManager::instance, [this](const std::any&) { ++endedAttempts_; }));
    }

    std::filesystem::path File() const { return host.dataDir() / DesktopAnalyticsService::kFileName; }
    std::vector<Event> Events() const { return EventsIn(File()); }

    // One forging attempt, from the end of the hammering to its end.
    void Attempt() {
        endedAttempts_ = 0;
        UpgradeButton::graphPercent = 0.0f;
        CharacterManager* blacksmith = CharacterManager::instance;
        blacksmith->StartRoutine(blacksmith->TryUpgradeSword());
        for (int i = 0; i < 600 && endedAttempts_ == 0; ++i) host.Step();
        ASSERT_EQ(endedAttempts_, 1);
    }
    void SetWeapon(int level) {
        data.swordLevel = level;
        SwordDurabilityManager::instance->UpdateSwordMaxDurability();
        data.swordDurability = data.swordMaxDurability;
        SwordDurabilityManager::instance->InitSwordDurability();
    }
};

Event LevelUp(std::int64_t level) { return {"levelUpSword", {{"highestSwordLevel", level}}}; }

}  // namespace

// Hammer level 30 makes levels 0 to 12 sure. From level 0 below a record of 5 the attempt
// passes the sure levels quickly up to the record, which is no new record; from the record
// on, each success is one.
TEST_F(AnalyticsScene, OneLevelUpSwordPerNewRecordAndNoneForTheSureLevelsBelowIt) {
    data.hammerLevel = 30;
    data.preservedHighestSwordLevel = 5;
    data.highestSwordLevel = 5;
    SetWeapon(0);

    struct Step {
        int levelAfter;
        std::vector<Event> events;  // all so far
    };
    const Step steps[] = {
        {5, {}},  // four sure levels and the roll: up to the record, not past it
        {6, {LevelUp(6)}},
        {7, {LevelUp(6), LevelUp(7)}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.levelAfter);
        Attempt();
        ASSERT_EQ(data.swordLevel, s.levelAfter);
        EXPECT_EQ(data.preservedHighestSwordLevel, s.levelAfter);
        EXPECT_EQ(Events(), s.events);
    }

    // Broken back to 0 and forged again below the record: still nothing new.
    SetWeapon(0);
    Attempt();
    EXPECT_EQ(data.swordLevel, 7);
    EXPECT_EQ(Events(), (std::vector<Event>{LevelUp(6), LevelUp(7)}));
}

TEST_F(AnalyticsScene, AFailedAttemptReportsNothing) {
    data.costumeUnlocked.at(2) = true;  // three hearts: the failure breaks nothing
    data.altagraShopItemBought.Add("IronOre");
    data.preservedHighestSwordLevel = 70;
    SetWeapon(70);  // far above every chance: the roll fails
    ASSERT_EQ(data.swordDurability, 3);
    Attempt();
    host.StepSeconds(1.0);
    EXPECT_EQ(data.swordLevel, 70);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsScene, AnAscensionReportsTheRecordAndTheCountAfterTheIncrement) {
    data.preservedHighestSwordLevel = 42;
    data.highestSwordLevel = 30;
    data.ascensionCount = 2;
    data.weaponFragment = 5000;
    auto* direction = host.Find("Canvas/AscensionDirection_Panel")->GetComponent<AscensionDirection_Panel>();
    direction->StartDirection();
    for (int i = 0; i < 400 && direction->IsPlaying(); ++i) host.Step();
    ASSERT_FALSE(direction->IsPlaying());
    EXPECT_EQ(data.ascensionCount, 3);
    EXPECT_EQ(Events(), (std::vector<Event>{{"Ascension", {{"highestSwordLevel", 42}, {"ascensionCount", 3}}}}));
}

TEST_F(AnalyticsScene, APaidQuestReportsTheNextQuestIndexAfterTheSave) {
    QuestManager& quests = *QuestManager::instance;
    data.preservedHighestSwordLevel = 5;
    quests.questList = {{EQuestType::UpgradeWeapon, "5", 25}, {EQuestType::UpgradeWeapon, "50", 40}};
    data.questIndex = 0;
    quests.UpdateUI();
    // The save the event follows is on disk by the time the event is read back.
    host.Press("Canvas/ForgeScreen/GuideQuestPanel");
    EXPECT_EQ(data.questIndex, 1);
    EXPECT_EQ(GameChecks::Saved().questIndex, 1);
    EXPECT_EQ(Events(), (std::vector<Event>{{"Quest", {{"questIndex", 1}}}}));
}

// Neither a file that cannot be written nor a layer that is not up stops the game: the
// attempt ends, the record rises and is saved, and the file's trouble is said once.
TEST_F(AnalyticsScene, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
    std::filesystem::create_directories(File());  // a folder where the file goes
    LogCapture log;
    data.hammerLevel = 30;
    data.preservedHighestSwordLevel = 0;
    SetWeapon(0);
    for (int level = 1; level <= 3; ++level) {
        Attempt();
        ASSERT_EQ(data.swordLevel, level);
    }
    EXPECT_EQ(data.preservedHighestSwordLevel, 3);
    EXPECT_EQ(GameChecks::Saved().preservedHighestSwordLevel, 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Analytics events cannot be written"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

namespace {

// A layer and an analytics service whose answers the test gives, writing down what is asked.
struct Calls {
    std::vector<std::string> made;
};

class HeldLayer : public GameServices {
public:
    explicit HeldLayer(Calls& calls) : calls_(calls) {}
    TaskSource<ServiceResult> answer;

protected:
    Task<ServiceResult> StartLayer() override {
        calls_.made.emplace_back("start layer");
        return answer.task();
    }

private:
    Calls& calls_;
};

class RecordingAnalytics : public AnalyticsService {
public:
    explicit RecordingAnalytics(Calls& calls) : calls_(calls) {}
    TaskSource<ConsentCheckResult> consents;

    Task<ConsentCheckResult> CheckForRequiredConsentsAsync() override {
        calls_.made.emplace_back("consents");
        return consents.task();
    }
    ServiceResult RecordEvent(std::string_view name, const Parameters&) override {
        calls_.made.push_back("record " + std::string(name));
        return ServiceResult::Failed("offline");
    }
    ServiceResult Flush() override {
        calls_.made.emplace_back("flush");
        return ServiceResult::Failed("offline");
    }

private:
    Calls& calls_;
};

}  // namespace

// The layer first, the consent question only once it is up; a failed consent check is let go
// without a word, a failed layer ends the start with an error. Events fail on their own
// (here: offline) and the calls return.
TEST(AnalyticsStart, TheLayerThenTheConsentQuestionAndOnlyALayerFailureIsLogged) {
    struct Case {
        const char* name;
        ServiceResult layer;
        std::vector<std::string> calls;
        int errors;
    };
    const Case cases[] = {
        {"layer up, consents fail", ServiceResult::Done(), {"start layer", "consents"}, 0},
        {"layer fails", ServiceResult::Failed("no network"), {"start layer"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true}};
        FreshServices services;
        Calls calls;
        auto layer = std::make_unique<HeldLayer>(calls);
        HeldLayer* heldLayer = layer.get();
        GameServices::SetCurrent(std::move(layer));
        auto analytics = std::make_unique<RecordingAnalytics>(calls);
        RecordingAnalytics* heldAnalytics = analytics.get();
        AnalyticsService::SetCurrent(std::move(analytics));
        LogCapture log;

        GameHost host{GameScene::Build, 1};
        host.Step(5);
        EXPECT_EQ(calls.made, std::vector<std::string>{"start layer"}) << "the consent question waits for the layer";
        heldLayer->answer.SetResult(c.layer);
        host.Step(2);
        heldAnalytics->consents.SetResult(ConsentCheckResult{ServiceResult::Failed("refused"), {}});
        host.Step(2);
        EXPECT_EQ(calls.made, c.calls);
        EXPECT_EQ(log.Count(LogLevel::Error, "The game services did not start: no network"), c.errors);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), c.errors);

        calls.made.clear();
        AnalyticsManager::LevelUpSword();
        AnalyticsManager::CheckAscension();
        AnalyticsManager::CheckQuest();
        EXPECT_EQ(calls.made, (std::vector<std::string>{"record levelUpSword", "record Ascension", "record Quest"}))
            << "a refused event is not flushed";
        EXPECT_EQ(log.Count(LogLevel::Warning, "offline"), 0) << "event failures are dropped without a log";
    }
}

// Before the layer is up the desktop service takes no event: it is lost, not kept for later.
TEST(AnalyticsStart, EventsBeforeTheLayerIsUpAreLost) {
    FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true}};
    FreshServices services;
    Calls calls;
    auto layer = std::make_unique<HeldLayer>(calls);
    HeldLayer* heldLayer = layer.get();
    GameServices::SetCurrent(std::move(layer));
    GameHost host{GameScene::Build, 1};
    host.Step(2);
    SaveManager::data.preservedHighestSwordLevel = 4;
    AnalyticsManager::LevelUpSword();
    heldLayer->answer.SetResult(ServiceResult::Done());
    host.Step(2);
    AnalyticsManager::CheckQuest();
    const std::vector<Event> events = EventsIn(host.dataDir() / DesktopAnalyticsService::kFileName);
    EXPECT_EQ(events, (std::vector<Event>{{"Quest", {{"questIndex", 1}}}}));
}
