// The abilities view and its tab button: in a scene of their own (the view as the scene
// builds it inside a small tab group, with the sound manager and the dialogs), and in the
// whole game scene where the wiring to the ascension tab and the forging screen matters.
#include "progression/abilities/ability_tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "assist/play_click_sound.h"
#include "assist/sound_manager.h"
#include "base/random.h"
#include "core/ability_slot.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animator.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "progression/abilities/ability_item.h"
#include "progression/abilities/ability_tab_button.h"
#include "rules/ability_rules.h"
#include "scene/game_scene.h"
#include "scene/scene_builders.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "support/view_scene.h"
#include "ui/alert_popup.h"
#include "ui/popup_manager.h"
#include "ui/tabs/tab_group.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using Brannoc::Reflection::UI::TabGroup;

namespace {

constexpr const char* kView = "Canvas/Ascension/Views/AbilitiesView";
constexpr const char* kTabButton = "Canvas/Ascension/Buttons/AbilitiesButton";
constexpr const char* kYes = "PopupCanvas/Popups/TwoWay_Popup/YesButton";
constexpr const char* kNo = "PopupCanvas/Popups/TwoWay_Popup/NoButton";
constexpr const char* kAlert = "PopupCanvas/Popups/Alert_Popup";
constexpr double kFrame = 1.0 / 60.0;

// What the view needs of the game scene: the sounds, the dialogs, and the ascension panel's
// tab group of two views (a default one and the abilities view) with a button each.
void BuildViewScene() {
    ViewScene::BuildAscensionTabScene<AbilityTabButton>("AbilitiesView", BuildAbilitiesView, "AbilitiesButton");
}

// The sounds an operation plays, in order, with the time each started: counted through the
// sound manager's source ids, all sources stopped after every frame so that a rewinding
// clip counts again.
class SoundLog {
public:
    struct Play {
        double time;
        std::string clip;
    };

    explicit SoundLog(GameHost& host) : host_(host) { Reset(); }

    // Takes the plays made since the last look, at the current time.
    void Look() {
        for (const auto& [clip, count] : SoundManager::instance->audioIdCounter) {
            if (!clip.starts_with("Sounds/SFX/")) continue;  // the music is not an operation's
            const int before = seen_.count(clip) != 0 ? seen_[clip] : 0;
            for (int i = before; i < count; ++i) plays.push_back({time_, clip});
        }
        Reset();
    }
    // Steps frame by frame for seconds, looking after each frame.
    void StepSeconds(double seconds) {
        const auto frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            host_.Step(1);
            time_ += kFrame;
            Look();
        }
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> clips;
        for (const Play& play : plays) clips.push_back(play.clip);
        return clips;
    }

    std::vector<Play> plays;

private:
    void Reset() {
        SoundManager::instance->StopAll();
        seen_ = SoundManager::instance->audioIdCounter;
    }

    GameHost& host_;
    std::map<std::string, std::int32_t, std::less<>> seen_;
    double time_ = 0.0;
};

// Each wait as a gap between two plays: at least the wait, at most a frame and a half more.
void ExpectGaps(const std::vector<SoundLog::Play>& plays, std::size_t first, const std::vector<double>& gaps) {
    ASSERT_EQ(plays.size(), first + gaps.size() + 1);
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const double gap = plays[first + i + 1].time - plays[first + i].time;
        EXPECT_GE(gap, gaps[i] - 1e-6) << "before play " << first + i + 1 << " (" << plays[first + i + 1].clip << ")";
        EXPECT_LE(gap, gaps[i] + 1.5 * kFrame) << "before play " << first + i + 1;
    }
}

std::string Rank(std::int32_t rank) { return std::string(AbilityItem::kRankSoundPrefix) + std::to_string(rank); }

class AbilityViewTest : public ::testing::Test {
protected:
    // The generated art and sounds, loaded as the game loads them; no sound device.
    struct Fresh : FreshGameState {
        Fresh()
            : FreshGameState({.quietAudio = true,
                              .gameTerms = true,
                              .language = "English",
                              .usLocale = true,
                              .noOpenedTabs = true}) {
            SaveManager::data.abilityList.assign(6, AbilitySlot{});
            SaveManager::data.UpdateAbilityEffect();
            SaveManager::data.altagraShopItemBought.Add(AbilityTabButton::kUnlockItem);
        }
    } fresh;
    GameHost host{BuildViewScene, 11};
    PlayerDataClass& data = SaveManager::data;

    // Opens the abilities view as the player does, after the record is set.
    AbilityTab* Open() {
        host.Step(1);
        host.Press(kTabButton);
        return Tab();
    }
    // Opens it and lets the show-in end.
    AbilityTab* OpenAndSettle() {
        AbilityTab* tab = Open();
        host.StepSeconds(1.0);
        return tab;
    }
    AbilityTab* Tab() { return host.Find(kView)->GetComponent<AbilityTab>(); }
    GameObject* At(const std::string& child) { return host.Find(std::string(kView) + "/" + child); }
    std::string Slot(int i) { return "AbilityItem" + std::to_string(i); }
    AbilityItem* Item(int i) { return At(Slot(i))->GetComponent<AbilityItem>(); }
    std::string EffectText(int i) { return At(Slot(i) + "/EffectText")->GetComponent<Text>()->text(); }
    Button* Reroll() { return At("RerollButton")->GetComponent<Button>(); }
    Text* Cost() { return At("RerollButton/CostText")->GetComponent<Text>(); }
    std::shared_ptr<Sprite> CostIcon() { return At("RerollButton/CostIcon")->GetComponent<Image>()->sprite(); }
    void SetSlots(const std::vector<AbilitySlot>& slots) {
        data.abilityList = slots;
        data.UpdateAbilityEffect();
    }
    static std::string Term(const std::string& key) { return Localization::GetTerm(key); }
    static int Plays(const std::string& clip) { return GameChecks::Plays(clip); }
    static PlayerDataClass Saved() { return GameChecks::Saved(); }

    // The slots a reroll of the record would give with the game's source as it stands;
    // the source is left as it was.
    std::vector<AbilitySlot> NextReroll() const {
        const std::mt19937 before = Random::engine();
        std::vector<AbilitySlot> slots = SaveManager::data.abilityList;
        Rules::RerollAbilities(
            slots, [](float a, float b) { return Random::Range(a, b); },
            [](std::int32_t a, std::int32_t b) { return Random::Range(a, b); });
        Random::engine() = before;
        return slots;
    }
    // Seeds the game's source so that the next reroll of the record satisfies wanted.
    template <class Wanted>
    void SeedForNextReroll(Wanted wanted) {
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            Random::InitState(seed);
            if (wanted(NextReroll())) return;
        }
        FAIL() << "no seed gives the reroll wanted";
    }
};

// --- Rerolls ------------------------------------------------------------------------------

TEST_F(AbilityViewTest, TheFirstRerollFillsSixEmptySlotsWithTheGamesDraws) {
    data.altagra = 250;
    OpenAndSettle();
    ASSERT_TRUE(Reroll()->interactable());
    EXPECT_EQ(Cost()->text(), "200");
    EXPECT_EQ(CostIcon(), Resources::Load<Sprite>("Sprites/UI/IconAltagra"));
    const std::vector<AbilitySlot> expected = NextReroll();

    host.Press(std::string(kView) + "/RerollButton");

    EXPECT_EQ(data.altagra, 50);
    EXPECT_EQ(data.abilityList, expected);
    for (const AbilitySlot& slot : data.abilityList) {
        EXPECT_TRUE(Rules::AbilityInTables(slot.kind, slot.rank)) << slot.rank << "," << slot.kind;
    }
    // The totals follow the new slots at once, and the file holds them.
    PlayerDataClass recomputed = data;
    recomputed.UpdateAbilityEffect();
    EXPECT_EQ(data.abilityEffects, recomputed.abilityEffects);
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.altagra, 50);
    EXPECT_EQ(saved.abilityList, expected);
    // The file keeps seven significant digits of each total; loading recomputes them.
    ASSERT_EQ(saved.abilityEffects.size(), data.abilityEffects.size());
    for (std::size_t k = 0; k < data.abilityEffects.size(); ++k) {
        EXPECT_NEAR(saved.abilityEffects[k], data.abilityEffects[k], 1e-6 * std::abs(data.abilityEffects[k])) << k;
    }
    // The price is shown at once; each panel keeps its old values until its flash.
    EXPECT_FALSE(Reroll()->interactable());
    EXPECT_EQ(Cost()->color(), AbilityTab::kUnaffordableColor);
    EXPECT_EQ(EffectText(5), Term("AbilityEffect0"));

    host.StepSeconds(2.0);
    for (int i = 0; i < 6; ++i) {
        const AbilitySlot& slot = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(EffectText(i),
                  Term("AbilityEffect" + std::to_string(slot.kind)) + Rules::AbilityValueText(slot.kind, slot.rank))
            << i;
        EXPECT_EQ(At(Slot(i) + "/Background")->GetComponent<Image>()->sprite(),
                  Resources::Load<Sprite>("Sprites/RankPanels/" + std::to_string(slot.rank)))
            << i;
    }
    EXPECT_FALSE(Tab()->rerollHandle);
}

TEST_F(AbilityViewTest, FourLocksCostTenGemsAndLeaveAltagra) {
    const std::vector<AbilitySlot> locked = {{1, 1, true}, {2, 3, true}, {0, 0, true}, {1, 5, true}};
    SetSlots({locked[0], locked[1], locked[2], locked[3], {1, 2, false}, {2, 4, false}});
    data.altagra = 5000;
    data.gem = 15;
    OpenAndSettle();
    EXPECT_EQ(Cost()->text(), "10");
    EXPECT_EQ(CostIcon(), Resources::Load<Sprite>("Sprites/UI/IconGem"));
    EXPECT_TRUE(Reroll()->interactable());
    const std::vector<AbilitySlot> expected = NextReroll();

    host.Press(std::string(kView) + "/RerollButton");

    EXPECT_EQ(data.gem, 5);
    EXPECT_EQ(data.altagra, 5000);
    EXPECT_EQ(data.abilityList, expected);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(data.abilityList[i], locked[i]) << i;
    EXPECT_EQ(Saved().gem, 5);
    // Five gems left: not enough for another.
    EXPECT_FALSE(Reroll()->interactable());
}

TEST_F(AbilityViewTest, PriceAndCurrencyFollowTheLocks) {
    struct Case {
        int locks;
        const char* cost;
        const char* icon;
    };
    const Case cases[] = {{0, "200", "Sprites/UI/IconAltagra"},  {1, "400", "Sprites/UI/IconAltagra"},
                          {2, "1.0A", "Sprites/UI/IconAltagra"}, {3, "3.0A", "Sprites/UI/IconAltagra"},
                          {4, "10", "Sprites/UI/IconGem"},       {5, "50", "Sprites/UI/IconGem"},
                          {6, "0", "Sprites/UI/IconGem"}};
    data.altagra = 3000;
    data.gem = 50;
    AbilityTab* tab = OpenAndSettle();
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i) data.abilityList[static_cast<std::size_t>(i)].locked = i < c.locks;
        tab->UpdateUI();
        EXPECT_EQ(Cost()->text(), c.cost) << c.locks;
        EXPECT_EQ(CostIcon(), Resources::Load<Sprite>(c.icon)) << c.locks;
        // Exactly the price is enough; all six locked never is.
        EXPECT_EQ(Reroll()->interactable(), c.locks < 6) << c.locks;
        EXPECT_EQ(Cost()->color(), c.locks < 6 ? AbilityTab::kAffordableColor : AbilityTab::kUnaffordableColor);
    }
}

TEST_F(AbilityViewTest, SixLocksMeanNoRerollEvenWhenCalledDirectly) {
    const std::vector<AbilitySlot> slots(6, AbilitySlot{2, 1, true});
    SetSlots(slots);
    data.altagra = 100000;
    data.gem = 1000;
    AbilityTab* tab = OpenAndSettle();
    EXPECT_FALSE(Reroll()->interactable());
    EXPECT_EQ(Cost()->text(), "0");
    EXPECT_EQ(Cost()->color(), AbilityTab::kUnaffordableColor);

    tab->ExecuteRerollAbility();
    host.StepSeconds(1.0);

    EXPECT_EQ(data.altagra, 100000);
    EXPECT_EQ(data.gem, 1000);
    EXPECT_EQ(data.abilityList, slots);
    SaveManager::Flush();
    EXPECT_FALSE(std::filesystem::exists(SaveManager::SavePath()));
}

TEST_F(AbilityViewTest, TooLittleCurrencyDoesNothing) {
    data.altagra = 199;
    AbilityTab* tab = OpenAndSettle();
    EXPECT_FALSE(Reroll()->interactable());
    EXPECT_EQ(Cost()->color(), AbilityTab::kUnaffordableColor);

    host.Press(std::string(kView) + "/RerollButton");
    tab->ExecuteRerollAbility();
    host.StepSeconds(0.5);

    EXPECT_EQ(data.altagra, 199);
    EXPECT_EQ(data.abilityList, std::vector<AbilitySlot>(6));
    SaveManager::Flush();
    EXPECT_FALSE(std::filesystem::exists(SaveManager::SavePath()));
}

// Only a rare rank that the reroll would replace is worth a question.
TEST_F(AbilityViewTest, ConfirmationOnlyForAnUnlockedRankThreeOrFour) {
    struct Case {
        const char* name;
        AbilitySlot rare;
        bool asks;
    };
    const Case cases[] = {
        {"locked rank 3", {3, 7, true}, false},
        {"locked rank 4", {4, 8, true}, false},
        {"unlocked rank 3", {3, 7, false}, true},
        {"unlocked rank 4", {4, 1, false}, true},
        // A damaged entry shows as an empty slot; it is nothing to keep.
        {"unlocked rank 9", {9, 1, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSlots({{1, 1, false}, c.rare, {1, 2, false}, {1, 3, false}, {2, 1, false}, {2, 2, false}});
        data.altagra = 1000;
        AbilityTab* tab = OpenAndSettle();
        const std::vector<AbilitySlot> before = data.abilityList;

        tab->RerollAbilityButtonTouched();

        EXPECT_EQ(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup), c.asks);
        if (c.asks) {
            EXPECT_EQ(data.altagra, 1000);  // nothing before the yes
            EXPECT_EQ(data.abilityList, before);
            PopupManager::instance->HidePopupAll();
        } else {
            EXPECT_LT(data.altagra, 1000);
        }
        host.StepSeconds(1.0);
    }
}

TEST_F(AbilityViewTest, DecliningDoesNothingAndYesRerolls) {
    SetSlots({{4, 2, false}, {1, 1, true}, {1, 2, false}, {1, 3, false}, {2, 1, false}, {2, 2, false}});
    data.altagra = 600;
    OpenAndSettle();
    const std::vector<AbilitySlot> before = data.abilityList;

    host.Press(std::string(kView) + "/RerollButton");
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    host.StepSeconds(0.4);
    host.Press(kNo);
    host.StepSeconds(0.5);
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    EXPECT_EQ(data.altagra, 600);
    EXPECT_EQ(data.abilityList, before);

    host.Press(std::string(kView) + "/RerollButton");
    host.StepSeconds(0.4);
    const std::vector<AbilitySlot> expected = NextReroll();
    host.Press(kYes);
    EXPECT_EQ(data.altagra, 200);  // one lock: 400
    EXPECT_EQ(data.abilityList, expected);
    EXPECT_EQ(data.abilityList[1], before[1]);
}

// --- What a panel shows ---------------------------------------------------------------------

TEST_F(AbilityViewTest, PanelsShowNameValueRankLockAndEffects) {
    SetSlots({{0, 0, false}, {2, 1, false}, {4, 2, true}, {3, 6, false}, {1, 3, false}, {7, 3, true}});
    OpenAndSettle();
    struct Case {
        int slot;
        std::string text;
        int panel;
        bool locked;
        bool legend;
        bool eternal;
    };
    const Case cases[] = {
        // An empty slot: the name of "no ability", no value.
        {0, Term("AbilityEffect0"), 0, false, false, false},
        {1, Term("AbilityEffect1") + " +15%", 2, false, false, false},
        // Money is an amount, not per cent.
        {2, Term("AbilityEffect2") + " +100000", 4, true, false, true},
        {3, Term("AbilityEffect6") + " +7.5%", 3, false, true, false},
        {4, Term("AbilityEffect3") + " -3%", 1, false, false, false},
        // Rank 7 is outside the tables: an empty slot, still locked.
        {5, Term("AbilityEffect0"), 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(EffectText(c.slot), c.text);
        auto* background = At(Slot(c.slot) + "/Background")->GetComponent<Image>();
        EXPECT_EQ(background->sprite(), Resources::Load<Sprite>("Sprites/RankPanels/" + std::to_string(c.panel)));
        EXPECT_EQ(background->color(), c.locked ? AbilityItem::kLockedColor : Color::White());
        EXPECT_EQ(At(Slot(c.slot) + "/LockedMark")->activeSelf(), c.locked);
        EXPECT_EQ(At(Slot(c.slot) + "/LockButton")->GetComponent<Image>()->sprite(),
                  Resources::Load<Sprite>(c.locked ? "Sprites/UI/IconLock" : "Sprites/UI/IconUnlock"));
        EXPECT_EQ(At(Slot(c.slot) + "/LegendParticle")->activeSelf(), c.legend);
        EXPECT_EQ(At(Slot(c.slot) + "/EternalParticle")->activeSelf(), c.eternal);
    }
}

TEST_F(AbilityViewTest, TheTextFollowsTheLanguage) {
    SetSlots({{2, 1, false}, {}, {}, {}, {}, {}});
    OpenAndSettle();
    ASSERT_TRUE(Localization::SetLanguage("Korean"));
    EXPECT_EQ(EffectText(0), Term("AbilityEffect1") + " +15%");
    Localization::SetLanguage("English");
    EXPECT_EQ(EffectText(0), Term("AbilityEffect1") + " +15%");
}

// --- Locks ----------------------------------------------------------------------------------

TEST_F(AbilityViewTest, LockingAndUnlockingPlayTheirSoundsSaveAndReprice) {
    SetSlots({{3, 7, false}, {}, {}, {}, {}, {}});
    data.altagra = 400;
    OpenAndSettle();
    SoundLog sounds(host);

    host.Press(std::string(kView) + "/AbilityItem0/LockButton");
    sounds.Look();
    EXPECT_TRUE(data.abilityList[0].locked);
    EXPECT_EQ(data.abilityList[0].rank, 3);
    EXPECT_EQ(data.abilityList[0].kind, 7);
    EXPECT_TRUE(Saved().abilityList[0].locked);
    EXPECT_TRUE(At("AbilityItem0/LockedMark")->activeSelf());
    EXPECT_EQ(Cost()->text(), "400");
    EXPECT_TRUE(Reroll()->interactable());

    host.Press(std::string(kView) + "/AbilityItem0/LockButton");
    sounds.Look();
    EXPECT_FALSE(data.abilityList[0].locked);
    EXPECT_FALSE(Saved().abilityList[0].locked);
    EXPECT_FALSE(At("AbilityItem0/LockedMark")->activeSelf());
    EXPECT_EQ(Cost()->text(), "200");

    // An empty slot locks too.
    host.Press(std::string(kView) + "/AbilityItem3/LockButton");
    sounds.Look();
    EXPECT_TRUE(data.abilityList[3].locked);

    EXPECT_EQ(sounds.Clips(),
              (std::vector<std::string>{AbilityItem::kLockSound, AbilityItem::kUnlockSound, AbilityItem::kLockSound}));
}

// --- Sounds and timing of the presentations --------------------------------------------------

// Each panel appears with its rank's sound; the wait after it is keyed on its effect kind.
TEST_F(AbilityViewTest, TheShowInPlaysSixRankSoundsOneAfterAnother) {
    SetSlots({{1, 1, false}, {2, 3, false}, {}, {3, 7, true}, {4, 2, false}, {1, 5, false}});
    host.Step(1);
    SoundLog sounds(host);

    host.Press(kTabButton);
    sounds.Look();
    // At first only the first panel shows, growing in.
    EXPECT_TRUE(At(Slot(0))->activeSelf());
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(At(Slot(i))->activeSelf()) << i;
    EXPECT_TRUE(Item(0)->animator->enabled());
    EXPECT_TRUE(Item(0)->animator->IsInState(AbilityItem::kStartState));
    sounds.StepSeconds(0.8);

    // The category's click, then the panels.
    EXPECT_EQ(sounds.Clips(), (std::vector<std::string>{Brannoc::Assist::PlayClickSound::kClickClip, Rank(1), Rank(2),
                                                        Rank(0), Rank(3), Rank(4), Rank(1)}));
    ExpectGaps(sounds.plays, 1, {0.05, 0.1, 0.05, 0.1, 0.05});
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(At(Slot(i))->activeSelf()) << i;
        EXPECT_EQ(At(Slot(i))->transform()->localScale(), Vector3::One()) << i;
    }
}

// "SellSword" at the touch, then one flash per rerolled slot, after 0.3 s for a new rank of
// 3 or 4 and 0.05 s otherwise; locked slots neither wait nor flash.
TEST_F(AbilityViewTest, TheRerollPlaysItsSoundThenOneRankSoundPerFlash) {
    SetSlots({{1, 1, false}, {2, 2, true}, {1, 3, false}, {2, 4, true}, {1, 5, true}, {2, 1, true}});
    data.gem = 10;  // four locks
    OpenAndSettle();
    // Slot 0 comes out rare and slot 2 common, so that both waits are seen.
    SeedForNextReroll([](const std::vector<AbilitySlot>& next) { return next[0].rank >= 3 && next[2].rank <= 2; });
    const std::vector<AbilitySlot> next = NextReroll();
    SoundLog sounds(host);

    host.Press(std::string(kView) + "/RerollButton");
    sounds.Look();
    const std::string oldText = EffectText(0);
    sounds.StepSeconds(0.25);
    EXPECT_EQ(EffectText(0), oldText);  // not yet its turn
    sounds.StepSeconds(0.75);

    EXPECT_EQ(sounds.Clips(),
              (std::vector<std::string>{AbilityTab::kRerollSound, Rank(next[0].rank), Rank(next[2].rank)}));
    ExpectGaps(sounds.plays, 0, {0.3, 0.05});
    EXPECT_EQ(EffectText(0), Term("AbilityEffect" + std::to_string(next[0].kind)) +
                                 Rules::AbilityValueText(next[0].kind, next[0].rank));
    EXPECT_TRUE(Item(2)->animator->IsInState(AbilityItem::kFlashState));
    EXPECT_FALSE(Item(1)->animator->IsInState(AbilityItem::kFlashState));
    EXPECT_TRUE(At("AbilityItem0/LegendParticle")->activeSelf() || At("AbilityItem0/EternalParticle")->activeSelf());
}

TEST_F(AbilityViewTest, TheFlashLightsThePanel) {
    data.altagra = 200;
    OpenAndSettle();
    auto* flash = At("AbilityItem0/Flash")->GetComponent<Image>();
    EXPECT_EQ(flash->color().a, 0.0f);
    Tab()->ExecuteRerollAbility();
    float brightest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        host.Step(1);
        brightest = std::max(brightest, flash->color().a);
    }
    EXPECT_GT(brightest, 0.5f);
    host.StepSeconds(0.5);
    EXPECT_EQ(flash->color().a, 0.0f);
}

// A reroll during the show-in finishes it: every panel shows, so that each flash is seen.
TEST_F(AbilityViewTest, ARerollDuringTheShowInShowsEveryPanel) {
    data.altagra = 200;
    AbilityTab* tab = Open();
    ASSERT_FALSE(At(Slot(5))->activeSelf());
    tab->ExecuteRerollAbility();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(At(Slot(i))->activeSelf()) << i;
    host.StepSeconds(1.0);
    for (int i = 0; i < 6; ++i) {
        const AbilitySlot& slot = data.abilityList[static_cast<std::size_t>(i)];
        EXPECT_EQ(EffectText(i),
                  Term("AbilityEffect" + std::to_string(slot.kind)) + Rules::AbilityValueText(slot.kind, slot.rank))
            << i;
    }
}

// The legend and eternal effects are decoration: they leave the game's rolls alone.
TEST_F(AbilityViewTest, EffectsDoNotDrawFromTheGamesRandomSource) {
    SetSlots({{3, 6, false}, {4, 8, false}, {3, 1, false}, {4, 2, false}, {3, 3, false}, {4, 4, false}});
    OpenAndSettle();
    const std::mt19937 before = Random::engine();
    host.StepSeconds(1.0);
    EXPECT_TRUE(Random::engine() == before);
    EXPECT_GT(At("AbilityItem1/EternalParticle")->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_GT(At("AbilityItem0/LegendParticle")->GetComponent<ParticleSystem>()->particleCount(), 0);
}

// --- Buttons ----------------------------------------------------------------------------------

TEST_F(AbilityViewTest, TheInfoButtonClicksAndOpensTheTallAlert) {
    OpenAndSettle();
    SoundLog sounds(host);
    host.Press(std::string(kView) + "/InfoButton");
    sounds.Look();
    EXPECT_EQ(sounds.Clips(), (std::vector<std::string>{Brannoc::Assist::PlayClickSound::kClickClip}));
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    auto* alert = host.Find(kAlert)->GetComponent<Alert_Popup>();
    EXPECT_EQ(alert->titleText->term(), "AbilityInfoTitle");
    EXPECT_EQ(alert->contentText->term(), "AbilityInfoContext");
    EXPECT_EQ(host.Find(kAlert)->rectTransform()->sizeDelta(), (Vector2{900.0f, 1200.0f}));
}

// The reroll and lock buttons play sounds of their own; a click on top would double them.
TEST_F(AbilityViewTest, TheRerollAndLockButtonsHaveNoClick) {
    OpenAndSettle();
    EXPECT_EQ(At("RerollButton")->GetComponent<Brannoc::Assist::PlayClickSound>(), nullptr);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(Slot(i) + "/LockButton")->GetComponent<Brannoc::Assist::PlayClickSound>(), nullptr) << i;
    }
}

TEST_F(AbilityViewTest, TheTabButtonRefusesWithoutTheSpellBook) {
    data.altagraShopItemBought.Clear();
    host.Step(1);
    auto* group = host.Find("Canvas/Ascension")->GetComponent<TabGroup>();

    host.Press(kTabButton);
    host.Step(1);

    EXPECT_EQ(group->prevSelectedTabIndex, 0);
    EXPECT_FALSE(host.Find(kView)->activeSelf());
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    auto* alert = host.Find(kAlert)->GetComponent<Alert_Popup>();
    EXPECT_EQ(alert->titleText->term(), "AbilityLockedTitle");
    EXPECT_EQ(alert->contentText->term(), "AbilityLockedContext");
}

TEST_F(AbilityViewTest, TheSpellBookOpensTheView) {
    OpenAndSettle();
    EXPECT_EQ(host.Find("Canvas/Ascension")->GetComponent<TabGroup>()->prevSelectedTabIndex, 1);
    EXPECT_TRUE(host.Find(kView)->activeSelf());
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
}

// --- In the game ------------------------------------------------------------------------------

constexpr const char* kGameTabButton = "Canvas/TabBar/AscensionTabButton";
constexpr const char* kGameGroup = "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup";
constexpr const char* kGameCategory =
    "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/Categories/AbilitiesCategoryButton";
constexpr const char* kGameView = "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/AbilitiesView";

class AbilitiesInTheGame : public ::testing::Test {
protected:
    // Past the first quest, so that no tutorial lifts a control.
    FreshGameState fresh{{.quietAudio = true,
                          .gameTerms = true,
                          .usLocale = true,
                          .questIndex = 1,
                          .ascensionCount = 1,  // the ascension tab opens freely after the first
                          .noTutorial = true,
                          .noOpenedTabs = true,
                          .autoUpgradeOff = true}};
    GameHost host{GameScene::Build, 20261225};
    PlayerDataClass& data = SaveManager::data;

    void SetUp() override { host.Step(2); }
    void OpenAscensionTab() {
        host.Press(kGameTabButton);
        host.StepSeconds(0.4);
    }
};

TEST_F(AbilitiesInTheGame, TheCategoryIsLockedUntilTheSpellBookIsOwned) {
    OpenAscensionTab();
    auto* button = host.Find(kGameCategory)->GetComponent<AbilityTabButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(host.Find(std::string(kGameCategory) + "/Lock")->activeSelf());

    host.Press(kGameCategory);
    host.Step(1);
    EXPECT_FALSE(host.Find(kGameView)->activeSelf());
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_EQ(host.Find(kAlert)->GetComponent<Alert_Popup>()->titleText->term(), "AbilityLockedTitle");
    PopupManager::instance->HidePopupAll();

    data.altagraShopItemBought.Add(AbilityTabButton::kUnlockItem);
    host.Find(kGameGroup)->GetComponent<TabGroup>()->UpdateButtonLockStatus();
    EXPECT_FALSE(host.Find(std::string(kGameCategory) + "/Lock")->activeSelf());
    host.Press(kGameCategory);
    host.StepSeconds(1.0);
    EXPECT_TRUE(host.Find(kGameView)->activeSelf());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(host.Find(std::string(kGameView) + "/AbilityItem" + std::to_string(i))->activeSelf()) << i;
    }
}

// A reroll that draws a forging-chance ability shows its bonus on the forging screen at
// once: level 1 is 85.4 % bare, 89.7 % with +5 % (floor(0.855 * 1.05 * 1000) / 10).
TEST_F(AbilitiesInTheGame, ARerolledForgingAbilityRaisesTheChanceShown) {
    data.swordLevel = 1;
    data.altagra = 50;
    data.gem = 50;
    data.altagraShopItemBought.Add(AbilityTabButton::kUnlockItem);
    data.abilityList = {{2, 2, true}, {2, 2, true}, {2, 2, true}, {2, 2, true}, {2, 2, true}, {0, 0, false}};
    data.UpdateAbilityEffect();
    UpgradeTabManager::instance->UpdateUI();
    Text* chance = UpgradeTabManager::instance->minPercentText.get();
    ASSERT_NE(chance, nullptr);
    ASSERT_EQ(chance->text(), "85.4%");

    OpenAscensionTab();
    host.Press(kGameCategory);
    host.StepSeconds(1.0);
    // Seed the game's source so that slot 5 draws rank 1, kind 1.
    bool seeded = false;
    for (std::uint32_t seed = 1; seed < 100000 && !seeded; ++seed) {
        Random::InitState(seed);
        std::vector<AbilitySlot> next = data.abilityList;
        Rules::RerollAbilities(
            next, [](float a, float b) { return Random::Range(a, b); },
            [](std::int32_t a, std::int32_t b) { return Random::Range(a, b); });
        if (next[5] == AbilitySlot{1, 1, false}) {
            Random::InitState(seed);
            seeded = true;
        }
    }
    ASSERT_TRUE(seeded);

    host.Press(std::string(kGameView) + "/RerollButton");

    EXPECT_EQ(data.gem, 0);  // five locks: 50 gems
    EXPECT_EQ(data.altagra, 50);
    EXPECT_EQ(data.abilityList[5], (AbilitySlot{1, 1, false}));
    EXPECT_FLOAT_EQ(data.abilityEffects[0], 1.05f);
    EXPECT_EQ(chance->text(), "89.7%");
}

// On the game's screen the six panels, the title row and the reroll button all sit inside
// the view, clear of each other, and every lock button inside its panel.
TEST_F(AbilitiesInTheGame, TheViewsPartsFitInsideItWithoutOverlapping) {
    data.altagraShopItemBought.Add(AbilityTabButton::kUnlockItem);
    OpenAscensionTab();
    host.Press(kGameCategory);
    host.StepSeconds(1.0);
    auto box = [this](const std::string& child) {
        const RectTransform* rt = host.Find(std::string(kGameView) + child)->rectTransform();
        return RectTransform::TopDownBoundsOf(rt->localToWorldMatrix(), rt->rect());
    };
    auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    };
    auto apart = [](const Rect& a, const Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    const Rect view = box("");
    std::vector<std::pair<std::string, Rect>> parts = {
        {"Title", box("/Title")}, {"InfoButton", box("/InfoButton")}, {"RerollButton", box("/RerollButton")}};
    for (int i = 0; i < 6; ++i) {
        const std::string slot = "/AbilityItem" + std::to_string(i);
        parts.emplace_back(slot, box(slot));
        EXPECT_TRUE(inside(box(slot + "/LockButton"), box(slot))) << slot;
        EXPECT_TRUE(inside(box(slot + "/EffectText"), box(slot))) << slot;
        EXPECT_TRUE(apart(box(slot + "/LockButton"), box(slot + "/EffectText"))) << slot;
    }
    for (std::size_t a = 0; a < parts.size(); ++a) {
        EXPECT_TRUE(inside(parts[a].second, view)) << parts[a].first;
        for (std::size_t b = a + 1; b < parts.size(); ++b) {
            if (parts[a].first == "Title" && parts[b].first == "InfoButton") continue;  // one row
            EXPECT_TRUE(apart(parts[a].second, parts[b].second)) << parts[a].first << " and " << parts[b].first;
        }
    }
    EXPECT_TRUE(apart(box("/Title"), box("/InfoButton")));
}

}  // namespace
