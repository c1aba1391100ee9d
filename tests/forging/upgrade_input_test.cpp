#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/sound_manager.h"
#include "core/game_scene_popup_index.h"
#include "engine/drawing/image.h"
#include "engine/motion/animator.h"
#include "engine/text/text.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/toggle.h"
#include "forge_scene_fixture.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/durability/restore_weapon_popup.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "ui/popup_manager.h"

using namespace forge_scene_test;

namespace {

constexpr const char* kButton = "Canvas/ForgeScreen/UpgradeButton";
constexpr const char* kGauge = "Canvas/ForgeScreen/Gauge";
constexpr const char* kGaugeFill = "Canvas/ForgeScreen/Gauge/Fill";
constexpr const char* kSkip = "Canvas/ForgeScreen/SkipDirectionToggle";
constexpr const char* kAuto = "Canvas/ForgeScreen/AutoUpgradeButton";

bool IsHammeringState(const std::string& state) {
    return state == "PlayerHammering" || state == "PlayerHammeringToIdle";
}

// The hammer button and its switches on the real game scene. Auto mode and the restore
// dialog's flag live for the whole process: each test starts and ends with them off.
class UpgradeInput : public ForgeScene {
protected:
    void SetUp() override {
        ForgeScene::SetUp();
        AutoUpgradeButton::useAutoUpgrade = false;
        RestoreWeapon_Popup::isPopupOn = false;
        ASSERT_NE(UpgradeButton::instance, nullptr);
        ASSERT_TRUE(animator());
        ASSERT_NE(Brannoc::Assist::SoundManager::instance, nullptr);
    }
    void TearDown() override {
        AutoUpgradeButton::useAutoUpgrade = false;
        RestoreWeapon_Popup::isPopupOn = false;
    }

    Engine::Animator* animator() { return CharacterManager::instance->animator.get(); }
    const std::string& state() { return animator()->currentState(); }
    bool ButtonShown() { return host.Find(kButton)->activeSelf(); }
    float GaugeScale() { return host.Find(kGaugeFill)->transform()->localScale().x; }
    bool AlertOpen() { return PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup); }
    // How many times a clip has been played so far.
    static int Plays(const char* clipPath) {
        const auto& counter = Brannoc::Assist::SoundManager::instance->audioIdCounter;
        const auto found = counter.find(clipPath);
        return found == counter.end() ? 0 : found->second;
    }

    // Steps until the attempt has ended (at most 10 s), counting the hammering clips that
    // start on the way: each has one blow. framesToFirstBlow is -1 when none started.
    struct Swing {
        int blows = 0;
        int framesToFirstBlow = -1;
        int blowsBeforeAttempt = -1;  // blows seen when the attempt ended
    };
    Swing StepThroughSwing() {
        Swing swing;
        // The release may already have started the first clip.
        std::string previous;
        float previousTime = 0.0f;
        for (int frame = 1; frame <= 600 && endedAttempts == 0; ++frame) {
            host.Step();
            const std::string& now = state();
            const float time = animator()->normalizedTime();
            if (IsHammeringState(now) && (now != previous || time < previousTime)) {
                ++swing.blows;
                if (swing.framesToFirstBlow < 0) swing.framesToFirstBlow = frame;
            }
            previous = now;
            previousTime = time;
        }
        swing.blowsBeforeAttempt = swing.blows;
        return swing;
    }
};

struct CycleCase {
    const char* name;
    int releaseFrame;  // frames held after the press
    bool perfect;
    bool skip;
    int level;
    int record;
    int blows;
};

class UpgradeCycle : public UpgradeInput, public ::testing::WithParamInterface<CycleCase> {};

// Press, hold, release and swing through the pointer handlers, to the saved attempt.
TEST_P(UpgradeCycle, PressPaysChargesReleasesSwingsAndSaves) {
    const CycleCase& c = GetParam();
    SetWeapon(c.level, 3);
    data.highestSwordLevel = c.record;
    data.preservedHighestSwordLevel = c.record;
    data.skipDirection = c.skip;
    data.money = 1e9;
    host.Step();

    const double price = UpgradeTabManager::GetCostSwordPrice();
    ASSERT_GT(price, 0.0);
    const double paid = data.money - price;
    const int normalBefore = Plays("Sounds/SFX/NormalHammering");
    const int perfectBefore = Plays("Sounds/SFX/PerfectHammering");
    const int perfectHitBefore = Plays("Sounds/SFX/PerfectHit");

    host.PointerDown(kButton);
    EXPECT_DOUBLE_EQ(data.money, paid) << "paid on the press";
    EXPECT_EQ(state(), "PlayerCharging");
    EXPECT_EQ(UpgradeButton::graphPercent, 0.0f);

    // Two points per 1/60 s: exactly 100 in the 50th frame only, falling after it.
    for (int k = 1; k <= c.releaseFrame; ++k) {
        host.Step();
        const float expected = k <= 50 ? 2.0f * static_cast<float>(k) : 100.0f - 2.0f * static_cast<float>(k - 50);
        if (k == 50) {
            ASSERT_EQ(UpgradeButton::graphPercent, 100.0f) << "frame " << k;
        } else {
            ASSERT_NEAR(UpgradeButton::graphPercent, expected, 1e-3f) << "frame " << k;
            ASSERT_LT(UpgradeButton::graphPercent, 100.0f) << "frame " << k;
        }
        ASSERT_NEAR(GaugeScale(), expected / 100.0f, 1e-5f) << "frame " << k;
    }

    Engine::Text* perfectText = host.Find("Canvas/PerfectEffectText/Text")->GetComponent<Engine::Text>();
    perfectText->set_text("");
    host.PointerUp(kButton);
    const float released = UpgradeButton::graphPercent;
    EXPECT_EQ(released == 100.0f, c.perfect) << released;
    // A perfect release says so, with or without the skip switch.
    EXPECT_EQ(perfectText->text(), c.perfect ? "Perfect!" : "");
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(host.Find(kGauge)->activeSelf());
    EXPECT_DOUBLE_EQ(data.money, paid) << "no money back on the release";

    // The hidden button takes no press while the swing runs.
    UpgradeButton::instance->TryingAutoUpgrade();
    EXPECT_DOUBLE_EQ(data.money, paid);

    const Swing swing = StepThroughSwing();
    ASSERT_EQ(endedAttempts, 1);
    EXPECT_EQ(swing.blowsBeforeAttempt, c.blows);
    EXPECT_EQ(CharacterManager::instance->isPerfectHit, c.perfect);
    // Each blow sounds once, with the perfect ring on a perfect swing; the perfect
    // presentation's own sound only without the skip switch.
    EXPECT_EQ(Plays("Sounds/SFX/NormalHammering") - normalBefore, c.blows);
    EXPECT_EQ(Plays("Sounds/SFX/PerfectHammering") - perfectBefore, c.perfect ? c.blows : 0);
    EXPECT_EQ(Plays("Sounds/SFX/PerfectHit") - perfectHitBefore, c.perfect && !c.skip ? 1 : 0);
    if (c.perfect && !c.skip) {
        // A second of perfect presentation before the first blow.
        EXPECT_GE(swing.framesToFirstBlow, 60);
        EXPECT_LE(swing.framesToFirstBlow, 62);
    } else {
        EXPECT_LE(swing.framesToFirstBlow, 1);
    }

    EXPECT_EQ(state(), "PlayerIdle");
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(host.Find(kGauge)->activeSelf());
    EXPECT_EQ(UpgradeButton::graphPercent, 0.0f);
    EXPECT_EQ(GaugeScale(), 0.0f);

    const PlayerDataClass saved = Saved();
    EXPECT_DOUBLE_EQ(saved.money, paid);
    EXPECT_EQ(saved.swordLevel, data.swordLevel);
    EXPECT_EQ(saved.swordDurability, data.swordDurability);
    EXPECT_EQ(saved.weaponFragment, data.weaponFragment);
}

INSTANTIATE_TEST_SUITE_P(Releases, UpgradeCycle,
                         ::testing::Values(CycleCase{"RisingBelowTop", 49, false, false, 3, 3, 3},
                                           CycleCase{"TopFrame", 50, true, false, 3, 3, 3},
                                           CycleCase{"OneFrameLate", 51, false, false, 3, 3, 3},
                                           CycleCase{"SkipBelowRecord", 20, false, true, 3, 10, 1},
                                           CycleCase{"SkipAtRecord", 20, false, true, 10, 10, 3},
                                           CycleCase{"NoSkipBelowRecord", 20, false, false, 3, 10, 3},
                                           CycleCase{"SkipPerfectBelowRecord", 50, true, true, 3, 10, 1}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

// Costume 3 makes every release perfect, whatever the gauge shows.
TEST_F(UpgradeInput, CostumeThreeMakesEveryReleasePerfect) {
    Own({3});
    SetWeapon(3, 3);
    data.preservedHighestSwordLevel = 3;
    data.skipDirection = true;  // no second of presentation
    data.money = 1e9;
    host.PointerDown(kButton);
    host.Step(10);
    host.PointerUp(kButton);
    EXPECT_EQ(UpgradeButton::graphPercent, 100.0f);
    StepThroughSwing();
    EXPECT_TRUE(CharacterManager::instance->isPerfectHit);
}

// Level 0 is free: a player without money still charges and swings.
TEST_F(UpgradeInput, LevelZeroIsFreeAndRuns) {
    SetWeapon(0, 3);
    data.money = 0.0;
    host.Step();
    host.PointerDown(kButton);
    host.Step(10);
    EXPECT_NEAR(UpgradeButton::graphPercent, 20.0f, 1e-3f);
    host.PointerUp(kButton);
    StepThroughSwing();
    EXPECT_EQ(endedAttempts, 1);
    EXPECT_EQ(data.money, 0.0);
}

// At the last level, or without the price, a press pays nothing, charges nothing and the
// release swings nothing; only the last level explains itself.
TEST_F(UpgradeInput, RefusedPressDoesNothing) {
    struct Case {
        int level;
        double money;
        bool alert;
    };
    for (const Case c : {Case{154, 1e300, true}, Case{5, 0.0, false}}) {
        SCOPED_TRACE(c.level);
        if (AlertOpen()) PopupManager::instance->HidePopupAll();
        SetWeapon(c.level, 3);
        data.money = c.money;
        endedAttempts = 0;
        host.Step();

        host.PointerDown(kButton);
        host.Step(20);
        EXPECT_EQ(UpgradeButton::graphPercent, 0.0f);
        EXPECT_NE(state(), "PlayerCharging");
        host.PointerUp(kButton);
        host.StepSeconds(3.0);

        EXPECT_EQ(data.money, c.money);
        EXPECT_EQ(data.swordLevel, c.level);
        EXPECT_TRUE(ButtonShown());
        EXPECT_EQ(state(), "PlayerIdle");
        EXPECT_EQ(endedAttempts, 0);
        EXPECT_EQ(AlertOpen(), c.alert);
    }
}

// Auto mode presses at the first fixed step after the button is back, pays once per
// attempt, and waits while the restore dialog is up.
TEST_F(UpgradeInput, AutoUpgradeWaitsForTheButtonAndTheRestoreDialog) {
    Own({9});
    SetWeapon(1, 3);
    data.preservedHighestSwordLevel = 1;
    data.money = 1e12;
    host.Step();
    host.Press(kAuto);
    ASSERT_TRUE(AutoUpgradeButton::useAutoUpgrade);

    int presses = 0;
    bool shown = ButtonShown();
    double money = data.money;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        host.Step();
        const bool nowShown = ButtonShown();
        if (shown && !nowShown) {
            ++presses;
        } else {
            // Paid only by a press of the shown button (the price is 0 after a break).
            ASSERT_EQ(data.money, money) << "paid without a press, frame " << frame;
        }
        // Never two presses without an attempt's end between them.
        ASSERT_LE(presses - endedAttempts, 1) << "frame " << frame;
        shown = nowShown;
        money = data.money;
    }
    EXPECT_GE(presses, 4);

    // The dialog comes up between two attempts: no press while it is shown.
    for (int frame = 0; frame < 600 && !ButtonShown(); ++frame) host.Step();
    ASSERT_TRUE(ButtonShown());
    RestoreWeapon_Popup::isPopupOn = true;
    const double frozen = data.money;
    host.StepSeconds(2.0);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(data.money, frozen);

    RestoreWeapon_Popup::isPopupOn = false;
    host.Step(2);  // a fixed step falls in every two frames
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(IsHammeringState(state())) << state();
}

TEST_F(UpgradeInput, AutoUpgradeLockedUntilCostumeNine) {
    auto* autoButton = host.Find(kAuto)->GetComponent<AutoUpgradeButton>();
    Engine::GameObject* lock = host.Find("Canvas/ForgeScreen/AutoUpgradeButton/Lock");
    auto* status = host.Find("Canvas/ForgeScreen/AutoUpgradeButton/Status")->GetComponent<Engine::Text>();
    int switched = 0;
    Brannoc::Assist::GlobalEventModule::AddEvent(
        Brannoc::Assist::GlobalEventModule_EventNames::InGame::OnChangedAutoUpgradeStatus,
        Brannoc::Assist::EventAction(autoButton, [&switched](const std::any&) { ++switched; }));
    host.Step();

    EXPECT_TRUE(lock->activeSelf());
    EXPECT_NE(autoButton->buttonImage->color(), Engine::Color::White());
    host.Press(kAuto);
    EXPECT_FALSE(AutoUpgradeButton::useAutoUpgrade);
    EXPECT_TRUE(AlertOpen());
    EXPECT_EQ(status->text(), "OFF");
    EXPECT_EQ(switched, 0);
    PopupManager::instance->HidePopupAll();

    Own({9});
    Brannoc::Assist::GlobalEventModule::EmitEvent(
        Brannoc::Assist::GlobalEventModule_EventNames::InGame::OnCostumeBought);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(autoButton->buttonImage->color(), Engine::Color::White());

    host.Press(kAuto);
    EXPECT_TRUE(AutoUpgradeButton::useAutoUpgrade);
    EXPECT_EQ(status->text(), "ON");
    EXPECT_EQ(switched, 1);
    EXPECT_FALSE(AlertOpen());
    host.Press(kAuto);
    EXPECT_FALSE(AutoUpgradeButton::useAutoUpgrade);
    EXPECT_EQ(status->text(), "OFF");
    EXPECT_EQ(switched, 2);
}

// The skip switch goes on only with "Arcanite" or costume 1; the record and the save file
// end with the switch's final value.
TEST_F(UpgradeInput, SkipSwitchLockedWithoutArcaniteOrCostumeOne) {
    struct Case {
        const char* name;
        std::vector<int> costumes;
        std::vector<std::string_view> items;
        bool on;
    };
    const std::vector<Case> cases = {
        {"nothing owned", {}, {}, false},
        {"Arcanite", {}, {"Arcanite"}, true},
        {"costume 1", {1}, {}, true},
    };
    auto* toggle = host.Find(kSkip)->GetComponent<Engine::Toggle>();
    host.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.costumeUnlocked.at(1) = false;
        data.altagraShopItemBought.Clear();
        for (int k : c.costumes) data.costumeUnlocked.at(static_cast<std::size_t>(k)) = true;
        for (std::string_view id : c.items) data.altagraShopItemBought.Add(id);
        toggle->SetIsOnWithoutNotify(false);
        PopupManager::instance->HidePopupAll();

        host.Press(kSkip);
        EXPECT_EQ(toggle->isOn(), c.on);
        EXPECT_EQ(data.skipDirection, c.on);
        EXPECT_EQ(Saved().skipDirection, c.on);
        EXPECT_EQ(AlertOpen(), !c.on);

        // Switching off needs nothing.
        data.costumeUnlocked.at(1) = false;
        data.altagraShopItemBought.Clear();
        data.skipDirection = true;
        toggle->SetIsOnWithoutNotify(true);
        PopupManager::instance->HidePopupAll();
        host.Press(kSkip);
        EXPECT_FALSE(toggle->isOn());
        EXPECT_FALSE(Saved().skipDirection);
        EXPECT_FALSE(AlertOpen());
    }
}

}  // namespace

namespace {

// The game's event system exists before the scene is built: Space holds the hammer button,
// and a touch at the button's place on the canvas reaches it.
TEST(UpgradeInputDevices, SpaceAndATouchOnItsPlacePressTheHammerButton) {
    SaveManager::data = PlayerDataClass{};
    Engine::EventSystem events;
    GameHost host{GameScene::Build, 7};
    host.Step();
    ASSERT_EQ(SaveManager::data.swordLevel, 0);  // free, so no money is needed

    // A touch first: a new record's panel covers the screen after the attempt.
    const Engine::Vector2 centre{540.0f, 420.0f};
    Engine::GameObject* hit = events.Raycast(centre);
    ASSERT_EQ(hit, host.Find(kButton)) << (hit ? hit->name() : std::string("nothing"));
    events.PointerDown(centre);
    host.Step(5);
    EXPECT_NEAR(UpgradeButton::graphPercent, 10.0f, 1e-3f);
    events.PointerUp(centre);
    EXPECT_FALSE(host.Find(kButton)->activeSelf());
    for (int frame = 0; frame < 600 && !host.Find(kButton)->activeSelf(); ++frame) host.Step();
    ASSERT_TRUE(host.Find(kButton)->activeSelf());

    // Under the panel the key holds nothing, as a finger would not reach the button.
    events.HoldKeyDown();
    host.Step(10);
    EXPECT_EQ(UpgradeButton::graphPercent, 0.0f);
    events.HoldKeyUp();
    events.PointerDown(centre);  // a touch anywhere closes the panel
    events.PointerUp(centre);
    ASSERT_FALSE(host.Find("Canvas/UpgradeSuccessTouchPanel")->activeSelf());

    events.HoldKeyDown();
    host.Step(10);
    EXPECT_NEAR(UpgradeButton::graphPercent, 20.0f, 1e-3f);
    events.HoldKeyUp();
    EXPECT_FALSE(host.Find(kButton)->activeSelf());
}

}  // namespace
