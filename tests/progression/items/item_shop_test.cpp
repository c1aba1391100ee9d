// The ascension item shop in a scene of its own: the tree as the scene builds it from the
// shipped table (nodes, lines, their geometry and colours, the four node states), the
// detail dialog with its marks, the purchase and its guards, the sounds of each operation,
// and a table that does not read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assist/sound_manager.h"
#include "base/log.h"
#include "base/math.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "progression/items/altagra_shop_item.h"
#include "progression/items/altagra_shop_item_line.h"
#include "progression/items/altagra_shop_item_lines_manager.h"
#include "progression/items/ascension_item_detail_popup.h"
#include "rules/ascension_item_table.h"
#include "scene/game_scene.h"
#include "scene/scene_builders.h"
#include "support/built_assets.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "support/temp_folder.h"
#include "support/view_scene.h"
#include "ui/popup_manager.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;

namespace {

constexpr const char* kView = "Canvas/Ascension/ItemsView";
constexpr const char* kItems = "Canvas/Ascension/ItemsView/Scroll/Viewport/Content/Items";
constexpr const char* kLines = "Canvas/Ascension/ItemsView/Scroll/Viewport/Content/Lines";
constexpr const char* kDialog = "PopupCanvas/Popups/AscensionItemDetail_Popup";
constexpr const char* kBuySound = "Sounds/SFX/Upgrade2";
constexpr const char* kPop = "Sounds/SFX/pop";
// Half-transparent white, the tint expected on both the panel and the icon of a node whose
// prerequisites are missing.
constexpr Color kLocked{1.0f, 1.0f, 1.0f, 0.5f};

// What the shop needs of the game scene: the sounds, a view of the ascension tab's size
// (960 x 1180) and the dialogs.
void BuildShopScene() {
    // One context is handed from builder to builder, so the canvas comes first and the view and
    // the dialogs are added to what it set up.
    GameSceneContext ctx;
    ViewScene::BuildCanvas(ctx, true);
    GameObject* holder = ViewScene::BuildHolder(ctx, "Ascension", {960.0f, 1180.0f});
    // The view is stretched over the holder, so the holder's 960 x 1180 decides how much of the
    // tree the viewport can show.
    BuildAscensionItemsView(ctx, ViewScene::BuildStretched("ItemsView", holder->transform())->transform());
    BuildPopups(ctx);
}

// The generated art and sounds, loaded as the game loads them, with an optional root of
// the test's own in front (a table of its own); no sound device.
struct ShopAssets : FreshGameState {
    // The front root stays empty for the shipped table. A test that passes a folder must have
    // written its files there before the scene is built from them.
    explicit ShopAssets(const std::filesystem::path& front = {})
        : FreshGameState(
              {.quietAudio = true, .frontRoot = front, .gameTerms = true, .language = "English", .usLocale = true}) {}
};

// Parses the built table apart from the scene, so a test can compare the nodes with the rows they
// should have come from.
Rules::AscensionItemTable ShippedTable() {
    return Rules::ParseAscensionItemTable(ReadBuiltAsset(Rules::kAscensionItemTablePath));
}

using GameChecks::AllPlays;
using GameChecks::ExpectColor;

// Each test gets a newly built shop, and drives it either by touches through the host or by
// writing the player record and asking for a refresh.
class ItemShopTest : public ::testing::Test {
protected:
    // Declared before the host because members are constructed in this order: the scene builder
    // loads sprites, prefabs and the table, so the assets must be in place first. Destruction runs
    // the other way, scene before assets.
    ShopAssets assets;
    GameHost host{BuildShopScene, 14};
    // A reference to the live record, not a copy. Writing to it changes what the shop reads, but
    // the tree keeps its old look until something refreshes it.
    PlayerDataClass& data = SaveManager::data;

    void SetUp() override { host.Step(1); }

    // Nodes are found by name, which works because the tree names each one by its item id. The
    // pointer belongs to the scene and must not be deleted.
    AltagraShopItem* Item(const std::string& id) {
        return host.Find(std::string(kItems) + "/" + id)->GetComponent<AltagraShopItem>();
    }
    AltagraShopItemLinesManager* Shop() { return host.Find(kView)->GetComponent<AltagraShopItemLinesManager>(); }
    AscensionItemDetail_Popup* Dialog() { return host.Find(kDialog)->GetComponent<AscensionItemDetail_Popup>(); }
    GameObject* InDialog(const std::string& child) { return host.Find(std::string(kDialog) + "/" + child); }
    // Asks the popup manager rather than the dialog's object: after a purchase this is already
    // false while the dialog is still shrinking on screen.
    bool Open() const { return PopupManager::instance->IsOpen(GameScenePopupIndex::AscensionItemDetail_Popup); }
    // A touch on a node, and the pop-in run out.
    void Touch(const std::string& id) {
        host.Press(std::string(kItems) + "/" + id);
        host.StepSeconds(0.4);
    }
    // Which of the three is shown in the dialog's lower part.
    std::string Shown() {
        // Names are joined with a plus sign, so two parts shown together give for example
        // "BuyButton+AlreadyOwned" and fail a comparison with a single name. With none shown the
        // result is empty.
        std::string shown;
        for (const char* name : {"BuyButton", "AlreadyOwned", "NotYet"}) {
            // activeSelf reads the part's own flag, whatever its parents are, so the answer still
            // holds just after the dialog has closed.
            if (InDialog(name)->activeSelf()) shown += shown.empty() ? name : std::string("+") + name;
        }
        return shown;
    }
    // Lines are filed under the prerequisite: the id given here is the item that must be owned
    // first, and the result holds one line for each item that needs it. In the scene the same line
    // starts at the needing item, so the two directions are opposite.
    std::vector<AltagraShopItemLine*> LinesFrom(const std::string& id) {
        std::vector<AltagraShopItemLine*> out;
        // The shop hands out base pointers. A line of another type would come back as null here,
        // which the test of the whole tree checks for.
        for (TreeLineLine* line : Shop()->GetNextLines(id)) out.push_back(dynamic_cast<AltagraShopItemLine*>(line));
        return out;
    }
};

// --- The tree as built from the table ---------------------------------------------------

TEST_F(ItemShopTest, EveryItemOfTheTableIsANodeNamedByItsIdWithItsPricePrerequisitesAndLines) {
    const Rules::AscensionItemTable table = ShippedTable();
    ASSERT_TRUE(table.ok());
    // The size is pinned so that a row lost from the table is noticed; comparing nodes with rows
    // alone would still agree if both shrank.
    ASSERT_EQ(table.items.size(), 45u);
    EXPECT_EQ(host.Find(kItems)->transform()->childCount(), 45);
    int prerequisites = 0;
    for (const Rules::AscensionItemRow& row : table.items) {
        SCOPED_TRACE(row.id);
        AltagraShopItem* item = Item(row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemId, row.id);
        EXPECT_EQ(item->altagraPrice, row.price);
        // An assertion, not an expectation, because the loop below indexes prevItems by the row's
        // count and would run past the end of a shorter list.
        ASSERT_EQ(item->prevItems.size(), row.prerequisites.size());
        for (std::size_t i = 0; i < row.prerequisites.size(); ++i) {
            EXPECT_EQ(item->prevItems[i]->itemId, row.prerequisites[i]);
            // One line from this item to each prerequisite, kept under the prerequisite.
            int toThis = 0;
            for (AltagraShopItemLine* line : LinesFrom(row.prerequisites[i])) {
                ASSERT_NE(line, nullptr);
                // A line's position is its pivot, which stands on the needing item. Of all lines
                // filed under the prerequisite, only the one for this item therefore lies on the
                // node; z is left out of the distance.
                if ((line->transform()->position() - item->transform()->position()).xy().Magnitude() < 0.01f) ++toThis;
            }
            EXPECT_EQ(toThis, 1);
        }
        // Summed over all rows, this is the number of lines the tree should hold: an item with two
        // prerequisites adds two, a root adds none.
        prerequisites += static_cast<int>(row.prerequisites.size());
        EXPECT_EQ(item->iconImage->sprite(), Resources::Load<Sprite>(row.icon));
    }
    // Lines are drawn before the nodes, so the panels cover their ends.
    EXPECT_EQ(host.Find(kLines)->transform()->childCount(), prerequisites);
    EXPECT_LT(host.Find(kLines)->transform()->GetSiblingIndex(), host.Find(kItems)->transform()->GetSiblingIndex());
}

// Known answers from the table's positions (y down in the table, up on the canvas).
TEST_F(ItemShopTest, LinesRunFromTheItemToItsPrerequisiteWithWidthAndAngleOfTheirDistance) {
    // The item comes first and its prerequisite second. The width is the distance between them and
    // the angle is counter-clockwise from the right: 220 across and 220 up give 220 x sqrt(2) =
    // 311.127 at 45 degrees.
    struct Case {
        const char* from;
        const char* to;
        float width;
        float degrees;
    };
    const Case cases[] = {
        {"CopperIngot", "IronOre", 311.12698f, 45.0f},  // (120, 340) -> (340, 120)
        {"BrownShoe", "IronOre", 220.0f, 90.0f},        // straight up
        {"RedCandy", "IronOre", 311.12698f, 135.0f},    // up and to the left
        {"RedSkull", "YellowShoe", 311.12698f, 45.0f},  // the second prerequisite
        {"RedSkullShield", "RedShield", 311.12698f, 135.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const Vector3 start = Item(c.from)->transform()->position();
        AltagraShopItemLine* found = nullptr;
        // The search goes through the prerequisite's lines and picks the one standing on the item.
        // For IronOre there are three, told apart only by where they start.
        for (AltagraShopItemLine* line : LinesFrom(c.to)) {
            if ((line->transform()->position() - start).xy().Magnitude() < 0.01f) found = line;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->gameObject()->rectTransform()->rect().width, c.width, 1e-3f);
        EXPECT_NEAR(found->transform()->localEulerAngles().z, c.degrees, 1e-3f);
    }
}

TEST_F(ItemShopTest, ALineFromTheTemplateStretchesBetweenAnyTwoPoints) {
    Transform* content = host.Find(kItems)->transform()->parent();
    // Makes a bare node at a chosen place, so the line's geometry is tested without the table.
    // Positions count upwards, so a more negative y lies lower.
    auto node = [content](const char* name, Vector2 at) {
        GameObject* go = GameObject::CreateUI(name, content);
        go->rectTransform()->Place({0.0f, 1.0f}, {0.5f, 0.5f}, at, {40.0f, 40.0f});
        return go->transform();
    };
    Transform* from = node("From", {100.0f, -100.0f});
    Transform* to = node("To", {130.0f, -140.0f});  // (30, -40) away: a 3-4-5 triangle
    GameObject* go = Resources::Instantiate("Prefabs/AltagraShopItemLine", host.Find(kLines)->transform());
    ASSERT_NE(go, nullptr);
    auto* line = go->GetComponent<AltagraShopItemLine>();
    ASSERT_NE(line, nullptr);
    // Taken before Init, which must stretch the width only; the thickness has to stay what the
    // template gives.
    const float height = go->rectTransform()->rect().height;
    line->Init(from, to);
    EXPECT_NEAR(go->rectTransform()->rect().width, 50.0f, 1e-3f);
    EXPECT_NEAR(go->rectTransform()->rect().height, height, 1e-3f);
    // The target lies 30 right and 40 down, so the angle is atan2(-40, 30), about -53.13 degrees.
    // The expected value is signed, not the equal turn of 306.87.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, -53.130102f, 1e-3f);
    // The pivot is the starting end: the line stands on from.
    EXPECT_NEAR((go->transform()->position() - from->position()).xy().Magnitude(), 0.0f, 1e-3f);

    line->SetColor(true);
    ExpectColor(go->GetComponent<Image>()->color(), line->activatedColor);
    // Switched back as well, so that a line which could only light up would fail. Comparing with
    // the line's own colours leaves the palette free to change.
    line->SetColor(false);
    ExpectColor(go->GetComponent<Image>()->color(), line->unactivatedColor);
}

// --- The four node states -------------------------------------------------------------

TEST_F(ItemShopTest, ANodeShowsTheStateOfItsItemAndSwitchesAtThePriceOnTheNextRefresh) {
    // Pictures of the test's own, so that the four panels differ whatever the art holds.
    const auto locked = std::make_shared<Sprite>(nullptr, "locked");
    // The checks compare sprite pointers, not pixels, so these need no picture behind them.
    const auto owned = std::make_shared<Sprite>(nullptr, "owned");
    const auto buyable = std::make_shared<Sprite>(nullptr, "buyable");
    const auto red = std::make_shared<Sprite>(nullptr, "red");
    // Only the nodes used by the cases get the test's sprites; the others keep the panels the
    // scene gave them.
    for (const char* id : {"IronOre", "CopperIngot", "RedSkull"}) {
        AltagraShopItem* item = Item(id);
        item->unactivatedPanel() = locked;
        item->activatedPanel() = owned;
        item->halfActivatedPanel() = buyable;
        item->halfActivatedPanelRed() = red;
    }
    struct Case {
        const char* name;
        const char* id;
        std::vector<const char*> owned;
        std::int32_t altagra;
        std::shared_ptr<Sprite> panel;
        bool dimmed;
    };
    // The cases fix the order of the decision: ownership first, then prerequisites, then price.
    // IronOre costs 50 and CopperIngot 100, so 50 and 49, or 100 and 99, stand on either side of
    // the switch. Ownership wins even with no altagra or with prerequisites missing, while wealth
    // cannot replace a prerequisite. RedSkull lacks its second one, YellowShoe.
    const Case cases[] = {
        {"a root at exactly its price", "IronOre", {}, 50, buyable, false},
        {"a root one below its price", "IronOre", {}, 49, red, false},
        {"owned, with nothing left", "IronOre", {"IronOre"}, 0, owned, false},
        {"prerequisite missing, however rich", "CopperIngot", {}, 1000000, locked, true},
        {"prerequisite owned, at exactly the price", "CopperIngot", {"IronOre"}, 100, buyable, false},
        {"prerequisite owned, one below", "CopperIngot", {"IronOre"}, 99, red, false},
        {"one of two prerequisites owned",
         "RedSkull",
         {"IronOre", "CopperIngot", "IronIngot", "SilverIngot", "WhiteSkull"},
         1000000,
         locked,
         true},
        {"owned, its prerequisites not", "CopperIngot", {"CopperIngot"}, 0, owned, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since what an earlier case owned would otherwise unlock nodes in
        // the next.
        data.altagraShopItemBought.Clear();
        for (const char* id : c.owned) data.altagraShopItemBought.Add(id);
        data.altagra = c.altagra;
        Shop()->UpdateAltagraShopItemStatus();
        AltagraShopItem* item = Item(c.id);
        EXPECT_EQ(item->panelImage->sprite(), c.panel);
        // Running short of altagra changes the panel but does not dim it; the half-transparent
        // tint is kept for missing prerequisites.
        ExpectColor(item->panelImage->color(), c.dimmed ? kLocked : Color::White());
        ExpectColor(item->iconImage->color(), c.dimmed ? kLocked : Color::White());
    }

    // Crossing the price shows only at the next refresh.
    data.altagraShopItemBought.Clear();
    // At 50 the node is refreshed as buyable. Dropping to 49 leaves that panel standing until the
    // next refresh turns it red, and returning to 50 turns it back.
    data.altagra = 50;
    Shop()->UpdateAltagraShopItemStatus();
    data.altagra = 49;
    EXPECT_EQ(Item("IronOre")->panelImage->sprite(), buyable);
    Shop()->UpdateAltagraShopItemStatus();
    EXPECT_EQ(Item("IronOre")->panelImage->sprite(), red);
    data.altagra = 50;
    Shop()->UpdateAltagraShopItemStatus();
    EXPECT_EQ(Item("IronOre")->panelImage->sprite(), buyable);
}

TEST_F(ItemShopTest, TheTreeWiresThePanelPicturesOfTheFourStates) {
    AltagraShopItem* item = Item("IronOre");
    for (const char* path : {"Sprites/ItemPanels/Unactivated", "Sprites/ItemPanels/Activated",
                             "Sprites/ItemPanels/HalfActivated", "Sprites/ItemPanels/HalfActivatedRed"}) {
        // Checked first because two failed loads are both null and would compare equal below,
        // hiding a missing picture.
        EXPECT_NE(Resources::Load<Sprite>(path), nullptr) << path;
    }
    EXPECT_EQ(item->unactivatedPanel(), Resources::Load<Sprite>("Sprites/ItemPanels/Unactivated"));
    EXPECT_EQ(item->activatedPanel(), Resources::Load<Sprite>("Sprites/ItemPanels/Activated"));
    EXPECT_EQ(item->halfActivatedPanel(), Resources::Load<Sprite>("Sprites/ItemPanels/HalfActivated"));
    EXPECT_EQ(item->halfActivatedPanelRed(), Resources::Load<Sprite>("Sprites/ItemPanels/HalfActivatedRed"));
}

// A line follows its prerequisite end only. Owning IronOre lights the lines to all three items
// that need it, though none of them is bought.
TEST_F(ItemShopTest, TheLinesLeavingAnOwnedItemLightUpEvenToItemsNotBought) {
    data.altagraShopItemBought.Add("IronOre");
    Shop()->UpdateAltagraShopItemStatus();
    const std::vector<AltagraShopItemLine*> fromOre = LinesFrom("IronOre");
    ASSERT_EQ(fromOre.size(), 3u);  // to the copper ingot, the brown shoe, the red candy
    for (AltagraShopItemLine* line : fromOre) {
        EXPECT_TRUE(line->isActivated());
        ExpectColor(line->GetComponent<Image>()->color(), line->activatedColor);
    }
    const std::vector<AltagraShopItemLine*> fromCopper = LinesFrom("CopperIngot");
    // The single line filed under CopperIngot stays dark: IronOre is owned, but the ingot at this
    // line's prerequisite end is not.
    ASSERT_EQ(fromCopper.size(), 1u);
    EXPECT_FALSE(fromCopper[0]->isActivated());
    ExpectColor(fromCopper[0]->GetComponent<Image>()->color(), fromCopper[0]->unactivatedColor);
    EXPECT_TRUE(LinesFrom("RedSkull").empty());  // the end of a chain leads nowhere
}

TEST_F(ItemShopTest, WithTheShopDisabledANodeRefreshLeavesTheLinesAsTheyAre) {
    AltagraShopItemLinesManager* shop = Shop();
    EXPECT_EQ(AltagraShopItemLinesManager::instance, shop);
    // Disabling the view withdraws the shared instance, so whatever looks the shop up through it
    // must cope with null.
    host.Find(kView)->SetActive(false);
    EXPECT_EQ(AltagraShopItemLinesManager::instance, nullptr);

    data.altagraShopItemBought.Add("IronOre");
    data.altagra = 0;
    // Refreshes this node directly, not through the shop. Its panel changes to owned, even with no
    // altagra, but the lines stay dark while no shop instance is there.
    Item("IronOre")->UpdatePanelImage();
    // The lines are asked of the component itself, so they can still be read while the instance is
    // null.
    for (AltagraShopItemLine* line : LinesFrom("IronOre")) EXPECT_FALSE(line->isActivated());
    EXPECT_EQ(Item("IronOre")->panelImage->sprite(), Item("IronOre")->activatedPanel());

    // Shown again, the shop is the instance and refreshes every node at once.
    host.Find(kView)->SetActive(true);
    EXPECT_EQ(AltagraShopItemLinesManager::instance, shop);
    // Nothing but enabling the view happened in between, so showing the shop must itself catch up
    // with purchases made while it was hidden.
    for (AltagraShopItemLine* line : LinesFrom("IronOre")) EXPECT_TRUE(line->isActivated());
}

TEST_F(ItemShopTest, IronOreLiesInsideTheViewBeforeAnyScrolling) {
    const RectTransform* viewport = host.Find(std::string(kView) + "/Scroll/Viewport")->rectTransform();
    const RectTransform* ore = Item("IronOre")->gameObject()->rectTransform();
    // The node's whole rectangle must fit, not just its centre, so that a new player sees the
    // first item uncut.
    EXPECT_TRUE(GameChecks::LiesInside(GameChecks::SpanOf(*ore), GameChecks::SpanOf(*viewport)));
}

// --- The dialog --------------------------------------------------------------------------

TEST_F(ItemShopTest, ATouchOpensTheDialogSilentlyWithTheItemsTextsIconAndPrice) {
    data.altagra = 2000;
    // The chain up to SilverIngot is owned, and 2000 covers its price, so the dialog has to offer
    // an enabled button.
    data.altagraShopItemBought.Add("IronOre");
    data.altagraShopItemBought.Add("CopperIngot");
    data.altagraShopItemBought.Add("IronIngot");
    Shop()->UpdateAltagraShopItemStatus();
    // Sounds are stopped before counting because a clip that is still live may restart without
    // raising its count, which would hide a play.
    SoundManager::instance->StopAll();
    const int sounds = AllPlays();
    Touch("SilverIngot");
    ASSERT_TRUE(Open());
    // The touch includes 0.4 seconds of stepping, so this covers the opening animation as well as
    // the press.
    EXPECT_EQ(AllPlays(), sounds);
    // Compares the term, not the translated words, so the check does not depend on the language's
    // texts.
    EXPECT_EQ(InDialog("TitleBand/Title")->GetComponent<LocalizedText>()->term(), "AscensionItemTitle_SilverIngot");
    EXPECT_EQ(InDialog("EffectText")->GetComponent<LocalizedText>()->term(), "AscensionItemContext_SilverIngot");
    EXPECT_EQ(InDialog("IconFrame/Icon")->GetComponent<Image>()->sprite(), Item("SilverIngot")->iconImage->sprite());
    EXPECT_EQ(InDialog("Cost/CostText")->GetComponent<Text>()->text(), "1.0A");  // GetValueWithUnit
    EXPECT_EQ(Shown(), "BuyButton");
    EXPECT_TRUE(InDialog("BuyButton")->GetComponent<Button>()->interactable());
    // The dialog holds the node itself, not just its id.
    EXPECT_EQ(Dialog()->parsedArgs.item.get(), Item("SilverIngot"));
}

TEST_F(ItemShopTest, TheDialogShowsOwnedFirstThenNotYetThenTheButton) {
    struct Case {
        const char* name;
        const char* id;
        std::vector<const char*> owned;
        std::int32_t altagra;
        const char* shown;
        bool interactable;  // the buy button, when shown
    };
    // CopperIngot with 1000 altagra ends in three different ways depending on what is owned, so
    // the order of the checks matters: owned hides a missing prerequisite, and a missing
    // prerequisite hides the price. Being short still shows the button, only disabled.
    const Case cases[] = {
        {"owned", "IronOre", {"IronOre"}, 0, "AlreadyOwned", false},
        // An item owned under an older tree whose prerequisites it lacks now.
        {"owned, prerequisite not", "CopperIngot", {"CopperIngot"}, 1000, "AlreadyOwned", false},
        {"prerequisite missing", "CopperIngot", {}, 1000, "NotYet", false},
        {"buyable, at exactly the price", "CopperIngot", {"IronOre"}, 100, "BuyButton", true},
        {"buyable, one below", "CopperIngot", {"IronOre"}, 99, "BuyButton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.altagraShopItemBought.Clear();
        for (const char* id : c.owned) data.altagraShopItemBought.Add(id);
        data.altagra = c.altagra;
        // The tree is not refreshed before the touch, so the dialog has to work from the player
        // record and not from the node's panel.
        Touch(c.id);
        EXPECT_EQ(Shown(), c.shown);
        if (std::string(c.shown) == "BuyButton") {
            EXPECT_EQ(InDialog("BuyButton")->GetComponent<Button>()->interactable(), c.interactable);
        }
        // Closed between cases so that the next touch opens the dialog anew and reads the
        // prerequisites again.
        PopupManager::instance->HidePopupAll();
    }
}

TEST_F(ItemShopTest, TheDialogKeepsThePrerequisitesAsTheyWereAtTheTouch) {
    data.altagra = 1000;
    Touch("CopperIngot");
    ASSERT_EQ(Shown(), "NotYet");
    // The prerequisite is bought while the dialog is open (as another screen might).
    data.altagraShopItemBought.Add("IronOre");
    // A refresh of the open dialog keeps the answer taken at the touch, so the part shown does not
    // switch under the player's finger.
    Dialog()->UpdateActivateStatus();
    EXPECT_EQ(Shown(), "NotYet");
    // Called directly because no button is shown. With 1000 altagra the price of 100 is no
    // obstacle; only the prerequisites kept from the touch can refuse it.
    Dialog()->PurchaseItem();
    EXPECT_FALSE(data.GetAscensionItemEnabled("CopperIngot"));
    EXPECT_EQ(data.altagra, 1000);
    // A new touch reads them again.
    PopupManager::instance->HidePopupAll();
    Touch("CopperIngot");
    EXPECT_EQ(Shown(), "BuyButton");
}

TEST_F(ItemShopTest, BuyingPaysRecordsSavesRefreshesTheTreePlaysOnceAndCloses) {
    // Chosen so that the 80 left after paying 50 separates the newly opened nodes: CopperIngot at
    // 100 turns red, while BrownShoe is still affordable.
    data.altagra = 130;
    Shop()->UpdateAltagraShopItemStatus();
    Touch("IronOre");
    SoundManager::instance->StopAll();
    const int sounds = AllPlays();
    const int buys = GameChecks::Plays(kBuySound);
    // No time is stepped after the press, so payment, saving, refresh, sound and closing must all
    // happen within it.
    host.Press(std::string(kDialog) + "/BuyButton");

    EXPECT_EQ(data.altagra, 80);
    EXPECT_TRUE(data.GetAscensionItemEnabled("IronOre"));
    // Read back from the save, not from memory, so a purchase that was only recorded in the live
    // data would fail here.
    const PlayerDataClass saved = GameChecks::Saved();
    EXPECT_EQ(saved.altagra, 80);
    EXPECT_TRUE(saved.GetAscensionItemEnabled("IronOre"));
    // The node, its lines and the nodes it opens are refreshed at once.
    EXPECT_EQ(Item("IronOre")->panelImage->sprite(), Item("IronOre")->activatedPanel());
    for (AltagraShopItemLine* line : LinesFrom("IronOre")) EXPECT_TRUE(line->isActivated());
    EXPECT_EQ(Item("CopperIngot")->panelImage->sprite(), Item("CopperIngot")->halfActivatedPanelRed());
    EXPECT_EQ(Item("BrownShoe")->panelImage->sprite(), Item("BrownShoe")->halfActivatedPanel());
    // One sound, the purchase's: no click, no pop.
    EXPECT_EQ(GameChecks::Plays(kBuySound), buys + 1);
    // With the purchase sound up by one and the total up by one as well, there is no room for any
    // other clip.
    EXPECT_EQ(AllPlays(), sounds + 1);
    EXPECT_EQ(Shown(), "AlreadyOwned");
    EXPECT_FALSE(Open());

    // The stars play beside the dialog, over its icon, while the dialog shrinks away.
    ParticleSystem* stars = Dialog()->boughtParticle.get();
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->gameObject()->activeInHierarchy());
    EXPECT_TRUE(stars->isPlaying());
    // As a child of the dialog, the stars would shrink and vanish with it; as its sibling they can
    // play on.
    EXPECT_FALSE(stars->transform()->IsChildOf(Dialog()->transform()));
    EXPECT_EQ(stars->transform()->parent(), Dialog()->transform()->parent());
    // The dialog is opened again with the same item, so that the icon is back in its place when
    // the two positions are compared.
    PopupManager::instance->Popup(GameScenePopupIndex::AscensionItemDetail_Popup, Dialog()->parsedArgs, false);
    EXPECT_NEAR((stars->transform()->position() - InDialog("IconFrame/Icon")->transform()->position()).xy().Magnitude(),
                0.0f, 1e-3f);
}

TEST_F(ItemShopTest, ASecondPurchaseCallChargesNothing) {
    data.altagra = 1000;
    Touch("IronOre");
    // The pointer is kept over the first purchase: closing the dialog hides it but does not
    // destroy the component.
    AscensionItemDetail_Popup* dialog = Dialog();
    dialog->PurchaseItem();
    ASSERT_EQ(data.altagra, 950);
    SoundManager::instance->StopAll();
    const int sounds = AllPlays();
    // Enough altagra is left for a second 50, so ownership alone has to stop this call.
    dialog->PurchaseItem();
    EXPECT_EQ(data.altagra, 950);
    // One entry, so the refused call did not record the item twice either.
    EXPECT_EQ(data.altagraShopItemBought.size(), 1u);
    EXPECT_EQ(AllPlays(), sounds);
}

TEST_F(ItemShopTest, ShortOfAltagraTheButtonIsDeadAndAPurchaseDoesNothing) {
    data.altagra = 49;
    Touch("IronOre");
    ASSERT_EQ(Shown(), "BuyButton");
    EXPECT_FALSE(InDialog("BuyButton")->GetComponent<Button>()->interactable());
    SoundManager::instance->StopAll();
    const int sounds = AllPlays();
    // A copy of the whole record, so a change in any compared field shows, not only one in the
    // altagra or the items.
    const PlayerDataClass before = data;
    host.Press(std::string(kDialog) + "/BuyButton");
    // The press tests the disabled button; this call goes past it and tests the price check inside
    // the purchase itself.
    Dialog()->PurchaseItem();
    EXPECT_EQ(data, before);
    EXPECT_EQ(AllPlays(), sounds);
    // A refused purchase leaves the dialog open, unlike a successful one, which closes it.
    EXPECT_TRUE(Open());
}

// The sounds of each operation of the shop, counted over every clip.
TEST_F(ItemShopTest, EachOperationPlaysItsOwnSoundsOnly) {
    // The setup runs before the counters are copied, so opening the dialog is not counted in the
    // close and buy cases. An empty sound map means that the operation must be silent.
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void()> run;
        std::map<std::string, int> sounds;
        bool open;  // afterwards
    };
    const auto none = [] {};
    const auto touchOre = [this] { Touch("IronOre"); };
    const std::vector<Case> cases = {
        {"node touch, not yet buyable", none, [this] { Touch("BrownShoe"); }, {}, true},
        {"node touch, buyable", none, touchOre, {}, true},
        {"close", touchOre, [this] { host.Press(std::string(kDialog) + "/CloseButton"); }, {{kPop, 1}}, false},
        {"buy", touchOre, [this] { host.Press(std::string(kDialog) + "/BuyButton"); }, {{kBuySound, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.altagra = 1000;
        data.altagraShopItemBought.Clear();
        c.setup();
        SoundManager::instance->StopAll();
        // A real copy is needed, since the manager goes on counting in its own map during the run.
        const std::map<std::string, int, std::less<>> before = SoundManager::instance->audioIdCounter;
        c.run();
        std::map<std::string, int> played;
        for (const auto& [clip, n] : SoundManager::instance->audioIdCounter) {
            const auto was = before.find(clip);
            // A clip heard for the first time has no earlier entry and counts from zero. One that
            // went from 2 to 3 gives 1, and clips that did not change are left out of the result.
            const int diff = n - (was == before.end() ? 0 : was->second);
            if (diff != 0) played[clip] = diff;
        }
        EXPECT_EQ(played, c.sounds);
        EXPECT_EQ(Open(), c.open);
        PopupManager::instance->HidePopupAll();
        // Time for the closing animation to finish, so that the next case does not start with the
        // dialog half gone.
        host.StepSeconds(0.4);
    }
}

TEST_F(ItemShopTest, TheCloseButtonsPopRewinds) {
    Touch("IronOre");
    SoundManager::instance->StopAll();
    const int pops = GameChecks::Plays(kPop);
    host.Press(std::string(kDialog) + "/CloseButton");
    EXPECT_EQ(GameChecks::Plays(kPop), pops + 1);
    EXPECT_FALSE(Open());
    // At once again: the live pop restarts instead of a second one starting.
    Touch("IronOre");
    // The second touch steps only 0.4 seconds, so the first pop is still live at this press. A
    // restart is not a new play, which is why the count stays at one more than at the start.
    host.Press(std::string(kDialog) + "/CloseButton");
    EXPECT_EQ(GameChecks::Plays(kPop), pops + 1);
    EXPECT_FALSE(Open());
}

// --- A table that does not read -----------------------------------------------------------

TEST(ItemShopTableTest, ATableThatDoesNotReadGivesAnEmptyShopAndSaysWhereItFailed) {
    // This test stands outside the fixture because the broken table must be on disk before the
    // assets and the scene are set up.
    TempFolder front{"ferrowin-items"};
    std::filesystem::create_directories(front.path() / "data");
    {
        // The inner block closes the stream, so the file is completely written before anything
        // reads it.
        std::ofstream out(front.path() / Rules::kAscensionItemTablePath, std::ios::binary);
        out << "id,price,prerequisites,x,y,icon\nIronOre,50,,340,120,Sprites/Items/IronOre\nCopperIngot,cheap,"
               "IronOre,120,340,Sprites/Items/CopperIngot\n";
    }
    ShopAssets assets(front.path());
    // Capturing starts before the host is created, because the table is read while the scene is
    // being built.
    LogCapture log;
    GameHost host{BuildShopScene, 14};
    host.Step(2);
    // One bad row empties the whole shop: the valid IronOre row gives no node either, so a
    // half-built tree is not shown.
    EXPECT_EQ(host.Find(kItems)->transform()->childCount(), 0);
    EXPECT_EQ(host.Find(kLines)->transform()->childCount(), 0);
    int errorsOnLine3 = 0;
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Error && line.text.find("line 3") != std::string::npos) ++errorsOnLine3;
    }
    // Exactly one, so the failure is reported with its place and is not repeated on the steps that
    // follow.
    EXPECT_EQ(errorsOnLine3, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "the item shop is empty"), 1);
    // The dialog is still there for its slot.
    EXPECT_NE(host.Find(kDialog)->GetComponent<AscensionItemDetail_Popup>(), nullptr);
}

}  // namespace
