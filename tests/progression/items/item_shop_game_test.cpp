// The ascension item shop in the real game scene: reached from the tab bar, its tree in
// view, and what a purchase changes beyond the shop: the durability row at once, the locks
// of the ascension screens' tabs, the sounds and no coins.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "forging/durability/sword_durability_manager.h"
#include "progression/items/altagra_shop_item_lines_manager.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;

namespace {

constexpr const char* kTabButton = "Canvas/TabBar/AscensionTabButton";
constexpr const char* kGroup = "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup";
constexpr const char* kItemsButton =
    "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/Categories/ItemsCategoryButton";
constexpr const char* kViewport = "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/ItemsView/Scroll/Viewport";
constexpr const char* kItems =
    "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/ItemsView/Scroll/Viewport/Content/Items";
constexpr const char* kBuy = "PopupCanvas/Popups/AscensionItemDetail_Popup/BuyButton";
constexpr const char* kHearts = "World/Weapon/DurabilityHearts";

class ItemShopInTheGame : public ::testing::Test {
protected:
    // Past the first quest, so that no tutorial runs, and past a first ascension, so that
    // the ascension tab opens.
    FreshGameState fresh{{.quietAudio = true,
                          .gameTerms = true,
                          .usLocale = true,
                          .questIndex = 1,
                          .ascensionCount = 1,
                          .noTutorial = true}};
    GameHost host{GameScene::Build, 20261225};
    PlayerDataClass& data = SaveManager::data;

    void SetUp() override { host.Step(2); }

    // The way a player goes: the tab bar's button, the items category, the node.
    void OpenShop() {
        host.Press(kTabButton);
        host.StepSeconds(0.4);
        host.Press(kItemsButton);
        host.StepSeconds(0.4);
    }
    void Buy(const std::string& id) {
        host.Press(std::string(kItems) + "/" + id);
        host.StepSeconds(0.4);
        ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::AscensionItemDetail_Popup));
        host.Press(kBuy);
    }
    int HeldHearts() {
        Transform* row = host.Find(kHearts)->transform();
        int held = 0;
        for (int i = 0; i < row->childCount(); ++i) held += row->GetChild(i)->GetChild(0)->gameObject()->activeSelf();
        return held;
    }
    // Pooled effects in flight (coins, flying pictures); the sound sources are pooled too.
    static int ActivePooledEffects() {
        int active = 0;
        for (const auto& ref : Brannoc::Assist::ResourceObjectPooler::instance->pooledObjects) {
            if (ref && ref->activeInHierarchy() && ref->name() != SoundManager::kAudioSourcePrefab) ++active;
        }
        return active;
    }
};

TEST_F(ItemShopInTheGame, IronOreLiesInsideTheViewAndTheScreenWhenTheShopOpens) {
    OpenShop();
    ASSERT_NE(AltagraShopItemLinesManager::instance, nullptr);  // the view is shown
    const RectTransform* viewport = host.Find(kViewport)->rectTransform();
    const RectTransform* ore = host.Find(std::string(kItems) + "/IronOre")->rectTransform();
    EXPECT_TRUE(GameChecks::LiesInside(GameChecks::SpanOf(*ore), GameChecks::SpanOf(*viewport)));
    // The viewport itself is on the canvas (1080 x 1920, any screen of that shape).
    EXPECT_TRUE(GameChecks::LiesInside(GameChecks::SpanOf(*viewport), {{0.0f, 0.0f}, {1080.0f, 1920.0f}}));
}

TEST_F(ItemShopInTheGame, BuyingIronOreRaisesTheMaximumAndTheCurrentDurabilityAtOnce) {
    struct Case {
        const char* name;
        bool costume2;  // one more heart
        std::int32_t durability;
        std::int32_t maxAfter;
        std::int32_t durabilityAfter;
    };
    const Case cases[] = {
        {"one full heart", false, 1, 2, 2},
        {"two hearts, one lost", true, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.altagra = 60;
        data.altagraShopItemBought.Clear();
        data.costumeUnlocked.at(2) = c.costume2;
        data.swordMaxDurability = SwordDurabilityManager::ComputeMaxDurability(data);
        data.swordDurability = c.durability;
        SwordDurabilityManager::instance->InitSwordDurability();
        OpenShop();
        SoundManager::instance->StopAll();
        const std::map<std::string, int, std::less<>> before = SoundManager::instance->audioIdCounter;
        const int pooled = ActivePooledEffects();

        Buy("IronOre");
        EXPECT_EQ(data.altagra, 10);
        EXPECT_EQ(data.swordMaxDurability, c.maxAfter);
        EXPECT_EQ(data.swordDurability, c.durabilityAfter);
        EXPECT_EQ(host.Find(kHearts)->transform()->childCount(), c.maxAfter);
        EXPECT_EQ(HeldHearts(), c.durabilityAfter);
        // On disk at once too: a quit now keeps the new heart.
        const PlayerDataClass saved = GameChecks::Saved();
        EXPECT_EQ(saved.swordMaxDurability, c.maxAfter);
        EXPECT_EQ(saved.swordDurability, c.durabilityAfter);
        EXPECT_TRUE(saved.GetAscensionItemEnabled("IronOre"));

        // The purchase's sound only (the music may start over after the stop), and no coins fly.
        host.StepSeconds(0.5);
        std::map<std::string, int> played;
        for (const auto& [clip, n] : SoundManager::instance->audioIdCounter) {
            const auto was = before.find(clip);
            const int diff = n - (was == before.end() ? 0 : was->second);
            if (diff != 0 && clip.starts_with("Sounds/SFX/")) played[clip] = diff;
        }
        EXPECT_EQ(played, (std::map<std::string, int>{{"Sounds/SFX/Upgrade2", 1}}));
        EXPECT_EQ(ActivePooledEffects(), pooled);
        PopupManager::instance->HidePopupAll();
        host.Press("Canvas/UnderTabs/AscensionTab/Shade");
        host.StepSeconds(0.5);
    }
}

TEST_F(ItemShopInTheGame, BuyingATabsItemTakesThatTabsLockAwayAtOnce) {
    struct Case {
        const char* item;
        const char* button;
        const char* view;
    };
    const Case cases[] = {
        {"HammerTransRuby", "HammerTransCategoryButton", "HammerTransView"},
        {"AbilitySpellBook", "AbilitiesCategoryButton", "AbilitiesView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        data.altagra = 1000;
        const std::string button = std::string(kGroup) + "/Categories/" + c.button;
        OpenShop();
        ASSERT_TRUE(host.Find(button + "/Lock")->activeSelf());
        Buy(c.item);
        EXPECT_TRUE(data.GetAscensionItemEnabled(c.item));
        EXPECT_FALSE(host.Find(button + "/Lock")->activeSelf());
        host.StepSeconds(0.4);
        host.Press(button);
        host.StepSeconds(0.4);
        EXPECT_TRUE(host.Find(std::string(kGroup) + "/" + c.view)->activeSelf());
        EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
        host.Press("Canvas/UnderTabs/AscensionTab/Shade");
        host.StepSeconds(0.5);
    }
}

}  // namespace
