// The guide quests' panel in the real game scene: the chain it loads, what it shows, the
// twice-a-second check and its completed look, paying a quest (gem coins, gems, index, save,
// analytics), the tutorials a touch starts, the end of the chain, and its tutorial target.
#include "progression/quests/quest_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "assist/play_click_sound.h"
#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "effects/coin_burst.h"
#include "effects/gem_ui_text.h"
#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/number_format.h"
#include "engine/text/text.h"
#include "engine/time/time.h"
#include "engine/widgets/button.h"
#include "platform/application.h"
#include "rules/ascension_rules.h"
#include "rules/quest_rules.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "support/temp_folder.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;
using Brannoc::Reflection::UI::Tutorial::CursorEndpoint;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;

namespace {

// GameHost's Find and Press look the panel up by this path. It does not hold while a tutorial has
// lifted the panel above the overlay, so those tests click through PressLifted instead.
constexpr const char* kPanel = "Canvas/ForgeScreen/GuideQuestPanel";

// The live record, the hooks and the tutorial in progress outlive a scene: every test
// starts anew, past the first quest unless it asks otherwise, so that no tutorial runs.
struct Fresh : FreshGameState {
    // The base resets the saved state first, then the hooks are cleared. This has to happen before
    // a scene is built, because the scene installs hooks of its own, such as isClipReadyToShare,
    // and a later reset would wipe them.
    explicit Fresh(std::int32_t questIndex)
        : FreshGameState(
              {.quietAudio = true, .gameTerms = true, .usLocale = true, .questIndex = questIndex, .noTutorial = true}) {
        ResetHooks();
    }
    // A test may leave behind a hook that captures its own locals by reference, as the paying test
    // does with its list of reported indexes. Clearing here keeps the static hook from being
    // called in a later test, after those locals are gone.
    ~Fresh() { ResetHooks(); }
    Fresh(const Fresh&) = delete;
    Fresh& operator=(const Fresh&) = delete;

    // The hooks are static members and the time scale is global, so neither goes away with the
    // scene. One test leaves the scale at 0, which would freeze game time for the tests after it.
    static void ResetHooks() {
        QuestManager::checkQuestAnalytics = nullptr;
        QuestManager::isClipReadyToShare = nullptr;
        Time::set_timeScale(1.0f);
    }
};

QuestDataContainer Quest(EQuestType kind, std::string value, std::int32_t reward) {
    return {kind, std::move(value), reward};
}

class GuideQuests : public ::testing::Test {
protected:
    // Index 1 means the first quest is already paid. NewPlayerGuideQuests passes 0 to get the
    // opening tutorial.
    explicit GuideQuests(std::int32_t questIndex = 1) : fresh(questIndex) {}

    void SetUp() override {
        // The panel registers itself as the instance during the first frames. The check after it
        // is fatal, so a missing panel skips the test body rather than letting Quests()
        // dereference a null pointer.
        host.Step(2);
        ASSERT_NE(QuestManager::instance, nullptr);
    }

    QuestManager& Quests() { return *QuestManager::instance; }
    // The panel with a chain of the test's own, from its first quest.
    void Use(std::vector<QuestDataContainer> chain, std::int32_t questIndex = 0) {
        // The list and the index go in before UpdateUI, which reads both and also tests the new
        // quest at once. Record fields that should count as already reached must therefore be set
        // before calling Use; those set afterwards are noticed at the next check.
        Quests().questList = std::move(chain);
        data.questIndex = questIndex;
        Quests().UpdateUI();
    }
    // The animator is enabled only while the current quest is completed, so this flag stands for
    // the whole completed look. The sparks and the success panel's alpha are read separately,
    // since they have to be put out as well.
    bool Lit() { return Quests().animator->enabled(); }
    bool Sparkling() { return Quests().completedParticle->activeSelf(); }
    std::string Progress() { return Quests().progressText->text(); }
    float SuccessAlpha() { return Quests().successPanel->color().a; }
    static int Plays(const std::string& clip) { return GameChecks::Plays(clip); }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse.
    // The state is reset before the host builds the scene, and reset again only after the host is
    // gone.
    Fresh fresh;
    GameHost host{GameScene::Build, 20261223};
    // A reference to the static live record, not a copy. Assigning a whole record to it, as the
    // ascension test does, replaces what the panel reads.
    PlayerDataClass& data = SaveManager::data;
};

// --- The panel and its chain --------------------------------------------------------------

TEST_F(GuideQuests, ThePanelHoldsTheShippedChainAndShowsTheCurrentQuest) {
    // The asset is parsed here a second time and compared row by row with the panel's list. The
    // size check is fatal because the loop indexes questList by the table's length.
    const auto asset = Resources::Load<TextAsset>("data/quests");
    ASSERT_TRUE(asset);
    const Rules::QuestTable table = Rules::ParseQuestTable(asset->text);
    ASSERT_TRUE(table.ok());
    ASSERT_EQ(Quests().questList.size(), table.quests.size());
    for (std::size_t i = 0; i < table.quests.size(); ++i) {
        EXPECT_EQ(Quests().questList[i].questType, table.quests[i].kind) << i;
        EXPECT_EQ(Quests().questList[i].questValue, table.quests[i].value) << i;
        EXPECT_EQ(Quests().questList[i].rewardCount, table.quests[i].reward) << i;
    }
    EXPECT_EQ(Quests().gameObject(), host.Find(kPanel));
    EXPECT_TRUE(host.Find(kPanel)->activeInHierarchy());
    EXPECT_FALSE(Lit()) << "the animator is off until a quest is completed";
    // Quest 1 of the chain (this test's record starts there).
    const Rules::QuestRow& row = table.quests[1];
    EXPECT_EQ(Quests().titleText->term(), "QuestTitle" + std::string(Rules::QuestKindName(row.kind)));
    EXPECT_EQ(Quests().rewardCountText->text(), NumberFormat::Format(row.reward, 0));
}

TEST_F(GuideQuests, TitleRewardAndProgressOfEachKind) {
    ASSERT_TRUE(
        Localization::LoadFromCsv("Key,English,Korean\n"
                                  "QuestTitleAscensionItem,Buy {[questValue]},{[questValue]} 구매\n"
                                  "AscensionItemTitle_IronOre,Iron Ore,철광석\n",
                                  "test terms"));
    ASSERT_TRUE(Localization::SetLanguage("English"));
    // These two numbers feed the progress column below: level 3 against a goal of 5 reads (3/5),
    // and 1234567 fragments against 2000000 read (1234567/2000000).
    data.preservedHighestSwordLevel = 3;
    data.weaponFragment = 1234567;
    struct Case {
        QuestDataContainer quest;
        const char* term;
        const char* reward;
        const char* progress;
    };
    // Rewards are grouped by thousands, so 1200 reads 1,200, while progress numbers are left
    // plain. A quest with an empty value, such as SellWeapon, counts as a goal of 1 and reads
    // (0/1).
    const Case cases[] = {
        {Quest(EQuestType::UpgradeWeapon, "5", 20), "QuestTitleUpgradeWeapon", "20", "(3/5)"},
        {Quest(EQuestType::UpgradeHammer, "10", 1200), "QuestTitleUpgradeHammer", "1,200", "(0/10)"},
        {Quest(EQuestType::EarnFragment, "2000000", 1234567), "QuestTitleEarnFragment", "1,234,567",
         "(1234567/2000000)"},
        {Quest(EQuestType::Ascension, "1", 0), "QuestTitleAscension", "0", "(0/1)"},
        {Quest(EQuestType::SellWeapon, "", 5), "QuestTitleSellWeapon", "5", "(0/1)"},
        {Quest(EQuestType::ShareClip, "", 5), "QuestTitleShareClip", "5", "(0/1)"},
    };
    for (const Case& c : cases) {
        // Each case sits second, behind an item quest, with questIndex 1. A panel that read the
        // first row instead would show the item quest's title and carry its parameter, and both
        // title checks would fail.
        Use({Quest(EQuestType::AscensionItem, "IronOre", 1), c.quest}, 1);
        EXPECT_EQ(Quests().titleText->term(), c.term);
        EXPECT_TRUE(Quests().titleText->params().empty()) << c.term << ": only the item quest takes a parameter";
        EXPECT_EQ(Quests().rewardCountText->text(), c.reward) << c.term;
        EXPECT_EQ(Progress(), c.progress) << c.term;
    }

    // The item quest names the item in the player's language, and follows a change of it.
    Use({Quest(EQuestType::AscensionItem, "IronOre", 50)});
    EXPECT_EQ(Quests().titleText->term(), "QuestTitleAscensionItem");
    EXPECT_EQ(Quests().titleText->GetParam("questValue"), "Iron Ore");
    EXPECT_EQ(Quests().titleText->GetComponent<Text>()->text(), "Buy Iron Ore");
    // UpdateUI is not called after the switch: the title has to work out the item's name again by
    // itself when the language changes.
    ASSERT_TRUE(Localization::SetLanguage("Korean"));
    EXPECT_EQ(Quests().titleText->GetParam("questValue"), "철광석");
    EXPECT_EQ(Quests().titleText->GetComponent<Text>()->text(), "철광석 구매");
}

TEST_F(GuideQuests, AKindOutsideTheListReadsZeroOfOneAndNeverCompletes) {
    // The sword level and the sale flag would complete quests of the known kinds, so an unknown
    // kind that fell through to one of their rules would light up here.
    data.preservedHighestSwordLevel = 150;
    data.isSellTry = true;
    data.canShare = false;
    Use({Quest(static_cast<EQuestType>(7), "1", 10)});
    // One second spans at least one periodic check, so the verdict covers the timer as well as the
    // check made by Use.
    host.StepSeconds(1.0);
    EXPECT_EQ(Progress(), "(0/1)");
    EXPECT_FALSE(Lit());
    const std::int32_t gems = data.gem;
    const LogCapture log;
    // An unfinished quest leads to the tutorial branch. There is no tutorial for kind 7, so the
    // call pays nothing, keeps the index, leaves the target group empty and logs a single warning.
    Quests().AchieveQuest();
    EXPECT_EQ(data.gem, gems);
    EXPECT_EQ(data.questIndex, 0);
    EXPECT_EQ(TutorialManager::targetGroupId, "");
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no tutorial"), 1);
}

TEST_F(GuideQuests, ASecondManagerDestroysItself) {
    // The pointer is kept from before the second component exists, so the comparison shows that
    // the newcomer did not take over the instance. Its whole game object goes, not just the
    // component.
    QuestManager* first = QuestManager::instance;
    GameObject* second = GameObject::Create("SecondPanel");
    second->AddComponent<QuestManager>();
    host.Step(1);
    EXPECT_EQ(QuestManager::instance, first);
    EXPECT_EQ(host.runtime().Find("SecondPanel"), nullptr);
}

// --- The check ----------------------------------------------------------------------------

TEST_F(GuideQuests, AGoalReachedBeforeItsQuestCameUpCompletesAtOnce) {
    // Set before Use, so the goal is met when the quest appears. The level of 20 is past the goal
    // of 10, and the progress text shows it uncapped.
    data.preservedHighestSwordLevel = 20;
    Use({Quest(EQuestType::UpgradeWeapon, "10", 30)});
    // No wait for the next check: the quest shows completed as it becomes current.
    EXPECT_TRUE(Lit());
    EXPECT_TRUE(Quests().animator->IsInState(QuestManager::kCompletedState));
    EXPECT_TRUE(Sparkling());
    EXPECT_EQ(Progress(), "(20/10)");
}

TEST_F(GuideQuests, TheRecordIsTestedEveryHalfSecondOfRealTime) {
    Use({Quest(EQuestType::SellWeapon, "", 10)});
    // Paused game time does not stop the check.
    Time::set_timeScale(0.0f);
    host.StepSeconds(0.05);
    data.isSellTry = true;
    // At 60 frames a second this makes 27 frames since Use, or 29 if the timer has run since
    // SetUp, both short of the 30 that make half a second. The next 0.1 s adds 6 and passes that
    // mark in either case.
    host.StepSeconds(0.4);
    EXPECT_FALSE(Lit()) << "checked before half a second passed";
    host.StepSeconds(0.1);
    EXPECT_TRUE(Lit());
    EXPECT_EQ(Progress(), "(1/1)");
}

TEST_F(GuideQuests, TheCompletedAnimationStartsOncePerCompletion) {
    data.isSellTry = true;
    Use({Quest(EQuestType::SellWeapon, "", 10)});
    ASSERT_TRUE(Lit());
    // Four more checks while it stays completed: the animation runs on from its start.
    host.StepSeconds(2.0);
    // One more check, made by hand just before reading the clock. Had a check restarted the
    // animation, its time would be back near 0 instead of about 2 s; the 0.05 s of slack allows
    // for frame rounding.
    Quests().CheckQuest();
    EXPECT_TRUE(Quests().animator->IsInState(QuestManager::kCompletedState));
    EXPECT_GE(Quests().animator->time(), 1.95f);
    EXPECT_GT(SuccessAlpha(), 0.0f) << "lit by the animation";
}

TEST_F(GuideQuests, AFragmentQuestGoesBackToUnfinishedOnceAnAscensionSpendsTheFragments) {
    data.weaponFragment = 150;
    Use({Quest(EQuestType::EarnFragment, "100", 30)});
    // Long enough for the animation to have raised the success panel's alpha above zero, which
    // gives the later check for exactly zero something to prove.
    host.StepSeconds(0.7);
    ASSERT_TRUE(Lit());
    ASSERT_GT(SuccessAlpha(), 0.0f);

    // An ascension is imitated by swapping in the record that the rules produce, without going
    // through the scene. The panel is not told and has to find out at its next check.
    data = Rules::AscendedRecord(data);
    ASSERT_EQ(data.weaponFragment, 0);
    host.StepSeconds(0.55);
    EXPECT_FALSE(Lit());
    EXPECT_FALSE(Sparkling());
    // Switching the animator off only stops it from writing; the last alpha it wrote would stay.
    // The panel therefore has to clear the colour itself, or an unfinished quest would keep a
    // frozen glow.
    EXPECT_EQ(SuccessAlpha(), 0.0f);
    EXPECT_EQ(Progress(), "(0/100)");

    // Touched now, it pays nothing and shows how to earn fragments.
    host.Press(kPanel);
    EXPECT_EQ(data.gem, 0);
    EXPECT_EQ(data.questIndex, 0);
    EXPECT_EQ(TutorialManager::targetGroupId, "EarnFragment");

    // Earned again, it lights up again from the start.
    data.weaponFragment = 100;
    host.StepSeconds(0.55);
    EXPECT_TRUE(Lit());
    // The first run had already passed 0.7 s, so an animation that resumed instead of restarting
    // would read more than this.
    EXPECT_LT(Quests().animator->time(), 0.55f);
}

// --- Paying -------------------------------------------------------------------------------

TEST_F(GuideQuests, PayingAQuestFliesGemCoinsAddsGemsStepsSavesAndReports) {
    data.gem = 10;
    data.preservedHighestSwordLevel = 5;
    Use({Quest(EQuestType::UpgradeWeapon, "5", 25), Quest(EQuestType::UpgradeWeapon, "50", 40)});
    ASSERT_TRUE(Lit());
    std::vector<std::int32_t> reported;
    // The hook receives the index after the step: paying quest 0 reports 1, the same value that
    // ends up in the record and in the save.
    QuestManager::checkQuestAnalytics = [&](std::int32_t index) { reported.push_back(index); };
    Brannoc::Assist::SoundManager::instance->StopAll();
    // Both sound counts are taken before the press and compared afterwards, so only sounds caused
    // by this payment matter.
    const int clicks = Plays(Brannoc::Assist::PlayClickSound::kClickClip);
    const int pops = Plays(CoinBurst::kLandingSound);

    // The coins: each one seen in flight once, carrying the gem counter's picture.
    const Sprite* gemPicture = GemUIText::instance->iconImage->sprite().get();
    std::set<const GameObject*> flying;
    int gemCoins = 0;
    int otherCoins = 0;
    // Called once a frame. A coin counts only the first time its pointer enters the set, however
    // many frames it stays in flight, and empty pool slots are skipped. Coins are then sorted by
    // whether they carry the gem counter's sprite.
    const auto watch = [&] {
        for (const auto& ref : Brannoc::Assist::ResourceObjectPooler::instance->pooledObjects) {
            if (!ref || ref->name() != CoinBurst::kCoinTemplate || !flying.insert(ref.get()).second) continue;
            (ref->GetComponent<Image>()->sprite().get() == gemPicture ? gemCoins : otherCoins) += 1;
        }
    };
    host.Press(kPanel);
    // 10 gems plus the reward of 25. The record, the report and the save are all checked before
    // another frame is stepped, so the payment may not wait for the coins to land.
    EXPECT_EQ(data.gem, 35);
    EXPECT_EQ(data.questIndex, 1);
    EXPECT_EQ(reported, std::vector<std::int32_t>{1});
    const PlayerDataClass saved = GameChecks::Saved();
    EXPECT_EQ(saved.gem, 35);
    EXPECT_EQ(saved.questIndex, 1);
    // The next quest, not yet reached, puts the panel out.
    EXPECT_FALSE(Lit());
    EXPECT_EQ(Progress(), "(5/50)");
    EXPECT_EQ(Quests().rewardCountText->text(), "40");

    // Two seconds of frames. The pool is looked at before each step, so coins present right after
    // the press are counted too, as well as those that start later.
    for (int frame = 0; frame < 120; ++frame) {
        watch();
        host.Step(1);
    }
    EXPECT_EQ(gemCoins, GemUIText::instance->effectCount);
    // The line above ties the count to the counter's own setting; this one pins that setting, so a
    // change to it in the scene shows up here.
    EXPECT_EQ(gemCoins, 30);
    EXPECT_EQ(otherCoins, 0);
    EXPECT_GT(Plays(CoinBurst::kLandingSound), pops) << "the coins land with their pop";
    EXPECT_EQ(Plays(Brannoc::Assist::PlayClickSound::kClickClip), clicks) << "the panel makes no click of its own";
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(GuideQuests, GemsSaturateAtTheirLimit) {
    // Only 5 below the largest 32-bit value, so adding the reward of 100 directly would overflow,
    // which is undefined for signed integers. The sum has to stop at the limit, and the quest
    // still counts as paid.
    data.gem = std::numeric_limits<std::int32_t>::max() - 5;
    data.isSellTry = true;
    Use({Quest(EQuestType::SellWeapon, "", 100), Quest(EQuestType::SellWeapon, "", 100)});
    Quests().AchieveQuest();
    EXPECT_EQ(data.gem, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(data.questIndex, 1);
}

TEST_F(GuideQuests, ANextQuestAlreadyMetLightsUpWithItsOwnStart) {
    // Level 20 meets both goals, 5 and 10, so the panel goes from one completed quest straight to
    // another without being unlit in between.
    data.preservedHighestSwordLevel = 20;
    Use({Quest(EQuestType::UpgradeWeapon, "5", 20), Quest(EQuestType::UpgradeWeapon, "10", 30)});
    host.StepSeconds(1.0);
    ASSERT_GT(Quests().animator->time(), 0.9f);
    host.Press(kPanel);
    EXPECT_EQ(data.questIndex, 1);
    EXPECT_TRUE(Lit());
    // The first quest's animation had run for about a second. A time near 0 shows that the new
    // quest restarted it, although the panel was already lit; repeated checks of one and the same
    // quest must not do that.
    EXPECT_LT(Quests().animator->time(), 0.05f);
    EXPECT_EQ(Progress(), "(20/10)");
}

TEST_F(GuideQuests, TheLastQuestPaidHidesThePanelForGood) {
    // Both goals are met from the start, so two presses finish the chain and the gems add up to 20
    // + 30 = 50.
    data.isSellTry = true;
    data.preservedHighestSwordLevel = 10;
    Use({Quest(EQuestType::SellWeapon, "", 20), Quest(EQuestType::UpgradeWeapon, "10", 30)});
    host.Press(kPanel);
    host.Step(1);
    host.Press(kPanel);
    EXPECT_EQ(data.questIndex, 2);
    // The end of the chain is stored as an index one past the last row. Code that reads questList
    // at questIndex must test for this first, as the calls below do with the finished chain.
    EXPECT_EQ(static_cast<std::size_t>(data.questIndex), Quests().questList.size());
    EXPECT_EQ(data.gem, 50);
    EXPECT_FALSE(host.Find(kPanel)->activeSelf());
    EXPECT_EQ(GameChecks::Saved().questIndex, 2);

    // A finished chain ignores touches and checks.
    Quests().AchieveQuest();
    Quests().CheckQuest();
    Quests().UpdateUI();
    host.StepSeconds(1.0);
    EXPECT_EQ(data.questIndex, 2);
    EXPECT_EQ(data.gem, 50);
    EXPECT_FALSE(host.Find(kPanel)->activeSelf());
}

// --- Touching an unfinished quest ---------------------------------------------------------

TEST_F(GuideQuests, ATouchOnAnUnfinishedQuestPlaysTheTutorialOfItsKind) {
    struct Case {
        QuestDataContainer quest;
        bool clipReady;
        const char* tutorial;
    };
    const Case cases[] = {
        {Quest(EQuestType::UpgradeWeapon, "5", 1), false, "UpgradeWeapon"},
        {Quest(EQuestType::UpgradeHammer, "10", 1), false, "UpgradeHammer"},
        {Quest(EQuestType::EarnFragment, "100", 1), false, "EarnFragment"},
        {Quest(EQuestType::Ascension, "1", 1), false, "Ascension"},
        {Quest(EQuestType::AscensionItem, "IronOre", 1), false, "AscensionItem"},
        {Quest(EQuestType::SellWeapon, "", 1), false, "SellWeapon"},
        // Nothing recorded yet to share: forging comes first.
        {Quest(EQuestType::ShareClip, "", 1), false, "UpgradeWeapon"},
        {Quest(EQuestType::ShareClip, "", 1), true, "ShareClip"},
    };
    for (const Case& c : cases) {
        // Ends the tutorial left by the previous case, so that the group found after the press was
        // started by this press.
        TutorialManager::instance->PlayTutorial("");
        // The flag is captured by value because the static hook outlives this pass of the loop.
        QuestManager::isClipReadyToShare = [ready = c.clipReady] { return ready; };
        Use({c.quest});
        host.Press(kPanel);
        EXPECT_EQ(TutorialManager::targetGroupId, c.tutorial) << c.tutorial;
        EXPECT_EQ(data.gem, 0) << c.tutorial;
        EXPECT_EQ(data.questIndex, 0) << c.tutorial;
        host.Step(2);
    }
}

TEST_F(GuideQuests, AShareClipQuestTouchedBeforeAnyClipIsRecordedStartsUpgradeWeapon) {
    Use({Quest(EQuestType::ShareClip, "", 50)});
    // The scene's clip sharing answers; no attempt has been recorded yet.
    ASSERT_TRUE(QuestManager::isClipReadyToShare);
    // The reset before the scene was built had emptied this hook, so having one now means the
    // scene installed it. It must answer false here, or the press would start the ShareClip
    // tutorial instead.
    ASSERT_FALSE(QuestManager::isClipReadyToShare());
    host.Press(kPanel);
    EXPECT_EQ(TutorialManager::targetGroupId, "UpgradeWeapon");
    host.Step(2);
    // The hammer button shows how to forge.
    ASSERT_TRUE(TutorialManager::instance->bestOrderEndpoint);
    EXPECT_EQ(TutorialManager::instance->bestOrderEndpoint->parentObject->gameObject()->name(), "UpgradeButton");
}

// --- The panel's tutorial target ----------------------------------------------------------

// A click on the panel while it is lifted above the overlay, where its path differs.
void PressLifted(QuestManager& quests) { quests.GetComponent<Button>()->onClick.Invoke(); }

CursorEndpoint* PanelTarget(GameHost& host) {
    return host.Find(std::string(kPanel) + "/TutorialCursor")->GetComponent<CursorEndpoint>();
}

TEST_F(GuideQuests, ThePanelPointsForTheGuideQuestTutorialWhileTheHammerButtonIsHidden) {
    CursorEndpoint* panelTarget = PanelTarget(host);
    ASSERT_NE(panelTarget, nullptr);
    // The manager's group is searched for the panel's target, since several targets can belong to
    // one group and only one of them is pointed at.
    const auto& group = TutorialManager::instance->cursorGroups.at("GuideQuest");
    bool joined = false;
    for (const auto& target : group) joined = joined || target.get() == panelTarget;
    EXPECT_TRUE(joined);

    // Unfinished: the press starts the tutorial of the quest's kind, and the target's own
    // end of the tutorial, switched off by that start, does not cancel it.
    Use({Quest(EQuestType::SellWeapon, "", 20)});
    // The group also has a target on the hammer button, which wins while it is visible, as the new
    // player test shows. Hiding the button leaves the panel's target as the best one.
    host.Find("Canvas/ForgeScreen/UpgradeButton")->SetActive(false);
    TutorialManager::instance->PlayTutorial("GuideQuest");
    host.Step(2);
    ASSERT_EQ(TutorialManager::instance->bestOrderEndpoint.get(), panelTarget);
    // The target adds its own action to the panel's button, so one click runs both the quest's
    // handler and the target's end of the tutorial. Without this check the press below would not
    // exercise how the two interact.
    ASSERT_TRUE(panelTarget->pressActionHooked());
    PressLifted(Quests());
    host.Step(2);
    EXPECT_EQ(TutorialManager::targetGroupId, "SellWeapon");
    EXPECT_FALSE(panelTarget->pressActionHooked());

    // Completed: the press pays and ends the tutorial.
    data.isSellTry = true;
    // Two rows, so that paying the first leaves a current quest and the panel stays; with a single
    // row the payment would end the chain and hide the panel.
    Use({Quest(EQuestType::SellWeapon, "", 20), Quest(EQuestType::SellWeapon, "", 20)});
    TutorialManager::instance->PlayTutorial("GuideQuest");
    host.Step(2);
    PressLifted(Quests());
    host.Step(2);
    EXPECT_EQ(data.questIndex, 1);
    EXPECT_EQ(TutorialManager::targetGroupId, "");
}

class NewPlayerGuideQuests : public GuideQuests {
protected:
    // With the first quest still open, the scene starts the GuideQuest tutorial by itself, and the
    // test only has to watch it.
    NewPlayerGuideQuests() : GuideQuests(0) {}
};

TEST_F(NewPlayerGuideQuests, TheFirstTutorialStillPointsAtTheHammerWithTheFirstQuestShown) {
    host.Step(2);
    EXPECT_EQ(TutorialManager::targetGroupId, "GuideQuest");
    ASSERT_TRUE(TutorialManager::instance->bestOrderEndpoint);
    EXPECT_EQ(TutorialManager::instance->bestOrderEndpoint->parentObject->gameObject()->name(), "UpgradeButton");
    // The panel's target is in the same group but was not chosen, so it must not have hooked the
    // button; otherwise a press on the panel would end a tutorial that points elsewhere.
    EXPECT_FALSE(PanelTarget(host)->pressActionHooked());
    EXPECT_TRUE(host.Find(kPanel)->activeInHierarchy());
    EXPECT_EQ(Quests().titleText->term(), "QuestTitleUpgradeWeapon");
}

// --- The picture --------------------------------------------------------------------------

// A UI object's box in canvas units (y up from the lower left), from its pivot's place.
struct CanvasBox {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at
    // x = 100 and one starting at 100 are neighbours.
    bool Overlaps(const CanvasBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

CanvasBox BoxOf(GameObject* go) {
    // The rect is relative to the pivot, so its corner is added to the pivot's position. A pivot
    // at x = 540 with a rect from -200 and 400 wide gives 340 to 740. Scale and rotation are not
    // taken into account.
    const Vector3 pivot = go->transform()->position();
    const Rect r = go->rectTransform()->rect();
    return {pivot.x + r.x, pivot.y + r.y, pivot.x + r.x + r.width, pivot.y + r.y + r.height};
}

TEST_F(GuideQuests, ThePanelCoversNoOtherControlOfTheForgingScreen) {
    const CanvasBox panel = BoxOf(host.Find(kPanel));
    // Guards against a collapsed panel, which could clear the overlap checks simply by having
    // hardly any area.
    EXPECT_GT(panel.x1 - panel.x0, 400.0f);
    Transform* screen = host.Find("Canvas/ForgeScreen")->transform();
    int others = 0;
    // Only direct children are visited, each with its own box and not those of its descendants.
    // The sale price under the sell button and the top bar outside this screen are therefore
    // checked by path below.
    for (int i = 0; i < screen->childCount(); ++i) {
        GameObject* other = screen->GetChild(i)->gameObject();
        if (other == host.Find(kPanel) || other->rectTransform() == nullptr) continue;
        ++others;
        EXPECT_FALSE(panel.Overlaps(BoxOf(other))) << other->name();
    }
    // Makes sure the loop compared real controls; with no children it would pass without testing
    // anything.
    EXPECT_GE(others, 6);
    EXPECT_FALSE(panel.Overlaps(BoxOf(host.Find("Canvas/ForgeScreen/SellButton/SalePrice"))));
    EXPECT_FALSE(panel.Overlaps(BoxOf(host.Find("Canvas/TopBar"))));
}

// Drawn headless at half size: the lit panel turns gold, and nothing of it (glow, sparks)
// reaches outside its box.
TEST_F(GuideQuests, PictureOfACompletedQuestShowsTheLitPanelAndNothingBeyondIt) {
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    auto video = Video::Create({.headless = true, .width = kWidth, .height = kHeight});
    ASSERT_TRUE(video);
    const auto draw = [&] {
        DrawList list;
        SceneRenderer().Build(list);
        video->Draw(list, Color::Black());
        std::vector<Color> pixels = video->ReadFrame();
        // Pads a short or empty frame to full size, so that the pixel loops never index past the
        // end and a failed read shows up as a failed comparison.
        pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        return pixels;
    };
    const CanvasBox box = BoxOf(host.Find(kPanel));
    const int x0 = static_cast<int>(box.x0 / 2);
    const int x1 = static_cast<int>(box.x1 / 2);
    // Canvas y runs up from the bottom and pixel rows run down, so the box's top edge gives the
    // first row. The picture is half the canvas size: a top edge at 1000 becomes row (1920 - 1000)
    // / 2 = 460.
    const int y0 = static_cast<int>((1920.0f - box.y1) / 2);
    const int y1 = static_cast<int>((1920.0f - box.y0) / 2);
    // Two pixels of margin absorb the rounding to whole pixels and the soft edge of the panel,
    // which are not counted as reaching outside.
    const auto inside = [&](int x, int y) { return x >= x0 - 2 && x < x1 + 2 && y >= y0 - 2 && y < y1 + 2; };
    const auto mean = [&](const std::vector<Color>& pixels) {
        Color sum{0.0f, 0.0f, 0.0f, 0.0f};
        for (int y = y0 + 6; y < y1 - 6; ++y) {
            for (int x = x0 + 6; x < x1 - 6; ++x) {
                const Color c = pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1.0f};
            }
        }
        // The loops leave out 6 pixels on each side, hence 12 less in width and in height. The two
        // insets must change together or the mean will be wrong.
        const auto n = static_cast<float>((x1 - x0 - 12) * (y1 - y0 - 12));
        return Color{sum.r / n, sum.g / n, sum.b / n, 1.0f};
    };

    Use({Quest(EQuestType::SellWeapon, "", 20)});
    const Color unlit = mean(draw());
    data.isSellTry = true;
    // Checked by hand rather than by the timer, so the animation starts now and the 36 frames that
    // follow land on the peak.
    Quests().CheckQuest();
    host.Step(36);  // the glow's peak, 0.6 s in
    const std::vector<Color> lit = draw();
    const Color gold = mean(lit);
    EXPECT_GT(gold.r, unlit.r + 0.2f) << "the completed quest is not lit";
    EXPECT_GT(gold.g, unlit.g + 0.12f);
    EXPECT_GT(gold.r, gold.b + 0.3f) << "lit, but not gold";

    // No frame is stepped between the two drawings, so the rest of the scene stands still and any
    // difference between them comes from the panel.
    host.Find(kPanel)->SetActive(false);
    const std::vector<Color> without = draw();
    host.Find(kPanel)->SetActive(true);
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (inside(x, y)) continue;
            const Color p = lit[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
            const Color q = without[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.05f) ++outside;
        }
    }
    EXPECT_EQ(outside, 0);
    if (const char* keep = std::getenv("FERROWIN_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0') {
        // The last picture drawn had the panel hidden, so the scene is drawn again before it is
        // saved.
        draw();
        EXPECT_TRUE(video->SaveScreenshot(std::filesystem::path(keep) / "guide_quest_completed.png"));
    }
}

// --- A negative questIndex from an edited save --------------------------------------------

TEST(GuideQuestsLoad, ANegativeQuestIndexFromAnEditedSaveStartsTheChainAtItsFirstQuest) {
    TempFolder folder{"ferrowin-quests"};
    PlayerDataClass edited;
    edited.questIndex = -3;
    edited.gem = 7;
    edited.lastAttendance = 99991231;  // no daily grant to blur the record
    // Written with the flag and password that SaveManager itself uses, so that the file loads like
    // a genuine save. It has to exist before the host builds the scene.
    ASSERT_TRUE(SaveFile::Write((folder.path() / "save").string(), edited,
                                {SaveManager::EncodeFlag(), SaveSettings::Password()})
                    .ok);
    const Fresh fresh(0);
    // Drops the record and the manager held in memory, so that the 7 gems seen later can only have
    // come from the file.
    SaveManager::data = PlayerDataClass{};
    SaveManager::instance = nullptr;
    const std::filesystem::path& dir = folder.path();
    // The data path is set before the scene is built, because the save is loaded from there as the
    // scene starts. The folder is declared earlier than the host and so outlives it.
    GameHost host([dir] {
        Application::SetPersistentDataPath(dir);
        GameScene::Build();
    });
    host.Step(2);
    // Without this, an index of 0 would prove nothing, since a new record that never saw the file
    // could show it too.
    EXPECT_EQ(SaveManager::data.gem, 7) << "the edited save was loaded";
    EXPECT_EQ(SaveManager::data.questIndex, 0);
    ASSERT_NE(QuestManager::instance, nullptr);
    EXPECT_TRUE(host.Find(kPanel)->activeInHierarchy());
    EXPECT_EQ(QuestManager::instance->titleText->term(), "QuestTitleUpgradeWeapon");
    EXPECT_EQ(QuestManager::instance->progressText->text(), "(0/5)");
}

TEST_F(GuideQuests, ANegativeQuestIndexSetInPlayIsPutBackToTheFirstQuest) {
    const LogCapture log;
    Use({Quest(EQuestType::UpgradeWeapon, "5", 20)}, -4);
    // The record itself is corrected, not just the row shown, so a later save will not carry the
    // negative index on.
    EXPECT_EQ(data.questIndex, 0);
    EXPECT_TRUE(host.Find(kPanel)->activeSelf());
    EXPECT_EQ(Progress(), "(0/5)");
    EXPECT_EQ(log.Count(LogLevel::Warning, "questIndex -4 is negative"), 1);
}

}  // namespace
