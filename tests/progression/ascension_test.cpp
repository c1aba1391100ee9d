// Ascension in the real game scene: the tab and its gate, the confirmation, the sequence
// with its sounds, veil, coins and hammer flight, the reset and its save, the tutorials
// around it, and auto upgrade held while it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "effects/coin_burst.h"
#include "effects/gold_ui_text.h"
#include "effects/weapon_piece_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "progression/ascension/ascension_direction_panel.h"
#include "rules/ascension_rules.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;

namespace {

constexpr const char* kTabButton = "Canvas/TabBar/AscensionTabButton";
constexpr const char* kPanel = "Canvas/UnderTabs/AscensionTab/Panel";
constexpr const char* kShade = "Canvas/UnderTabs/AscensionTab/Shade";
constexpr const char* kView = "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/AscensionView";
constexpr const char* kAscendButton =
    "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/AscensionView/AscensionButton";
constexpr const char* kDirection = "Canvas/AscensionDirection_Panel";
constexpr const char* kCover = "Canvas/AscensionDirection_Panel/Cover";
constexpr const char* kYes = "PopupCanvas/Popups/TwoWay_Popup/YesButton";
constexpr const char* kAlert = "PopupCanvas/Popups/Alert_Popup";

constexpr const char* kPop = "Sounds/SFX/pop";
constexpr const char* kStartSound = "Sounds/SFX/Ascension";
constexpr const char* kHammerSound = "Sounds/SFX/AscensionHammer";
constexpr const char* kEndSound = "Sounds/SFX/AscensionEnd";

// About a frame and a half: what a time read off whole frames may be off by.
constexpr double kFrameSlack = 1.5 / 60.0;

class AscensionScene : public ::testing::Test {
protected:
    // The live record, the tutorial in progress, the open tab and the auto switch outlive a
    // scene: every test starts anew, past the first quest so that no tutorial runs.
    FreshGameState fresh{QuietGameAfterTheFirstQuest()};
    GameHost host{GameScene::Build, 20261223};
    PlayerDataClass& data = SaveManager::data;

    void SetUp() override { host.Step(2); }
    void TearDown() override {
        for (int id : hooks_) host.runtime().RemoveHook(id);
    }

    void OnEachFrame(std::function<void()> fn) {
        hooks_.push_back(host.runtime().AddHook(FramePhase::Draw, std::move(fn)));
    }

    static int Plays(const std::string& clip) { return GameChecks::Plays(clip); }
    AscensionDirection_Panel& Direction() { return *host.Find(kDirection)->GetComponent<AscensionDirection_Panel>(); }
    GameObject* Cover() { return host.Find(kCover); }
    Color CoverColor() { return Cover()->GetComponent<Image>()->color(); }
    Button* AscendButton() { return host.Find(kAscendButton)->GetComponent<Button>(); }
    std::string TextOf(const std::string& path) { return host.Find(path)->GetComponent<Text>()->text(); }
    // A tap at the control's point on the screen, as a finger gives it: what lies on top
    // there (the tutorial's overlay, a shade) takes it.
    static void Tap(const Transform* control) {
        EventSystem events;
        const Vector2 point = control->position().xy();
        events.PointerDown(point);
        events.PointerUp(point);
    }

    static PlayerDataClass Saved() { return GameChecks::Saved(); }

    // Opens the tab from the bar and waits for it to settle.
    void OpenTab() {
        host.Press(kTabButton);
        host.StepSeconds(0.4);
    }
    // Steps until the sequence has ended (at most five seconds).
    void StepUntilDone() {
        for (int i = 0; i < 300 && Direction().IsPlaying(); ++i) host.Step();
        ASSERT_FALSE(Direction().IsPlaying());
    }

private:
    std::vector<int> hooks_;
};

// --- The whole way: tab, confirmation, sequence, reset ---------------------------------

TEST_F(AscensionScene, FromTheTabButtonThroughTheConfirmationTheRunStartsAgainAndIsSavedAtOnce) {
    data.money = 123456.0;
    data.gem = 40;
    data.altagra = 7;
    data.weaponFragment = 150;  // more than the 100 needed: all of it is paid
    data.swordLevel = 20;
    data.highestSwordLevel = 22;
    data.preservedHighestSwordLevel = 30;
    data.hammerLevel = 35;
    data.preservedHighestHammerLevel = 35;
    data.hammerCostumeIndex = 2;
    data.playerCostumeIndex = 2;
    data.costumeUnlocked.at(2) = true;  // one more heart
    data.swordMaxDurability = 2;
    data.swordDurability = 1;  // a heart lost
    data.hammerTransLevel = 4;
    data.altagraShopItemBought.Add("CopperIngot");
    data.muteBGM = true;

    OpenTab();
    ASSERT_TRUE(host.Find(kPanel)->activeSelf());
    EXPECT_EQ(TextOf(std::string(kView) + "/AltagraPayout/GetAltagraCountText"), "150");
    EXPECT_EQ(host.Find(std::string(kView) + "/AscensionCountText")->GetComponent<LocalizedText>()->GetParam("value"),
              "0");
    EXPECT_EQ(
        host.Find(std::string(kView) + "/RequiredFragmentCountText")->GetComponent<LocalizedText>()->GetParam("value"),
        "100");
    EXPECT_EQ(host.Find(std::string(kView) + "/HammerImage")->GetComponent<Image>()->sprite(),
              Resources::Load<Sprite>("Sprites/Hammer/3"));
    ASSERT_TRUE(AscendButton()->interactable());

    host.Press(kAscendButton);
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    EXPECT_FALSE(Cover()->activeSelf());  // nothing happens before the yes
    const PlayerDataClass before = data;
    host.Press(kYes);
    EXPECT_TRUE(Cover()->activeSelf());
    EXPECT_FALSE(host.Find(kShade)->activeSelf());  // the tab slides away
    EXPECT_FALSE(UnderTab::openedTab);

    // The frame the record changes, the file on disk has changed with it.
    std::optional<PlayerDataClass> savedAtReset;
    for (int i = 0; i < 300 && !savedAtReset; ++i) {
        host.Step();
        if (data.ascensionCount == 1) savedAtReset = Saved();
    }
    ASSERT_TRUE(savedAtReset);
    EXPECT_EQ(*savedAtReset, data);

    EXPECT_EQ(data.money, 100.0);
    EXPECT_EQ(data.altagra, 157);
    EXPECT_EQ(data.weaponFragment, 0);
    EXPECT_EQ(data.swordLevel, 0);
    EXPECT_EQ(data.highestSwordLevel, 0);
    EXPECT_EQ(data.hammerLevel, 0);
    EXPECT_EQ(data.hammerCostumeIndex, -1);
    EXPECT_EQ(data.ascensionCount, 1);
    EXPECT_EQ(data.swordMaxDurability, 2);
    EXPECT_EQ(data.swordDurability, 2);
    // What survives.
    EXPECT_EQ(data.gem, 40);
    EXPECT_EQ(data.preservedHighestSwordLevel, 30);
    EXPECT_EQ(data.preservedHighestHammerLevel, 35);
    EXPECT_EQ(data.playerCostumeIndex, 2);
    EXPECT_TRUE(data.costumeUnlocked.at(2));
    EXPECT_EQ(data.hammerTransLevel, 4);
    EXPECT_TRUE(data.GetAscensionItemEnabled("CopperIngot"));
    EXPECT_TRUE(data.muteBGM);
    EXPECT_EQ(data.questIndex, 1);
    EXPECT_EQ(data, Rules::AscendedRecord(before));

    // The screens follow: a full row of hearts, the first hammer in the blacksmith's hand.
    EXPECT_EQ(host.Find("World/Weapon/DurabilityHearts")->transform()->childCount(), 2);
    EXPECT_EQ(CharacterManager::instance->hammerSprite->sprite(), Resources::Load<Sprite>("Sprites/Hammer/0"));
    StepUntilDone();
    EXPECT_FALSE(Cover()->activeSelf());
    EXPECT_TRUE(CharacterManager::instance->hammerSprite->gameObject()->activeSelf());
}

TEST_F(AscensionScene, DecliningTheConfirmationChangesNothing) {
    data.weaponFragment = 100;
    OpenTab();
    const PlayerDataClass before = data;
    host.Press(kAscendButton);
    host.Press("PopupCanvas/Popups/TwoWay_Popup/NoButton");
    host.StepSeconds(3.0);
    EXPECT_FALSE(Cover()->activeSelf());
    EXPECT_TRUE(host.Find(kPanel)->activeSelf());
    EXPECT_EQ(data, before);
}

// --- The first-ascension gate ----------------------------------------------------------

TEST_F(AscensionScene, BeforeTheFirstAscensionTheTabOpensOnlyWithTheFragmentsNeeded) {
    struct Case {
        const char* name;
        std::int32_t ascensionCount;
        std::int32_t fragments;
        bool opens;
        bool pressable;  // the ascension button, when the tab opens
    };
    const Case cases[] = {
        {"first, 99 of 100", 0, 99, false, false},
        {"first, 100 of 100", 0, 100, true, true},
        {"second, 99 of 200", 1, 99, true, false},
        {"second, 200 of 200", 1, 200, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.ascensionCount = c.ascensionCount;
        data.weaponFragment = c.fragments;
        SoundManager::instance->StopAll();  // so that the rewinding pop starts a source of its own
        const int pops = Plays(kPop);
        host.Press(kTabButton);
        EXPECT_EQ(Plays(kPop), pops + 1);  // also when refused
        host.StepSeconds(0.4);
        EXPECT_EQ(host.Find(kPanel)->activeSelf(), c.opens);
        EXPECT_EQ(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup), !c.opens);
        if (c.opens) {
            EXPECT_EQ(AscendButton()->interactable(), c.pressable);
            host.Press(kShade);
        } else {
            GameObject* alert = host.Find(kAlert);
            const Vector2 size = alert->rectTransform()->sizeDelta();
            EXPECT_EQ(size.x, 850.0f);
            EXPECT_EQ(size.y, 800.0f);
            std::vector<LocalizedText*> texts;
            alert->GetComponentsInChildren(texts);
            std::set<std::string> terms;
            for (const LocalizedText* text : texts) terms.insert(text->term());
            EXPECT_TRUE(terms.count("AscensionTabLockedAlertTitle"));
            EXPECT_TRUE(terms.count("AscensionTabLockedAlertContext"));
            PopupManager::instance->HidePopupAll();
        }
        host.StepSeconds(0.4);
    }
}

// --- The sequence's timeline -----------------------------------------------------------

struct TimelineCase {
    const char* name;
    std::int32_t fragments;
    int fragmentCoins;  // also the altagra icons: GoodsMoveEffect caps them at 30
};

class AscensionTimeline : public AscensionScene, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(AscensionTimeline, SoundsVeilCoinsAndTheHammerKeepTheirTimes) {
    const TimelineCase& c = GetParam();
    data.weaponFragment = c.fragments;
    data.money = 5000.0;

    const auto moneyPicture = GoldUIText::instance->iconImage->sprite();
    const auto fragmentPicture = WeaponPieceUIText::instance->iconImage->sprite();
    const auto altagraPicture = Resources::Load<Sprite>("Sprites/UI/IconAltagra");
    ASSERT_NE(moneyPicture, fragmentPicture);

    struct Frame {
        double t;
        bool cover;
        Color color;
        bool hammerShown;
        bool copy;
        float copySpin;
        float copyScale;
        bool held;
    };
    std::vector<Frame> frames;
    std::map<std::string, std::vector<double>> soundTimes;
    std::map<const Sprite*, int> launches;
    std::set<const GameObject*> flyingBefore;
    std::map<std::string, int> playsBefore;
    for (const char* clip : {kStartSound, kHammerSound, kEndSound}) playsBefore[clip] = Plays(clip);
    int frameIndex = 0;
    GameObject* hammer = CharacterManager::instance->hammerSprite->gameObject();
    const std::string copyName = AscensionDirection_Panel::kHammerTemplate;
    Transform* world = host.Find("World")->transform();

    auto record = [&] {
        const double t = frameIndex / 60.0;
        ++frameIndex;
        for (auto& [clip, before] : playsBefore) {
            const int now = Plays(clip);
            if (now > before) {
                soundTimes[clip].insert(soundTimes[clip].end(), static_cast<std::size_t>(now - before), t);
            }
            before = now;
        }
        std::set<const GameObject*> flying;
        for (const auto& ref : Brannoc::Assist::ResourceObjectPooler::instance->pooledObjects) {
            if (!ref || ref->name() != CoinBurst::kCoinTemplate) continue;
            flying.insert(ref.get());
            if (!flyingBefore.count(ref.get())) ++launches[ref->GetComponent<Image>()->sprite().get()];
        }
        flyingBefore = std::move(flying);
        // Named after its template, whose path holds slashes: looked up by name, not by path.
        Transform* copy = nullptr;
        for (int i = 0; i < world->childCount(); ++i) {
            if (world->GetChild(i)->gameObject()->name() == copyName) copy = world->GetChild(i);
        }
        frames.push_back({t, Cover()->activeSelf(), CoverColor(), hammer->activeSelf(), copy != nullptr,
                          copy != nullptr ? copy->gameObject()->GetComponent<Rigidbody2D>()->angularVelocity : 0.0f,
                          copy != nullptr ? copy->localScale().x : 0.0f, UpgradeButton::autoUpgradeOnHold});
    };
    Direction().StartDirection();
    record();  // t = 0: the moment of the start
    OnEachFrame(record);
    StepUntilDone();
    host.StepSeconds(2.0);  // the altagra lands

    // Sounds, each once, at 0, 1.25 and 2.25 s.
    ASSERT_EQ(soundTimes[kStartSound].size(), 1u);
    ASSERT_EQ(soundTimes[kHammerSound].size(), 1u);
    ASSERT_EQ(soundTimes[kEndSound].size(), 1u);
    EXPECT_EQ(soundTimes[kStartSound][0], 0.0);
    EXPECT_NEAR(soundTimes[kHammerSound][0], 1.25, kFrameSlack);
    EXPECT_NEAR(soundTimes[kEndSound][0], 2.25, kFrameSlack);

    // The coins: all the money's, the fragments' up to 30, and as many altagra icons.
    EXPECT_EQ(launches[moneyPicture.get()], 30);
    EXPECT_EQ(launches[fragmentPicture.get()], c.fragmentCoins);
    EXPECT_EQ(launches[altagraPicture.get()], c.fragmentCoins);

    // The veil: white throughout, rising in-quad toward 0.35, then opaque for two frames,
    // then clear with the cover gone.
    const Frame* lastVeil = nullptr;
    std::vector<const Frame*> opaque;
    const Frame* off = nullptr;
    for (const Frame& f : frames) {
        if (f.cover) {
            EXPECT_EQ(f.color.r, 1.0f);
            EXPECT_EQ(f.color.g, 1.0f);
            EXPECT_EQ(f.color.b, 1.0f);
            if (f.color.a == 1.0f) {
                opaque.push_back(&f);
            } else {
                EXPECT_TRUE(opaque.empty()) << "the veil came back at " << f.t;
                EXPECT_LE(f.color.a, 0.35f + 1e-6f) << f.t;
                lastVeil = &f;
            }
            EXPECT_TRUE(f.held) << f.t;
        } else if (off == nullptr && f.t > 0.0) {
            off = &f;
        }
        // Half way through the 2 s fade, in-quad stands at a quarter of the way.
        if (std::abs(f.t - 1.25) < 1e-9) {
            EXPECT_NEAR(f.color.a, 0.35f * 0.25f, 0.01f);
        }
    }
    ASSERT_NE(lastVeil, nullptr);
    EXPECT_NEAR(lastVeil->color.a, 0.35f, 0.01f);
    EXPECT_NEAR(lastVeil->t, 2.25 - 1.0 / 60.0, kFrameSlack);
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_NEAR(opaque[0]->t, 2.25, kFrameSlack);
    ASSERT_NE(off, nullptr);
    EXPECT_NEAR(off->t, opaque[1]->t + 1.0 / 60.0, 1e-9);
    EXPECT_EQ(off->color.a, 0.0f);
    EXPECT_FALSE(off->held);
    EXPECT_TRUE(off->hammerShown);

    // The hammer: hidden from 1.25 s while its copy shrinks and flies, spinning on the
    // second leg, gone by the white.
    bool spun = false;
    for (const Frame& f : frames) {
        if (f.t < 1.25 - kFrameSlack) {
            EXPECT_TRUE(f.hammerShown) << f.t;
            EXPECT_FALSE(f.copy) << f.t;
        } else if (f.t > 1.25 + kFrameSlack && f.t < 2.25 - kFrameSlack) {
            EXPECT_FALSE(f.hammerShown) << f.t;
            EXPECT_TRUE(f.copy) << f.t;
            if (f.t < 1.75 - kFrameSlack) {
                EXPECT_EQ(f.copySpin, 0.0f) << f.t;
            }
            if (f.t > 1.75 + kFrameSlack) {
                EXPECT_EQ(f.copySpin, AscensionDirection_Panel::kFlightSpin) << f.t;
                spun = true;
            }
        } else if (f.t > 2.25 + kFrameSlack) {
            EXPECT_FALSE(f.copy) << f.t;
        }
    }
    EXPECT_TRUE(spun);
    EXPECT_EQ(data.altagra, c.fragments);
}

INSTANTIATE_TEST_SUITE_P(Fragments, AscensionTimeline,
                         ::testing::Values(TimelineCase{"Twelve", 12, 12}, TimelineCase{"AHundred", 100, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AscensionScene, WithoutTheHammerTemplateTheSequenceStillPaysOut) {
    Resources::RegisterTemplate(AscensionDirection_Panel::kHammerTemplate,
                                [](Transform*) -> GameObject* { return nullptr; });
    data.weaponFragment = 100;
    const int ends = Plays(kEndSound);
    Direction().StartDirection();
    StepUntilDone();
    EXPECT_EQ(data.ascensionCount, 1);
    EXPECT_EQ(data.altagra, 100);
    EXPECT_EQ(Plays(kEndSound), ends);  // the end of a flight that did not happen
    EXPECT_FALSE(Cover()->activeSelf());
    EXPECT_TRUE(CharacterManager::instance->hammerSprite->gameObject()->activeSelf());
}

// --- Around the sequence ---------------------------------------------------------------

TEST_F(AscensionScene, AutoUpgradeWaitsWhileTheSequenceCoversTheScreen) {
    data.weaponFragment = 100;
    GameObject* hammerButton = host.Find("Canvas/ForgeScreen/UpgradeButton");
    AutoUpgradeButton::useAutoUpgrade = true;
    Direction().StartDirection();
    bool pressedDuring = false;
    for (int i = 0; i < 300 && Direction().IsPlaying(); ++i) {
        host.Step();
        // An auto press hides the hammer button until its attempt ends.
        if (Cover()->activeSelf() && !hammerButton->activeSelf()) pressedDuring = true;
    }
    EXPECT_FALSE(pressedDuring);
    EXPECT_EQ(data.ascensionCount, 1);
    EXPECT_FALSE(UpgradeButton::autoUpgradeOnHold);
    // Once the cover is gone auto mode goes on, at the first fixed step.
    host.Step(3);
    EXPECT_FALSE(hammerButton->activeSelf());
}

TEST_F(AscensionScene, TheAltagraShopTutorialFollowsFromFiftyAltagraWithoutIronOre) {
    struct Case {
        const char* name;
        std::int32_t altagraAfter;
        bool ownsIronOre;
        bool plays;
    };
    const Case cases[] = {
        {"49", 49, false, false},
        {"50", 50, false, true},
        {"50 with the ore", 50, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialManager::instance->StopTutorial();
        data.ascensionCount = 1;
        data.altagra = c.altagraAfter - 40;
        data.weaponFragment = 40;
        if (c.ownsIronOre) data.altagraShopItemBought.Add("IronOre");
        Direction().StartDirection();
        StepUntilDone();
        EXPECT_EQ(data.altagra, c.altagraAfter);
        EXPECT_EQ(TutorialManager::targetGroupId == "altagraShopTutorial", c.plays);
    }
}

// The tutorial a player with the first fragments meets: the bar's button, then the
// view's ascension button, which ends it and asks for confirmation.
TEST_F(AscensionScene, TheAscensionTutorialLeadsFromTheBarToTheViewsButton) {
    // Taken now: a target switched on, even out of sight, lifts its control under the overlay.
    Transform* tabButton = host.Find(kTabButton)->transform();
    Transform* ascendButton = AscendButton()->transform();
    for (const char* group : {"ascensionTutorial", "Ascension"}) {
        SCOPED_TRACE(group);
        data.weaponFragment = 100;
        TutorialManager::instance->PlayTutorial(group);
        host.Step(2);
        ASSERT_TRUE(TutorialManager::instance->bestOrderEndpoint);
        EXPECT_EQ(TutorialManager::instance->bestOrderEndpoint->parentObject.get(), tabButton);

        Tap(tabButton);
        host.Step(2);
        ASSERT_TRUE(host.Find(kPanel)->activeSelf());
        ASSERT_TRUE(TutorialManager::instance->bestOrderEndpoint);
        EXPECT_EQ(TutorialManager::instance->bestOrderEndpoint->parentObject.get(), ascendButton);

        host.StepSeconds(0.4);
        Tap(ascendButton);
        EXPECT_TRUE(TutorialManager::targetGroupId.empty());
        EXPECT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
        PopupManager::instance->HidePopupAll();
        host.Press(kShade);
        host.StepSeconds(0.4);
    }
}

// The tutorial after the first payout, and the quest of the first item: the bar's button,
// the items category, "IronOre" and its dialog's buy button, which buys it and ends it.
TEST_F(AscensionScene, TheAltagraShopTutorialLeadsFromTheBarToTheFirstItemsBuyButton) {
    constexpr const char* kGroup = "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/";
    Transform* steps[] = {
        host.Find(kTabButton)->transform(),
        host.Find(std::string(kGroup) + "Categories/ItemsCategoryButton")->transform(),
        host.Find(std::string(kGroup) + "ItemsView/Scroll/Viewport/Content/Items/IronOre")->transform(),
        host.Find("PopupCanvas/Popups/AscensionItemDetail_Popup/BuyButton")->transform(),
    };
    for (const char* group : {"altagraShopTutorial", "AscensionItem"}) {
        SCOPED_TRACE(group);
        data.ascensionCount = 1;
        data.altagra = 60;
        data.altagraShopItemBought = {};
        TutorialManager::instance->PlayTutorial(group);
        for (Transform* step : steps) {
            SCOPED_TRACE(step->gameObject()->name());
            host.Step(2);
            ASSERT_TRUE(TutorialManager::instance->bestOrderEndpoint);
            EXPECT_EQ(TutorialManager::instance->bestOrderEndpoint->parentObject.get(), step);
            host.StepSeconds(0.4);  // the tab's slide, the dialog's pop-in
            Tap(step);
        }
        EXPECT_TRUE(data.GetAscensionItemEnabled("IronOre"));
        EXPECT_EQ(data.altagra, 60 - 50);
        EXPECT_TRUE(TutorialManager::targetGroupId.empty());
        host.StepSeconds(0.4);
        EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::AscensionItemDetail_Popup));
        host.Press(kShade);
        host.StepSeconds(0.4);
    }
}

// A player who touches the ascension quest without the fragments is not trapped: the
// refusal leaves nothing highlighted.
TEST_F(AscensionScene, ARefusedTabLeavesTheQuestTutorialWithNothingToPress) {
    data.weaponFragment = 99;
    Transform* tabButton = host.Find(kTabButton)->transform();
    TutorialManager::instance->PlayTutorial("Ascension");
    host.Step(2);
    Tap(tabButton);
    host.Step(2);
    EXPECT_FALSE(host.Find(kPanel)->activeSelf());
    EXPECT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_FALSE(TutorialManager::instance->bestOrderEndpoint);
}

}  // namespace
