// The hammer upgrade tab in the real game scene: paying for levels with and without the
// show, the skip switch's lock, the new-hammer panel and the tab's refusal to close while
// the show plays.
#include "progression/hammer/upgrade_hammer_tab.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "assist/sound_manager.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/toggle.h"
#include "forging/attempt/character_manager.h"
#include "forging/screen/sword_upgrade_success_touch_panel.h"
#include "progression/hammer/upgrade_hammer_info_group.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"
#include "ui/tabs/under_tab.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;

namespace {

// The tab's component sits on this object, and its active flag is how the tests tell an open tab
// from a closed one.
constexpr const char* kPanel = "Canvas/UnderTabs/HammerTab/Panel";
constexpr const char* kContent = "Canvas/UnderTabs/HammerTab/Panel/Content";
constexpr const char* kUpgradeButton = "Canvas/UnderTabs/HammerTab/Panel/Content/UpgradeButton";
constexpr const char* kSkipToggle = "Canvas/UnderTabs/HammerTab/Panel/Content/HammerUpgradeSkipToggle";
// A press here closes the tab, except while the show plays.
constexpr const char* kShade = "Canvas/UnderTabs/HammerTab/Shade";
constexpr const char* kRecordPanel = "Canvas/UpgradeSuccessTouchPanel";

// Each test writes the player's record first, then opens the tab through the tab bar and presses
// controls by their scene paths. Money and levels go straight into the live record, so a test can
// also change them in the middle of a show.
class HammerUpgradeTab : public ::testing::Test {
protected:
    // Past the first quest: no tutorial lifts controls.
    FreshGameState fresh{{.gameTerms = true, .questIndex = 1, .noTutorial = true}};
    // Declared after fresh, so the starting state is in place before the scene is built, and the
    // scene is torn down before that state.
    GameHost host{GameScene::Build, 20261224};
    // A reference, not a copy: what a test writes here is what the game reads at its next press.
    PlayerDataClass& data = SaveManager::data;

    UpgradeHammerTab* Tab() { return host.Find(kPanel)->GetComponent<UpgradeHammerTab>(); }
    // Takes "CurrentInfo" or "NextInfo", the two halves of the panel, which share one component
    // type.
    UpgradeHammerInfoGroup* Info(const char* group) {
        return host.Find(std::string(kContent) + "/" + group)->GetComponent<UpgradeHammerInfoGroup>();
    }
    Toggle* SkipToggle() { return host.Find(kSkipToggle)->GetComponent<Toggle>(); }
    // Takes a full scene path. Inside this class the method's name hides the engine's type of the
    // same name, hence the qualified Engine::Text.
    std::string Text(const std::string& path) { return host.Find(path)->GetComponent<Engine::Text>()->text(); }

    // Set the record before calling this, so the tab opens on the values under test. The ASSERT
    // leaves only this helper when it fails; the calling test runs on with the failure recorded.
    void Open() {
        host.Step(2);
        host.Press("Canvas/TabBar/HammerTabButton");
        host.StepSeconds(0.4);
        ASSERT_TRUE(host.Find(kPanel)->activeSelf());
    }
    static int Plays(const std::string& clip) { return GameChecks::Plays(clip); }
    static PlayerDataClass Saved() { return GameChecks::Saved(); }
    // Turns the skip switch on with the spell book that unlocks it.
    void SkipOn() {
        // The book has to be in the record before the press, or the lock refuses it. The press
        // flips the switch, so this helper expects it to be off beforehand.
        data.altagraShopItemBought.Add("BrownSpellBook");
        host.Press(kSkipToggle);
        ASSERT_TRUE(SkipToggle()->isOn());
    }
};

// The show may delay the payment but must not change its result: both passes share the checks
// after the branch and differ only in what happens between the press and the payment.
TEST_F(HammerUpgradeTab, AnUpgradePaysRaisesTheLevelShowsTheNewHammerAndSaves) {
    struct Case {
        const char* what;
        bool skip;
    };
    // Both passes run in one scene on one record, so each sets its own starting values and cleans
    // up at the end.
    for (const Case c : {Case{"with the show", false}, Case{"skipping the show", true}}) {
        SCOPED_TRACE(c.what);
        data.hammerLevel = 9;  // the next level is the first of the second hammer
        // Above the 10 this upgrade reaches, so the new-hammer panel stays out of the way.
        data.preservedHighestHammerLevel = 20;
        data.money = 5000.0;  // the level costs floor(1.5^9 * 100) = 3844
        // Writing the level into the record does not redraw the character. Without this call the
        // second pass would still show hammer 1, left by the first.
        CharacterManager::instance->UpdateHammerImage();
        ASSERT_EQ(CharacterManager::instance->hammerSprite->sprite(), Resources::Load<Sprite>("Sprites/Hammer/0"));
        Open();
        if (c.skip) SkipOn();
        SoundManager::instance->StopAll();
        // Counted before the press and compared as differences, because the first pass has already
        // played both sounds when the second begins.
        const int starts = Plays(UpgradeHammerTab::kStartSound);
        const int upgrades = Plays(UpgradeHammerTab::kUpgradeSound);
        auto* particles = host.Find(std::string(kContent) + "/NextInfo/EnchantParticle");

        host.Press(kUpgradeButton);
        if (!c.skip) {
            // The show plays first: nothing is paid yet, and the hammers shake.
            EXPECT_TRUE(Tab()->isPlayingAnimation);
            EXPECT_EQ(data.hammerLevel, 9);
            EXPECT_EQ(data.money, 5000.0);
            EXPECT_EQ(Plays(UpgradeHammerTab::kStartSound), starts + 1);
            EXPECT_EQ(Plays(UpgradeHammerTab::kUpgradeSound), upgrades);
            EXPECT_FALSE(particles->activeSelf());
            host.StepSeconds(0.3);
            EXPECT_NE(Info("CurrentInfo")->hammerImage->transform()->localEulerAngles().z, 0.0f);
            // 0.3 + 0.8 = 1.1 s after the press the show is over: the hammers are upright again
            // and the payment has been made.
            host.StepSeconds(0.8);
            EXPECT_EQ(Info("NextInfo")->hammerImage->transform()->localEulerAngles().z, 0.0f);
        } else {
            // With the show skipped, the press itself pays and starts the burst, so nothing is
            // stepped before these checks.
            EXPECT_EQ(Plays(UpgradeHammerTab::kStartSound), starts);
            EXPECT_TRUE(particles->activeSelf());
            EXPECT_TRUE(particles->GetComponent<ParticleSystem>()->isPlaying());
        }
        EXPECT_FALSE(Tab()->isPlayingAnimation);
        EXPECT_EQ(Plays(UpgradeHammerTab::kUpgradeSound), upgrades + 1);
        EXPECT_EQ(data.hammerLevel, 10);
        // Whole numbers of this size are exact in a double, so 1156 can be compared without a
        // tolerance.
        EXPECT_EQ(data.money, 5000.0 - 3844.0);
        // The picture changes every ten levels: 9 / 10 gives hammer 0, 10 / 10 gives hammer 1.
        EXPECT_EQ(CharacterManager::instance->hammerSprite->sprite(), Resources::Load<Sprite>("Sprites/Hammer/1"));
        // The stored level counts from 0 and the shown one from 1, so 10 reads as 11 and the level
        // after it as 12.
        EXPECT_EQ(Text(std::string(kContent) + "/CurrentInfo/LevelText"), "Lv.11");
        EXPECT_EQ(Info("CurrentInfo")->nameText->term(), "HammerName1");
        EXPECT_EQ(Text(std::string(kContent) + "/NextInfo/LevelText"), "Lv.12");
        EXPECT_EQ(Info("CurrentInfo")->effectText->GetParam("bonusMultiplier"), "x2.0");
        // The price is cut to one decimal, not rounded: 5.766 thousand reads 5.7, not 5.8.
        EXPECT_EQ(Text(std::string(kContent) + "/UpgradeCostText"), "5.7A");  // floor(1.5^10 * 100) = 5766
        EXPECT_FALSE(Tab()->upgradeButton->interactable());                   // 1156 left

        const PlayerDataClass saved = Saved();
        EXPECT_EQ(saved.hammerLevel, 10);
        EXPECT_EQ(saved.money, 5000.0 - 3844.0);
        EXPECT_EQ(saved.skipHammerDirection, c.skip);

        // Closes the tab so that the next pass opens it afresh on its own values.
        host.Press(kShade);
        host.StepSeconds(0.4);
        data.altagraShopItemBought.Clear();
        data.skipHammerDirection = false;
    }
}

// The price is checked again when the show ends. Enough money at the press does not reserve the
// level.
TEST_F(HammerUpgradeTab, MoneySpentDuringTheShowBuysNothing) {
    data.hammerLevel = 1;
    data.money = 200.0;  // the level costs 150
    Open();
    SoundManager::instance->StopAll();
    host.Press(kUpgradeButton);
    ASSERT_TRUE(Tab()->isPlayingAnimation);
    // Below the price of 150, but only after the press was accepted with 200.
    data.money = 100.0;
    host.StepSeconds(1.1);
    EXPECT_FALSE(Tab()->isPlayingAnimation);
    EXPECT_EQ(data.hammerLevel, 1);
    EXPECT_EQ(data.money, 100.0);
    EXPECT_EQ(Plays(UpgradeHammerTab::kUpgradeSound), 0);
    EXPECT_EQ(data.preservedHighestHammerLevel, 0);

    // The tab is not left locked: it closes again.
    host.Press(kShade);
    host.StepSeconds(0.4);
    EXPECT_FALSE(host.Find(kPanel)->activeSelf());
}

TEST_F(HammerUpgradeTab, TheTabStaysOpenAndIgnoresPressesWhileTheShowPlays) {
    data.money = 1e6;
    Open();
    SoundManager::instance->StopAll();
    host.Press(kUpgradeButton);
    host.StepSeconds(0.2);
    host.Press(kUpgradeButton);
    host.Press(kShade);
    // 0.2 + 0.4 = 0.6 s into the show, so it is still running when the checks below are made.
    host.StepSeconds(0.4);
    EXPECT_TRUE(host.Find(kPanel)->activeSelf());
    EXPECT_TRUE(host.Find(kShade)->activeSelf());
    EXPECT_EQ(UnderTab::openedTab.get(), Tab());
    EXPECT_EQ(Plays(UpgradeHammerTab::kStartSound), 1);

    host.StepSeconds(0.6);
    EXPECT_EQ(data.hammerLevel, 1) << "one level for the two presses";
    host.Press(kShade);
    host.StepSeconds(0.4);
    EXPECT_FALSE(host.Find(kPanel)->activeSelf());
}

TEST_F(HammerUpgradeTab, TheNewHammerPanelShowsOnlyPastTheBestHammerEver) {
    data.hammerLevel = 9;
    data.preservedHighestHammerLevel = 9;
    // Ample for all three upgrades below: 3844 twice for level 9, then 221683 for level 19.
    data.money = 1e9;
    // A weapon record that would ask for a review and a pending selling tutorial: the
    // hammer's panel must leave both to weapon records.
    data.swordLevel = 15;
    data.preservedHighestSwordLevel = 15;
    data.tutorialIndex = 1;
    Open();
    SkipOn();
    GameObject* record = host.Find(kRecordPanel);

    host.Press(kUpgradeButton);
    ASSERT_EQ(data.hammerLevel, 10);
    ASSERT_TRUE(record->activeSelf());
    auto* panel = record->GetComponent<SwordUpgradeSuccessTouch_Panel>();
    // Weapons and hammers share this panel; the flag tells which kind of record it is showing.
    EXPECT_FALSE(panel->isSword);
    EXPECT_EQ(panel->swordImage->sprite(), Resources::Load<Sprite>("Sprites/Hammer/1"));
    EXPECT_EQ(panel->swordNameText->text(), "[" + Localization::GetTerm("HammerName1") + "]");
    EXPECT_EQ(data.preservedHighestHammerLevel, 10);
    EXPECT_EQ(Saved().preservedHighestHammerLevel, 10);
    // Drawn over the open tab.
    EXPECT_GT(record->transform()->GetSiblingIndex(), host.Find("Canvas/UnderTabs")->transform()->GetSiblingIndex());

    host.Press(kRecordPanel);
    host.Step(2);
    EXPECT_FALSE(record->activeSelf());
    // The follow-ups prepared above for a weapon record must not appear: no question, the tutorial
    // index still 1 and no tutorial target.
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    EXPECT_EQ(data.tutorialIndex, 1);
    EXPECT_TRUE(TutorialManager::targetGroupId.empty());

    // After an ascension the same hammer again is no new best.
    data.hammerLevel = 9;
    // Reaches 10 with the best already at 10. The best must be exceeded, not merely equalled.
    host.Press(kUpgradeButton);
    EXPECT_EQ(data.hammerLevel, 10);
    EXPECT_FALSE(record->activeSelf());
    EXPECT_EQ(data.preservedHighestHammerLevel, 10);

    // The next hammer past the best is.
    data.hammerLevel = 19;
    host.Press(kUpgradeButton);
    EXPECT_EQ(data.hammerLevel, 20);
    EXPECT_TRUE(record->activeSelf());
    EXPECT_EQ(data.preservedHighestHammerLevel, 20);
}

TEST_F(HammerUpgradeTab, TheSkipSwitchNeedsTheBrownSpellBook) {
    Open();
    GameObject* lock = host.Find(std::string(kSkipToggle) + "/Lock");
    EXPECT_TRUE(lock->activeSelf());

    host.Press(kSkipToggle);
    EXPECT_FALSE(SkipToggle()->isOn());
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    // any_cast needs the exact stored type and throws on another, so this also checks that the
    // popup was given a term list.
    EXPECT_EQ(std::any_cast<PopupTermList>(PopupManager::instance->arguments),
              (PopupTermList{"SkipHammerDirectionLockedTitle", "SkipHammerDirectionLockedContext"}));
    EXPECT_FALSE(data.skipHammerDirection);
    EXPECT_FALSE(Saved().skipHammerDirection);
    PopupManager::instance->HidePopupAll();

    data.altagraShopItemBought.Add("BrownSpellBook");
    // The book was added behind the tab's back; the lock picture follows only when the tab is
    // redrawn.
    Tab()->UpdateUI();
    EXPECT_FALSE(lock->activeSelf());
    host.Press(kSkipToggle);
    EXPECT_TRUE(SkipToggle()->isOn());
    EXPECT_TRUE(data.skipHammerDirection);
    EXPECT_TRUE(Saved().skipHammerDirection);
    host.Press(kSkipToggle);
    EXPECT_FALSE(data.skipHammerDirection);
}

// Showing the stored value must not count as a press. If it did, the lock would raise its alert
// and turn the switch off, since the book is missing.
TEST_F(HammerUpgradeTab, OpeningShowsTheStoredSwitchWithoutRunningItsLock) {
    data.skipHammerDirection = true;  // stored, though the book is not owned
    host.Step(2);
    SoundManager::instance->StopAll();
    Open();
    EXPECT_TRUE(SkipToggle()->isOn());
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_TRUE(data.skipHammerDirection);
    EXPECT_EQ(Plays(UpgradeHammerTab::kOpenSound), 1);
}

TEST_F(HammerUpgradeTab, TheLastLevelReadsMaxAndIsNeverPassed) {
    data.hammerLevel = 268;
    data.money = 1e60;
    Open();
    EXPECT_TRUE(Tab()->upgradeButton->interactable());
    host.Press(kUpgradeButton);  // the show starts
    ASSERT_TRUE(Tab()->isPlayingAnimation);
    // The switch can be turned on during a show, and the next press then pays at once instead of
    // being ignored. That leaves the first show's end still to come, with no level left to buy.
    SkipOn();
    host.Press(kUpgradeButton);  // skipped: the last level at once
    ASSERT_EQ(data.hammerLevel, 269);
    const double money = data.money;
    host.StepSeconds(1.1);  // the show's end comes after it
    EXPECT_EQ(data.hammerLevel, 269);
    // A further payment would be visible even in so large a sum: 1.5^269 * 100 is about 2.3e49,
    // while doubles near 1e60 lie about 2e44 apart.
    EXPECT_EQ(data.money, money);

    EXPECT_EQ(Text(std::string(kContent) + "/UpgradeCostText"), "MAX");
    EXPECT_FALSE(Tab()->upgradeButton->interactable());
    EXPECT_EQ(Text(std::string(kContent) + "/CurrentInfo/LevelText"), "Lv.270");
    EXPECT_EQ(Info("CurrentInfo")->effectText->GetParam("bonusMultiplier"), "x135.1");
    EXPECT_EQ(Text(std::string(kContent) + "/NextInfo/LevelText"), "MAX");
    EXPECT_EQ(Text(std::string(kContent) + "/NextInfo/NameText"), "MAX");
    EXPECT_EQ(Info("NextInfo")->effectText->GetParam("bonusMultiplier"), "MAX");
    EXPECT_FALSE(host.Find(std::string(kContent) + "/NextInfo/HammerImage")->activeSelf());
}

TEST_F(HammerUpgradeTab, AShakeAlwaysStartsFromUpright) {
    Open();
    UpgradeHammerInfoGroup* group = Info("CurrentInfo");
    Transform* picture = group->hammerImage->transform();
    group->ShakeHammerImage();
    host.StepSeconds(0.45);
    // Makes sure the second shake really begins on a tilted picture; otherwise the final check
    // would prove nothing. A shake that took the current tilt as its rest would end crooked.
    ASSERT_NE(picture->localEulerAngles().z, 0.0f);
    group->ShakeHammerImage();  // while tilted
    host.StepSeconds(1.1);
    EXPECT_EQ(picture->localEulerAngles().z, 0.0f);
}

TEST_F(HammerUpgradeTab, TheUpgradeHammerTutorialEndsOnTheUpgradeButton) {
    data.money = 1e6;
    Open();
    const auto& group = TutorialManager::instance->cursorGroups.at("UpgradeHammer");
    // Fetched before the tutorial starts, because lifting the button moves it away from this path.
    GameObject* button = host.Find(kUpgradeButton);
    TutorialManager::instance->PlayTutorial("UpgradeHammer");
    host.Step(2);
    ASSERT_TRUE(TutorialManager::instance->bestOrderEndpoint);
    // The endpoint refers to the button itself. With the tab already open, the tutorial goes to
    // this step and not to the tab bar's button.
    EXPECT_EQ(TutorialManager::instance->bestOrderEndpoint->parentObject.get(), button->transform());
    EXPECT_EQ(group.size(), 2U) << "the tab bar's button and the upgrade button";

    // Lifted above the overlay, the button is pressed where it now hangs.
    button->GetComponent<Button>()->OnPointerClick(PointerEventData{});
    EXPECT_TRUE(Tab()->isPlayingAnimation);
    // The press that starts the show also ends the tutorial.
    EXPECT_TRUE(TutorialManager::targetGroupId.empty());
}

}  // namespace
