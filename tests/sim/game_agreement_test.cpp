// The simulator and the game agree: a strategy played through the real game scene (auto
// upgrade, the sale through the sell button and its dialog, the hammer through its tab) and
// the same strategy in the simulator, from the same record and the same seed, end in the
// same record, money and fragments. A different order of draws, a rule computed another
// way on either side or decoration drawing from the game's random source shows here.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "assist/event_action.h"
#include "assist/global_event_module.h"
#include "assist/global_event_module_event_names.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/durability/restore_weapon_popup.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "platform/local_date.h"
#include "progression/hammer/upgrade_hammer_tab.h"
#include "scene/game_scene.h"
#include "sim/simulator.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"

using Brannoc::Assist::EventAction;
using Brannoc::Assist::GlobalEventModule;
using Brannoc::Assist::GlobalEventModule_EventNames;

namespace {

constexpr unsigned kSeed = 20261225;
constexpr std::int64_t kAttempts = 2000;
constexpr std::size_t kAutoCostume = 9;
constexpr Engine::LocalDateTime kDay{.year = 2026, .month = 12, .day = 25, .hour = 9, .minute = 0, .second = 0};

constexpr const char* kUpgradeButton = "Canvas/ForgeScreen/UpgradeButton";
constexpr const char* kAutoButton = "Canvas/ForgeScreen/AutoUpgradeButton";
constexpr const char* kSellButton = "Canvas/ForgeScreen/SellButton";
constexpr const char* kRecordPanel = "Canvas/UpgradeSuccessTouchPanel";
constexpr const char* kReviewPopup = "PopupCanvas/Popups/TwoWay_Popup";
constexpr const char* kReviewNo = "PopupCanvas/Popups/TwoWay_Popup/NoButton";
constexpr const char* kHammerTabButton = "Canvas/TabBar/HammerTabButton";
constexpr const char* kHammerPanel = "Canvas/UnderTabs/HammerTab/Panel";
constexpr const char* kHammerUpgrade = "Canvas/UnderTabs/HammerTab/Panel/Content/UpgradeButton";
constexpr const char* kHammerShade = "Canvas/UnderTabs/HammerTab/Shade";

// The tab's slide in and out.
constexpr double kTabSeconds = 0.4;

// Auto mode presses with an empty gauge; a break's restore is taken at once on the desktop;
// the features the simulator plays beyond forging, selling and the hammer stay off here.
Sim::Strategy AutoStrategy() {
    Sim::Strategy s;
    s.charge = 0.0f;
    s.perfectShare = 0.0f;
    s.sell = true;
    s.hammer = true;
    s.ascend = false;
    s.restore = true;
    s.items = false;
    s.rerolls = false;
    s.costumes = false;
    s.dailyGems = false;
    s.transcend = false;
    // The game's day is fixed here: the run stays on its first day.
    s.minutesPerDay = std::numeric_limits<double>::infinity();
    return s;
}

// What a run ends in, on either side.
struct Outcome {
    std::int32_t record = 0;
    double money = 0.0;
    std::int32_t fragments = 0;
    std::int32_t weaponLevel = 0;
    std::int32_t hammerLevel = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "{record " << o.record << ", money " << o.money << ", fragments " << o.fragments << ", weapon "
         << o.weaponLevel << ", hammer " << o.hammerLevel << "}";
}

Outcome OfRecord(const PlayerDataClass& d) {
    return {d.preservedHighestSwordLevel, d.money, d.weaponFragment, d.swordLevel, d.hammerLevel};
}

Outcome OfSnapshot(const Sim::Snapshot& s) { return {s.record, s.money, s.fragments, s.weaponLevel, s.hammerLevel}; }

// A fixed day, so that the start-up's attendance is the same on every run.
struct FixedDay {
    FixedDay() { Engine::LocalDate::SetOverride(kDay); }
    ~FixedDay() { Engine::LocalDate::SetOverride(std::nullopt); }
    FixedDay(const FixedDay&) = delete;
    FixedDay& operator=(const FixedDay&) = delete;
};

// Plays a strategy through the game's own controls, as a player beside the auto mode would:
// between two attempts it does what the strategy wants, once, in the simulator's order.
class GamePlayer {
public:
    GamePlayer(GameHost& host, Sim::Strategy strategy) : host_(host), strategy_(strategy) {
        upgrade_ = host_.Find(kUpgradeButton);
        recordPanel_ = host_.Find(kRecordPanel);
        reviewPopup_ = host_.Find(kReviewPopup);
        // Every paid press ends in one attempt, and every attempt announces its end.
        listener_ = GlobalEventModule::AddEvent(
            GlobalEventModule_EventNames::InGame::OnEndWeaponUpgrade,
            EventAction(CharacterManager::instance, [this](const std::any&) { ++attempts_; }));
    }
    ~GamePlayer() {
        GlobalEventModule::RemoveEvent(GlobalEventModule_EventNames::InGame::OnEndWeaponUpgrade, listener_);
    }
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;

    // Plays until `attempts` attempts have ended and the last has settled (a break's
    // restore included), stopping before the next press.
    void Play(std::int64_t attempts) {
        ASSERT_NO_FATAL_FAILURE(SetAuto(true));
        std::int64_t actedAfter = -1;
        // A generous bound: a stalled game fails instead of hanging.
        const std::int64_t frameLimit = attempts * 600 + 6000;
        for (std::int64_t frame = 0;; ++frame) {
            ASSERT_LT(frame, frameLimit) << "the game stalled after " << attempts_ << " attempts";
            CloseWhatCovers();
            if (BetweenAttempts()) {
                if (attempts_ >= attempts) break;
                if (actedAfter != attempts_) {
                    actedAfter = attempts_;
                    ASSERT_NO_FATAL_FAILURE(Act());
                    ASSERT_TRUE(CanPress()) << "nothing to pay the next attempt with after " << attempts_;
                }
            }
            host_.Step();
        }
        ASSERT_NO_FATAL_FAILURE(SetAuto(false));
    }

    std::int64_t attempts() const { return attempts_; }
    std::int32_t sales() const { return sales_; }
    std::int32_t hammerUpgrades() const { return hammerUpgrades_; }

private:
    // The hammer button is back, no dialog holds it and no charge is running: auto mode
    // presses at the next fixed step.
    bool BetweenAttempts() const {
        return upgrade_->activeSelf() && !RestoreWeapon_Popup::isPopupOn && !UpgradeButton::instance->graphHandle;
    }
    static bool CanPress() { return SaveManager::data.money >= UpgradeTabManager::GetCostSwordPrice(); }

    // The new-record panel and the review question it may ask are touched away.
    void CloseWhatCovers() {
        if (recordPanel_->activeSelf()) host_.Press(kRecordPanel);
        if (reviewPopup_->activeSelf()) host_.Press(kReviewNo);
    }

    void SetAuto(bool on) {
        if (AutoUpgradeButton::useAutoUpgrade != on) host_.Press(kAutoButton);
        ASSERT_EQ(AutoUpgradeButton::useAutoUpgrade, on);
    }

    void Act() {
        const PlayerDataClass& data = SaveManager::data;
        ASSERT_FALSE(Sim::WantsToAscend(data, strategy_));
        if (Sim::WantsHammerUpgrade(data, strategy_)) {
            ASSERT_NO_FATAL_FAILURE(UpgradeHammer());
        }
        if (Sim::WantsToSell(data, strategy_)) {
            host_.Press(kSellButton);
            ASSERT_EQ(data.swordLevel, 0) << "the sale did not happen";
            ++sales_;
        }
    }

    // Auto mode off, the hammer tab open, one press per level with its show, the tab
    // closed, auto mode on again.
    void UpgradeHammer() {
        ASSERT_NO_FATAL_FAILURE(SetAuto(false));
        host_.Press(kHammerTabButton);
        host_.StepSeconds(kTabSeconds);
        ASSERT_TRUE(host_.Find(kHammerPanel)->activeSelf());
        auto* tab = host_.Find(kHammerPanel)->GetComponent<UpgradeHammerTab>();
        while (Sim::WantsHammerUpgrade(SaveManager::data, strategy_)) {
            const std::int32_t before = SaveManager::data.hammerLevel;
            host_.Press(kHammerUpgrade);
            for (int i = 0; i < 600 && tab->isPlayingAnimation; ++i) host_.Step();
            ASSERT_EQ(SaveManager::data.hammerLevel, before + 1) << "the hammer upgrade did not happen";
            ++hammerUpgrades_;
            CloseWhatCovers();
        }
        host_.Press(kHammerShade);
        host_.StepSeconds(kTabSeconds);
        ASSERT_FALSE(host_.Find(kHammerPanel)->activeSelf());
        ASSERT_NO_FATAL_FAILURE(SetAuto(true));
    }

    GameHost& host_;
    Sim::Strategy strategy_;
    Engine::GameObject* upgrade_ = nullptr;
    Engine::GameObject* recordPanel_ = nullptr;
    Engine::GameObject* reviewPopup_ = nullptr;
    std::int32_t listener_ = -1;
    std::int64_t attempts_ = 0;
    std::int32_t sales_ = 0;
    std::int32_t hammerUpgrades_ = 0;
};

class GameAgreement : public ::testing::Test {
protected:
    // Past the first quest and with no tutorial in progress, so nothing lifts a control or
    // covers the screen at the start.
    FreshGameState fresh{
        {.quietAudio = true, .questIndex = 1, .noTutorial = true, .noOpenedTabs = true, .autoUpgradeOff = true}};
    FixedDay day;
    GameHost host{GameScene::Build, kSeed};

    void SetUp() override {
        RestoreWeapon_Popup::isPopupOn = false;
        UpgradeButton::graphPercent = 0.0f;
        host.Step(2);
        // The auto mode's costume, as bought in the shop.
        SaveManager::data.costumeUnlocked.at(kAutoCostume) = true;
        GlobalEventModule::EmitEvent(GlobalEventModule_EventNames::InGame::OnCostumeBought);
    }
    void TearDown() override { RestoreWeapon_Popup::isPopupOn = false; }
};

Outcome Simulate(const PlayerDataClass& start, std::uint32_t seed, const Sim::Strategy& strategy, std::uint64_t* made) {
    Sim::RunOptions options;
    options.players = 1;
    options.attempts = kAttempts;
    options.checkpoints = 1;
    options.strategy = strategy;
    Sim::GameGenerator game(seed);
    // Never drawn from: the strategy has no perfect releases.
    Sim::Generator player(seed, 1);
    const std::vector<Sim::Snapshot> snapshots = Sim::RunPlayerFrom(start, game, player, options, nullptr, made);
    return OfSnapshot(snapshots.back());
}

TEST_F(GameAgreement, TwoThousandAutoAttemptsEndAsTheSimulatorSays) {
    const Sim::Strategy strategy = AutoStrategy();
    const PlayerDataClass start = SaveManager::data;

    GamePlayer player(host, strategy);
    ASSERT_NO_FATAL_FAILURE(player.Play(kAttempts));
    ASSERT_EQ(player.attempts(), kAttempts);
    const Outcome game = OfRecord(SaveManager::data);
    // The run went through what it is meant to check.
    EXPECT_GT(player.sales(), 0);
    EXPECT_GT(player.hammerUpgrades(), 0);
    EXPECT_GT(SaveManager::data.watchRestoreAdCount, 0) << "no break was restored";

    std::uint64_t made = 0;
    const Outcome simulated = Simulate(start, kSeed, strategy, &made);
    EXPECT_EQ(made, static_cast<std::uint64_t>(kAttempts)) << "every simulated attempt was paid";
    EXPECT_EQ(game, simulated);

    // Another seed gives another run: the comparison can fail.
    const Outcome other = Simulate(start, kSeed + 1, strategy, nullptr);
    EXPECT_NE(game, other);
}

}  // namespace
