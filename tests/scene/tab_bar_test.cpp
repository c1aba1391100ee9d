// The forging screen's tab bar, its sliding tabs, the event shop's lock and the tutorial
// that a new player meets, in the real game scene.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assist/sound_manager.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/widgets/event_system.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "progression/collection/collection_sword_item.h"
#include "progression/tabs/event_shop_tab_open_button.h"
#include "rules/quest_rules.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;

namespace {

constexpr const char* kBar = "Canvas/TabBar";

class TabBar : public ::testing::Test {
protected:
    struct Fresh {
        explicit Fresh(int questIndex) {
            SaveManager::data = PlayerDataClass{};
            TutorialManager::targetGroupId.clear();
            UnderTab::openedTab = nullptr;
            UseBuiltAssets();
            Localization::Load();
            // The record a scene starts from: a player past the first quest unless a test
            // asks for a new one.
            SaveManager::data.questIndex = questIndex;
        }
        ~Fresh() {
            TutorialManager::targetGroupId.clear();
            Resources::Clear(true);
        }
    };
    explicit TabBar(int questIndex = 1) : fresh(questIndex) {}

    Fresh fresh;
    GameHost host{GameScene::Build, 20261223};
    PlayerDataClass& data = SaveManager::data;

    static int Plays(const std::string& clip) { return GameChecks::Plays(clip); }
    GameObject* Panel(const char* tab) { return host.Find(std::string("Canvas/UnderTabs/") + tab + "/Panel"); }
    GameObject* Shade(const char* tab) { return host.Find(std::string("Canvas/UnderTabs/") + tab + "/Shade"); }
    static PlayerDataClass Saved() { return GameChecks::Saved(); }
};

TEST_F(TabBar, EachButtonSlidesItsTabUpAndTheShadeSlidesItDown) {
    struct Case {
        const char* button;
        const char* tab;
        const char* openSound;  // or none
    };
    const Case cases[] = {
        {"HammerTabButton", "HammerTab", nullptr},
        {"AscensionTabButton", "AscensionTab", nullptr},
        {"CollectionButton", "CollectionTab", nullptr},
        {"ShopTabButton", "ShopTab", "Sounds/SFX/MoneyTabOpen"},
    };
    data.weaponFragment = 100;  // the ascension tab opens for a first ascension from 100 fragments
    host.Step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        SoundManager::instance->StopAll();  // so that a rewinding clip starts a new source
        const int opened = c.openSound != nullptr ? Plays(c.openSound) : 0;
        host.Press(std::string(kBar) + "/" + c.button);
        EXPECT_TRUE(Panel(c.tab)->activeSelf());
        EXPECT_TRUE(Shade(c.tab)->activeSelf());
        if (c.openSound != nullptr) {
            EXPECT_EQ(Plays(c.openSound), opened + 1);
        }
        host.StepSeconds(0.4);
        EXPECT_FLOAT_EQ(Panel(c.tab)->transform()->localPosition().y, 780.0f);

        // The shade lies over the tab bar: a touch on a bar button reaches the shade.
        EventSystem events;
        const Vector2 other = host.Find(std::string(kBar) + "/ShopTabButton")->transform()->position().xy();
        EXPECT_EQ(events.Raycast(other), Shade(c.tab));

        SoundManager::instance->StopAll();
        const int popsBeforeHide = Plays("Sounds/SFX/pop");
        host.Press(std::string("Canvas/UnderTabs/") + c.tab + "/Shade");
        EXPECT_EQ(Plays("Sounds/SFX/pop"), popsBeforeHide + 1);
        EXPECT_FALSE(Shade(c.tab)->activeSelf());
        host.StepSeconds(0.4);
        EXPECT_FALSE(Panel(c.tab)->activeSelf());
        EXPECT_FALSE(UnderTab::openedTab);
    }
}

TEST_F(TabBar, TheEventShopOpensFromARecordOfFifteenWithoutReopeningTheScreen) {
    host.Step(2);
    GameObject* lock = host.Find(std::string(kBar) + "/EventShopTabButton/Lock");
    auto* icon = host.Find(std::string(kBar) + "/EventShopTabButton/Icon")->GetComponent<Image>();
    data.preservedHighestSwordLevel = 14;
    EventShopTabOpenButton::instance->UpdateUI();
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FLOAT_EQ(icon->color().r, 0.6f);

    // Locked: the notice in its own slot, which its button closes.
    host.Press(std::string(kBar) + "/EventShopTabButton");
    EXPECT_FALSE(Panel("EventShopTab")->activeSelf());
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::EventShop_Popup));
    host.Press("PopupCanvas/Popups/EventShop_Popup/OkButton");
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::EventShop_Popup));

    // A new record of 15 unlocks it at once.
    data.hammerLevel = 269;  // every chance far above 100
    data.swordLevel = 14;
    data.highestSwordLevel = 14;
    UpgradeButton::graphPercent = 0.0f;
    CharacterManager::instance->StartRoutine(CharacterManager::instance->TryUpgradeSword());
    host.Step(2);
    ASSERT_EQ(data.preservedHighestSwordLevel, 15);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_FLOAT_EQ(icon->color().r, 1.0f);

    // An ascension starts the weapon again but keeps the best level ever reached.
    data.swordLevel = 0;
    data.highestSwordLevel = 0;
    EventShopTabOpenButton::instance->UpdateUI();
    host.Press("Canvas/UpgradeSuccessTouchPanel");  // the record's panel lies over the bar
    host.Press(std::string(kBar) + "/EventShopTabButton");
    EXPECT_TRUE(Panel("EventShopTab")->activeSelf());
}

TEST_F(TabBar, TheCollectionListsEveryWeaponWithAFewRecycledEntries) {
    data.highestSwordLevel = 9;
    host.Step(2);
    host.Press(std::string(kBar) + "/CollectionButton");
    host.Step(2);
    auto* list = host.Find("Canvas/UnderTabs/CollectionTab/Panel/SwordTabView")->GetComponent<ListItemManagerScript>();
    ASSERT_TRUE(list->isInit);
    EXPECT_EQ(list->itemCount, 154);
    const int objects = list->targetContent->childCount();
    EXPECT_EQ(objects, (list->heightCount + 2) * list->widthCount);
    EXPECT_LT(objects, 40) << "a handful of entries, not 154";

    // Entries up to the run's best level show their weapon; the rest are dark.
    auto entryShowing = [&](int id) -> CollectionSwordItem* {
        for (int i = 0; i < list->targetContent->childCount(); ++i) {
            auto* entry = list->targetContent->GetChild(i)->gameObject()->GetComponent<CollectionSwordItem>();
            if (entry != nullptr && entry->myId == id && entry->gameObject()->transform()->localScale().x > 0.0f) {
                return entry;
            }
        }
        return nullptr;
    };
    ASSERT_NE(entryShowing(9), nullptr);
    EXPECT_EQ(entryShowing(9)->iconImage->color(), Color::White());
    ASSERT_NE(entryShowing(10), nullptr);
    EXPECT_EQ(entryShowing(10)->iconImage->color(), (Color{0.0f, 0.0f, 0.0f, 1.0f}));

    // Scrolled to the end, the same objects show the last weapon.
    list->targetContent->set_anchoredPosition({0.0f, list->targetContent->rect().height});
    host.Step(3);
    EXPECT_NE(entryShowing(153), nullptr);
    EXPECT_EQ(list->targetContent->childCount(), objects);
}

// A guide quest touched before it is done plays the tutorial of its kind: each points at a
// control the player can press from the forging screen (with a weapon to sell), except the
// clip's, whose share button comes with the clip sharing.
TEST_F(TabBar, TheTutorialOfEachQuestKindPointsAtAControl) {
    data.swordLevel = 3;
    host.Step(2);
    UpgradeTabManager::instance->UpdateUI();
    for (std::int32_t k = 0; k < Rules::kQuestKindCount; ++k) {
        const auto kind = static_cast<Rules::QuestKind>(k);
        const std::string name(Rules::QuestKindName(kind));
        SCOPED_TRACE(name);
        TutorialManager::instance->PlayTutorial(name);
        host.Step(2);
        EXPECT_EQ(static_cast<bool>(TutorialManager::instance->bestOrderEndpoint), kind != Rules::QuestKind::ShareClip);
        TutorialManager::instance->StopTutorial();
        host.Step(2);
    }
}

class NewPlayer : public TabBar {
protected:
    NewPlayer() : TabBar(0) {}
};

TEST_F(NewPlayer, IsPointedAtTheHammerAndLaterAtTheSale) {
    host.Step(3);
    EXPECT_EQ(TutorialManager::targetGroupId, "GuideQuest");
    GameObject* hammer = UpgradeButton::instance->gameObject();  // lifted above the overlay
    ASSERT_TRUE(TutorialManager::instance->bestOrderEndpoint);
    EXPECT_EQ(TutorialManager::instance->bestOrderEndpoint->parentObject.get(), hammer->transform());
    // The line saying what to do shows with the cursor, and goes with it.
    Brannoc::Reflection::UI::Tutorial::CursorEndpoint& hold = *TutorialManager::instance->bestOrderEndpoint;
    ASSERT_EQ(hold.shownWithCursor.size(), 1u);
    GameObject* hint = hold.shownWithCursor.front().get();
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_EQ(data.tutorialIndex, 1);

    // The first record's panel, touched away, points at the sale.
    data.money = 1e6;
    data.hammerLevel = 269;
    UpgradeButton::graphPercent = 0.0f;
    CharacterManager::instance->StartRoutine(CharacterManager::instance->TryUpgradeSword());
    host.Step(2);
    ASSERT_EQ(data.swordLevel, 1);
    host.Press("Canvas/UpgradeSuccessTouchPanel");
    host.Step(2);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(data.tutorialIndex, 2);
    EXPECT_EQ(Saved().tutorialIndex, 2);
    EXPECT_EQ(TutorialManager::targetGroupId, "sellWeaponTutorial");
}

}  // namespace
