// What the ascension tab's shop and abilities show a player at 540 x 960, in English and
// Korean: the item tree with its states in their colours and the icons on their panels,
// and the six ability slots in the colours of their ranks with their texts.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "assist/sound_manager.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "progression/abilities/ability_item.h"
#include "progression/items/altagra_shop_item.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

constexpr const char* kGroup = "Canvas/UnderTabs/AscensionTab/Panel/AscensionTabGroup/";
constexpr const char* kItems = "ItemsView/Scroll/Viewport/Content/Items/";

class AscensionPictures : public ::testing::TestWithParam<const char*> {
protected:
    // Past the first quest (no tutorial) and a first ascension (the tab opens).
    FreshGameState fresh{
        {.quietAudio = true, .unloadTerms = true, .questIndex = 1, .ascensionCount = 1, .noTutorial = true}};
    GameHost host{GameScene::Build, 20261225};
    FrameGrabber pictures;
    PlayerDataClass& data = SaveManager::data;

    void SetUp() override {
        ASSERT_TRUE(Localization::Load());
        ASSERT_TRUE(Localization::SetLanguage(GetParam()));
        host.Step(2);
    }

    void OpenCategory(const char* button) {
        host.Press("Canvas/TabBar/AscensionTabButton");
        host.StepSeconds(0.5);
        host.Press(std::string(kGroup) + "Categories/" + button);
        host.StepSeconds(0.5);
    }

    GameObject* Node(const char* id) { return host.Find(std::string(kGroup) + kItems + id); }

    void Keep(const char* name) { ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string(name) + "_" + GetParam())); }
};

// Gold, or a red-to-yellow colour clearly warmer than it is blue.
bool Golden(Color c) { return c.r > 0.5f && c.g > 0.3f && c.r > c.b + 0.25f; }

TEST_P(AscensionPictures, TheShopTreeShowsItsIconsAndEachNodesStateInItsColour) {
    ASSERT_TRUE(pictures.ok());
    data.altagra = 60;
    OpenCategory("ItemsCategoryButton");
    const Frame tree = pictures.Draw();
    Keep("shop_tree");

    // Every node on screen carries its icon; the title's letters are drawn in either language.
    for (const char* id : {"IronOre", "CopperIngot", "BrownShoe", "RedCandy"}) {
        SCOPED_TRACE(id);
        GameObject* icon = Node(id)->GetComponent<AltagraShopItem>()->iconImage->gameObject();
        EXPECT_GT(pictures.Coverage(*icon, tree), 0.2) << "no icon on the node";
    }
    GameObject* title = host.Find(std::string(kGroup) + "ItemsView/Title");
    const double letters = pictures.Coverage(*title, tree);
    EXPECT_GT(letters, 0.03);
    EXPECT_LT(letters, 0.6);

    // A root the player can buy is bright; a node behind it is dimmed.
    const float buyable = Brightness(tree, BoxOf(*Node("IronOre")));
    const float locked = Brightness(tree, BoxOf(*Node("CopperIngot")));
    EXPECT_GT(buyable, locked + 0.05f);

    // Bought, the ore's panel turns gold and the ingot after it comes out of the dark.
    host.Press(std::string(kGroup) + kItems + "IronOre");
    host.StepSeconds(0.5);
    host.Press("PopupCanvas/Popups/AscensionItemDetail_Popup/BuyButton");
    host.StepSeconds(1.0);
    ASSERT_TRUE(data.GetAscensionItemEnabled("IronOre"));
    const Frame bought = pictures.Draw();
    Keep("shop_tree_bought");
    const PixelBox ore = BoxOf(*Node("IronOre"));
    const PixelBox rim{ore.x0 + 8, ore.y0 + 3, ore.x1 - 8, ore.y0 + 8};
    EXPECT_FALSE(Golden(Median(tree, rim))) << "the buyable panel is already gold";
    const Color edge = Median(bought, rim);
    EXPECT_TRUE(Golden(edge)) << edge.r << " " << edge.g << " " << edge.b;
    EXPECT_GT(Brightness(bought, BoxOf(*Node("CopperIngot"))), locked + 0.05f);
}

TEST_P(AscensionPictures, TheAbilitySlotsShowTheirRanksInTheirColoursWithTheirTexts) {
    ASSERT_TRUE(pictures.ok());
    data.altagraShopItemBought.Add("AbilitySpellBook");
    data.altagra = 1000;
    OpenCategory("AbilitiesCategoryButton");
    host.StepSeconds(1.0);  // the show-in
    host.Press(std::string(kGroup) + "AbilitiesView/RerollButton");
    host.StepSeconds(3.0);  // every flash played
    const Frame view = pictures.Draw();
    Keep("abilities");

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        GameObject* slot = host.Find(std::string(kGroup) + "AbilitiesView/AbilityItem" + std::to_string(i));
        auto* item = slot->GetComponent<AbilityItem>();
        const std::int32_t rank = data.abilityList[static_cast<std::size_t>(i)].rank;
        ASSERT_GE(rank, 1);
        // The panel's frame: a thin band along its top, clear of the text and the lock.
        const PixelBox panel = BoxOf(*item->backgroundImage->gameObject());
        const Color c = Median(view, {panel.x0 + 10, panel.y0 + 2, panel.x1 - 10, panel.y0 + 6});
        switch (rank) {
            case 1:
                EXPECT_TRUE(c.g > c.r + 0.05f && c.g > c.b + 0.05f) << "rank 1 is not green";
                break;
            case 2:
                EXPECT_TRUE(c.b > c.r + 0.05f && c.b > c.g) << "rank 2 is not blue";
                break;
            case 3:
                EXPECT_TRUE(Golden(c)) << "rank 3 is not gold";
                break;
            default:
                EXPECT_TRUE(c.r > c.g + 0.05f && c.b > c.g + 0.05f) << "rank 4 is not violet";
                break;
        }
        const double text = pictures.Coverage(*item->effectText->gameObject(), view);
        EXPECT_GT(text, 0.03) << "no text on the slot";
        EXPECT_LT(text, 0.6);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AscensionPictures, ::testing::Values("English", "Korean"));

}  // namespace
