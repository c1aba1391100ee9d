// The collection in the real game scene: its two lists and their locks as the run goes and
// after an ascension, the detail dialog of a weapon and of a hammer, the hammer costume and
// its save, and the sounds of each operation.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assist/sound_manager.h"
#include "collection_fixture.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/widgets/event_system.h"
#include "forging/attempt/character_manager.h"
#include "progression/collection/collection_detail_popup.h"
#include "progression/collection/collection_detail_popup_args.h"
#include "progression/collection/collection_hammer_item.h"
#include "progression/collection/collection_sword_item.h"
#include "rules/ascension_rules.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;

namespace {

using namespace CollectionScene;

constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

class Collection : public Fixture {};

// The look of an entry: a locked one is a black silhouette on grey with the placeholder name.
void ExpectLook(const CollectionItem* entry, bool unlocked, const std::string& nameTerm) {
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->iconImage->color(), unlocked ? Color::White() : kBlack);
    EXPECT_EQ(entry->GetComponent<Image>()->color(), unlocked ? Color::White() : kGrey);
    EXPECT_EQ(entry->nameText->term(), unlocked ? nameTerm : "HammerNameLocked");
}

TEST_F(Collection, AFreshPlayerSeesTheFirstWeaponAndTheFirstHammerAndNothingElse) {
    host.Step(2);
    Open();
    ListItemManagerScript* swords = List(kSwordView);
    ASSERT_TRUE(swords->isInit);
    EXPECT_EQ(swords->itemCount, 154);
    // The hammer list is built when its tab first shows, not before.
    EXPECT_FALSE(List(kHammerView)->isInit);
    EXPECT_FALSE(host.Find(kHammerView)->activeSelf());

    ExpectLook(Showing<CollectionSwordItem>(swords, 0), true, "SwordName0");
    for (int k : {1, 2, 11}) {
        SCOPED_TRACE(k);
        ExpectLook(Showing<CollectionSwordItem>(swords, k), false, "");
    }
    EXPECT_EQ(Showing<CollectionSwordItem>(swords, 1)->iconImage->sprite(),
              Resources::Load<Sprite>("Sprites/Swords/1"));
    ExpectLook(ScrollTo<CollectionSwordItem>(swords, 153), false, "");

    ShowHammers();
    EXPECT_FALSE(host.Find(kSwordView)->activeSelf());
    ListItemManagerScript* hammers = List(kHammerView);
    ASSERT_TRUE(hammers->isInit);
    EXPECT_EQ(hammers->itemCount, 27);
    ExpectLook(Showing<CollectionHammerItem>(hammers, 0), true, "HammerName0");
    ExpectLook(Showing<CollectionHammerItem>(hammers, 1), false, "");
    EXPECT_EQ(Showing<CollectionHammerItem>(hammers, 1)->iconImage->sprite(),
              Resources::Load<Sprite>("Sprites/Hammer/1"));
    ExpectLook(ScrollTo<CollectionHammerItem>(hammers, 26), false, "");
    // No costume is worn: no mark anywhere.
    for (int k = 0; k < 27; ++k) {
        if (auto* entry = Showing<CollectionHammerItem>(hammers, k)) {
            EXPECT_FALSE(entry->equippedShadow->activeSelf()) << k;
        }
    }
}

TEST_F(Collection, EntriesUnlockAsTheRunGoesAndLockAgainAfterAnAscension) {
    struct Case {
        std::int32_t highestSwordLevel;
        std::int32_t hammerLevel;
        int sword;  // an entry the run reached
        int hammer;
    };
    // The last unlocked entry of each list; the next one stays locked. Ten hammer levels
    // make a tier: level 29 is tier 2, level 30 tier 3.
    const Case cases[] = {
        {9, 29, 9, 2},
        {10, 30, 10, 3},
        {152, 269, 152, 26},
        {153, 260, 153, 26},
    };
    host.Step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highestSwordLevel);
        data.highestSwordLevel = c.highestSwordLevel;
        data.hammerLevel = c.hammerLevel;
        Open();  // the lists redraw every time they show
        ListItemManagerScript* swords = List(kSwordView);
        ExpectLook(ScrollTo<CollectionSwordItem>(swords, c.sword), true, "SwordName" + std::to_string(c.sword));
        if (c.sword + 1 < 154) ExpectLook(ScrollTo<CollectionSwordItem>(swords, c.sword + 1), false, "");
        ShowHammers();
        ListItemManagerScript* hammers = List(kHammerView);
        ExpectLook(ScrollTo<CollectionHammerItem>(hammers, c.hammer), true, "HammerName" + std::to_string(c.hammer));
        if (c.hammer + 1 < 27) ExpectLook(ScrollTo<CollectionHammerItem>(hammers, c.hammer + 1), false, "");
        Close();
    }

    // With a hammer costume worn, an ascension: the record as it leaves it locks everything
    // but the first entries and takes the costume off.
    data.hammerCostumeIndex = 5;
    data = Rules::AscendedRecord(data);
    ASSERT_EQ(data.hammerCostumeIndex, -1);
    Open();
    ListItemManagerScript* swords = List(kSwordView);
    ExpectLook(ScrollTo<CollectionSwordItem>(swords, 0), true, "SwordName0");
    ExpectLook(ScrollTo<CollectionSwordItem>(swords, 1), false, "");
    ExpectLook(ScrollTo<CollectionSwordItem>(swords, 153), false, "");
    ShowHammers();
    ListItemManagerScript* hammers = List(kHammerView);
    ExpectLook(ScrollTo<CollectionHammerItem>(hammers, 0), true, "HammerName0");
    auto* fifth = ScrollTo<CollectionHammerItem>(hammers, 5);
    ExpectLook(fifth, false, "");
    EXPECT_FALSE(fifth->equippedShadow->activeSelf());
}

TEST_F(Collection, ATouchOnALockedEntryDoesNothingAndOnAnUnlockedOneOpensItsDetail) {
    data.highestSwordLevel = 3;
    data.hammerLevel = 10;
    host.Step(2);
    Open();
    SoundManager::instance->StopAll();
    const std::map<std::string, std::int32_t, std::less<>> before = SoundManager::instance->audioIdCounter;
    OpenSwordDetail(4);
    EXPECT_FALSE(DetailOpen());
    OpenSwordDetail(3);
    ASSERT_TRUE(DetailOpen());
    EXPECT_EQ(Detail()->parsedArgs.collectionType, "sword");
    EXPECT_EQ(Detail()->parsedArgs.collectionId, 3);
    // Neither a touch nor the dialog it opens makes a sound.
    EXPECT_EQ(SoundManager::instance->audioIdCounter, before);
    CloseDetail();

    ShowHammers();
    OpenHammerDetail(2);
    EXPECT_FALSE(DetailOpen());
    OpenHammerDetail(1);
    ASSERT_TRUE(DetailOpen());
    EXPECT_EQ(Detail()->parsedArgs.collectionType, "hammer");
    EXPECT_EQ(Detail()->parsedArgs.collectionId, 1);
}

TEST_F(Collection, TheDetailShowsTheEntryAndOnlyAHammerGetsTheCostumeButton) {
    struct Case {
        bool hammer;
        int id;
        const char* picture;
        Vector3 iconAt;
        float iconScale;
        Vector3 effectAt;
        const char* effectTerm;
        const char* nameTerm;
    };
    const Case cases[] = {
        {false,
         0,
         "Sprites/Swords/0",
         {-199.0f, -328.0f, 0.0f},
         1.0f,
         {150.0f, -328.0f, 0.0f},
         "CollectionNoEffect",
         "SwordName0"},
        {false,
         7,
         "Sprites/Swords/7",
         {-199.0f, -328.0f, 0.0f},
         1.0f,
         {150.0f, -328.0f, 0.0f},
         "SwordCollectionEffect",
         "SwordName7"},
        {true,
         0,
         "Sprites/Hammer/0",
         {-199.0f, -270.0f, 0.0f},
         2.5f,
         {150.0f, -300.0f, 0.0f},
         "CollectionNoEffect",
         "HammerName0"},
        {true,
         2,
         "Sprites/Hammer/2",
         {-199.0f, -270.0f, 0.0f},
         2.5f,
         {150.0f, -300.0f, 0.0f},
         "HammerCollectionEffect",
         "HammerName2"},
        // A weapon after a hammer: the button the hammer showed is hidden again.
        {false,
         7,
         "Sprites/Swords/7",
         {-199.0f, -328.0f, 0.0f},
         1.0f,
         {150.0f, -328.0f, 0.0f},
         "SwordCollectionEffect",
         "SwordName7"},
    };
    data.highestSwordLevel = 7;
    data.hammerLevel = 25;
    host.Step(2);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        if (c.hammer) {
            ShowHammers();
            OpenHammerDetail(c.id);
        } else {
            host.Press(kSwordCategory);
            host.Step(2);
            OpenSwordDetail(c.id);
        }
        ASSERT_TRUE(DetailOpen());
        const CollectionDetail_Popup* detail = Detail();
        EXPECT_EQ(detail->iconImage->sprite(), Resources::Load<Sprite>(c.picture));
        EXPECT_EQ(detail->iconImage->transform()->localPosition(), c.iconAt);
        EXPECT_EQ(detail->iconImage->transform()->localScale(), (Vector3{c.iconScale, c.iconScale, 1.0f}));
        EXPECT_EQ(detail->effectText->transform()->localPosition(), c.effectAt);
        EXPECT_EQ(detail->effectText->term(), c.effectTerm);
        EXPECT_EQ(detail->nameText->term(), c.nameTerm);
        EXPECT_EQ(host.Find(kEquip)->activeSelf(), c.hammer);
        if (c.hammer) {
            // No costume worn: the button offers to wear this one.
            EXPECT_EQ(host.Find(kEquip)->GetComponent<Image>()->color(), Color::White());
            EXPECT_EQ(detail->equipCostumeButtonText->term(), "EquipCostume");
        }
        CloseDetail();
    }
}

TEST_F(Collection, TheCostumeToggleDressesTheBlacksmithAndIsSavedAtOnce) {
    data.hammerLevel = 35;  // tier 3 in hand
    host.Step(2);
    CharacterManager::instance->UpdateHammerImage();  // as a load of this record dresses the blacksmith
    SpriteRenderer* inHand = CharacterManager::instance->hammerSprite.get();
    ASSERT_EQ(inHand->sprite(), Resources::Load<Sprite>("Sprites/Hammer/3"));
    Open();
    ShowHammers();
    ListItemManagerScript* hammers = List(kHammerView);
    auto marked = [&] {
        std::vector<int> ids;
        for (int k = 0; k < 27; ++k) {
            auto* entry = Showing<CollectionHammerItem>(hammers, k);
            if (entry != nullptr && entry->equippedShadow->activeSelf()) ids.push_back(k);
        }
        return ids;
    };

    struct Step {
        int entry;  // the hammer whose detail is opened and whose button is pressed
        std::int32_t worn;
        const char* inHand;
    };
    const Step steps[] = {
        {2, 2, "Sprites/Hammer/2"},   // choose
        {1, 1, "Sprites/Hammer/1"},   // another: the choice moves
        {1, -1, "Sprites/Hammer/3"},  // the chosen one again: off, the current tier again
        {0, 0, "Sprites/Hammer/0"},   // the first hammer is a costume as well
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.entry);
        OpenHammerDetail(s.entry);
        ASSERT_TRUE(DetailOpen());
        const bool wornBefore = data.hammerCostumeIndex == s.entry;
        EXPECT_EQ(host.Find(kEquip)->GetComponent<Image>()->color(), wornBefore ? kRed : Color::White());
        EXPECT_EQ(Detail()->equipCostumeButtonText->term(), wornBefore ? "UnequipCostume" : "EquipCostume");

        host.Press(kEquip);
        EXPECT_EQ(data.hammerCostumeIndex, s.worn);
        EXPECT_EQ(inHand->sprite(), Resources::Load<Sprite>(s.inHand));
        EXPECT_FALSE(DetailOpen());
        // A second press while the dialog shrinks away changes nothing.
        host.Press(kEquip);
        EXPECT_EQ(data.hammerCostumeIndex, s.worn);
        // On disk at once, with no other save to carry it.
        EXPECT_EQ(GameChecks::Saved().hammerCostumeIndex, s.worn);
        // The list behind the dialog marks the chosen hammer, and only it.
        EXPECT_EQ(marked(), s.worn == -1 ? std::vector<int>{} : std::vector<int>{s.worn});
        host.StepSeconds(0.4);
    }
}

TEST_F(Collection, AWeaponDetailLeavesAHammerListNeverShownUnbuilt) {
    data.highestSwordLevel = 5;
    data.hammerLevel = 20;
    host.Step(2);
    Open();
    ListItemManagerScript* hammers = List(kHammerView);
    OpenSwordDetail(5);
    ASSERT_TRUE(DetailOpen());
    EXPECT_FALSE(hammers->isInit);
    EXPECT_EQ(host.Find(kHammerView)->transform()->Find("Viewport/Content")->childCount(), 0);
    CloseDetail();

    // Its first showing builds it from the start.
    ShowHammers();
    ASSERT_TRUE(hammers->isInit);
    EXPECT_EQ(hammers->targetContent->childCount(), (hammers->heightCount + 2) * hammers->widthCount);
    ExpectLook(Showing<CollectionHammerItem>(hammers, 2), true, "HammerName2");
}

TEST_F(Collection, TheWeaponListKeepsItsScrollWhenShownAgain) {
    data.highestSwordLevel = 60;
    host.Step(2);
    Open();
    ListItemManagerScript* swords = List(kSwordView);
    ScrollTo<CollectionSwordItem>(swords, 45);
    Close();
    data.highestSwordLevel = 50;  // drawn again for the record as it is now
    Open();
    host.Step(2);
    auto* entry = Showing<CollectionSwordItem>(swords, 45);
    ASSERT_NE(entry, nullptr) << "reopened at the start";
    ExpectLook(entry, true, "SwordName45");
    ExpectLook(Showing<CollectionSwordItem>(swords, 51), false, "");
}

TEST_F(Collection, EachOperationPlaysItsSounds) {
    struct Sounds {
        int open;
        int pop;
        int click;
    };
    struct Case {
        const char* operation;
        std::function<void()> prepare;  // brings the screen to where the operation starts
        std::function<void()> act;
        Sounds first;  // sources started after every sound was stopped
        // Sources started when done again at once: a rewinding sound restarts its source,
        // another starts a second one.
        Sounds again;
    };
    data.hammerLevel = 20;
    host.Step(2);
    const std::vector<Case> cases = {
        // The weapons category is selected as the tab opens, with the category row's click.
        {"collection open",
         [&] {
             if (UnderTab::openedTab != nullptr) Close();
         },
         [&] { Open(); },
         {1, 0, 1},
         {0, 0, 0}},
        {"entry touch",
         [&] {
             if (DetailOpen()) CloseDetail();
             ShowHammers();
         },
         [&] { OpenHammerDetail(1); },
         {0, 0, 0},
         {0, 0, 0}},
        // The toggle's pop does not rewind; the close that follows restarts it.
        {"hammer costume toggle",
         [&] {
             if (DetailOpen()) CloseDetail();
             OpenHammerDetail(1);
         },
         [&] {
             host.Press(kEquip);
             host.StepSeconds(0.4);
         },
         {0, 1, 0},
         {0, 1, 0}},
        {"close",
         [&] {
             if (DetailOpen()) CloseDetail();
             OpenHammerDetail(2);
         },
         [&] { CloseDetail(); },
         {0, 1, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        c.prepare();
        SoundManager::instance->StopAll();
        for (const Sounds* expected : {&c.first, &c.again}) {
            SCOPED_TRACE(expected == &c.first ? "first" : "again");
            if (expected == &c.again) c.prepare();
            const Sounds before{Plays(kOpenSound), Plays(kPop), Plays(kClick)};
            c.act();
            EXPECT_EQ(Plays(kOpenSound) - before.open, expected->open);
            EXPECT_EQ(Plays(kPop) - before.pop, expected->pop);
            EXPECT_EQ(Plays(kClick) - before.click, expected->click);
        }
    }
}

TEST_F(Collection, ArgumentsNamingNoEntryCloseTheDetail) {
    const std::vector<std::any> bad = {
        std::any{},
        std::any{std::int32_t{3}},
        std::any{CollectionDetailPopupArgs{"shield", 1}},
        std::any{CollectionDetailPopupArgs{"sword", 154}},
        std::any{CollectionDetailPopupArgs{"hammer", 27}},
        std::any{CollectionDetailPopupArgs{"hammer", -1}},
    };
    host.Step(2);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        PopupManager::instance->Popup(kDetailSlot, bad[i], true);
        EXPECT_FALSE(DetailOpen());
        // Nothing to wear: the button does nothing.
        Detail()->SetHammerCostume();
        EXPECT_EQ(data.hammerCostumeIndex, -1);
        host.StepSeconds(0.4);
    }
}

}  // namespace
