// The costume list in the shop tab of the real game scene: what each entry shows, buying
// (the alert, the question, the payment and what it changes at once), wearing, and the
// sounds and coins of each.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/coin_burst.h"
#include "effects/gem_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/scroll_rect.h"
#include "forging/attempt/character_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "progression/costumes/costume_list_item.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/alert_popup.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;

namespace {

constexpr const char* kShopButton = "Canvas/TabBar/ShopTabButton";
constexpr const char* kPanel = "Canvas/UnderTabs/ShopTab/Panel";
constexpr const char* kView = "Canvas/UnderTabs/ShopTab/Panel/CostumeTabView";
constexpr const char* kYes = "PopupCanvas/Popups/TwoWay_Popup/YesButton";
constexpr const char* kAlert = "PopupCanvas/Popups/Alert_Popup";
constexpr const char* kAutoLock = "Canvas/ForgeScreen/AutoUpgradeButton/Lock";

constexpr const char* kPop = "Sounds/SFX/pop";
constexpr const char* kPaid = "Sounds/SFX/SwordUpgradeSuccessTouch_PanelClose";
constexpr const char* kClick = "Sounds/SFX/ButtonClick";

class CostumeShop : public ::testing::Test {
protected:
    // Past the first quest: no tutorial holds the controls.
    FreshGameState fresh{{.gameTerms = true, .questIndex = 1, .noTutorial = true}};
    GameHost host{GameScene::Build, 20261225};
    PlayerDataClass& data = SaveManager::data;

    static int Plays(const char* clip) { return GameChecks::Plays(clip); }

    ListItemManagerScript* List() { return host.Find(kView)->GetComponent<ListItemManagerScript>(); }
    RectTransform* Content() { return List()->targetContent.get(); }

    void OpenShop() {
        host.Step(2);
        host.Press(kShopButton);
        host.StepSeconds(0.4);
        ASSERT_TRUE(host.Find(kPanel)->activeSelf());
    }

    // The entry object that shows costume k now, or null when none does.
    CostumeListItem* Entry(std::int32_t k) {
        for (const ListItemManagerScript::Entry& e : List()->myScrollContents) {
            if (e.index == k && e.item) return dynamic_cast<CostumeListItem*>(e.item.get());
        }
        return nullptr;
    }

    // Scrolls the list so that content y is `y` and lets the list rebind its rows.
    void ScrollTo(float y) {
        RectTransform* content = Content();
        content->set_localPosition({content->localPosition().x, y, 0.0f});
        host.Step(2);
    }

    // A finger on the middle of the object, through the event system: what lies on top gets it.
    static void Tap(GameObject* go) {
        auto* rect = go->rectTransform();
        const Rect r = rect->rect();
        const Vector2 centre = rect->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f}).xy();
        EventSystem events;
        events.PointerDown(centre);
        events.PointerUp(centre);
    }
    void TapPurchase(std::int32_t k) {
        CostumeListItem* entry = Entry(k);
        ASSERT_NE(entry, nullptr) << "costume " << k << " is not in the list's window";
        Tap(entry->purchaseButton->gameObject());
    }
    void TapWear(std::int32_t k) {
        CostumeListItem* entry = Entry(k);
        ASSERT_NE(entry, nullptr) << "costume " << k << " is not in the list's window";
        Tap(entry->equipButton->gameObject());
    }
    void ConfirmQuestion() {
        ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
        host.StepSeconds(0.35);  // popped in
        host.Press(kYes);
    }

    // Whether the picture shown is the one loaded from path (loads are cached: one sprite per path).
    static bool Shows(const std::shared_ptr<Sprite>& shown, const std::string& path) {
        return shown != nullptr && shown == Resources::Load<Sprite>(path);
    }
};

// What an entry shows, from the record.
struct Shown {
    bool purchase;
    bool equip;
    bool worn;
};

Shown ShownBy(const CostumeListItem& entry) {
    return {entry.purchaseButton->gameObject()->activeSelf(), entry.equipButton->gameObject()->activeSelf(),
            entry.equipedObject->activeSelf()};
}

void ExpectShown(const CostumeListItem& entry, Shown expected) {
    const Shown shown = ShownBy(entry);
    EXPECT_EQ(shown.purchase, expected.purchase) << "purchase button of costume " << entry.myId;
    EXPECT_EQ(shown.equip, expected.equip) << "wear button of costume " << entry.myId;
    EXPECT_EQ(shown.worn, expected.worn) << "worn mark of costume " << entry.myId;
}

constexpr Shown kForSale{true, false, false};
constexpr Shown kOwned{false, true, false};
constexpr Shown kWorn{false, false, true};

TEST_F(CostumeShop, EntriesShowPriceNameBonusPreviewAndTheirState) {
    OpenShop();
    struct Case {
        std::int32_t costume;
        const char* price;
        Shown shown;
    };
    // A fresh player owns and wears costume 0: the worn mark and neither button.
    const Case top[] = {{0, "0", kWorn}, {1, "100", kForSale}, {2, "500", kForSale}, {3, "750", kForSale}};
    const Case bottom[] = {{8, "1,400", kForSale}, {9, "1,800", kForSale}, {10, "1,800", kForSale}};
    auto check = [&](const Case& c) {
        SCOPED_TRACE("costume " + std::to_string(c.costume));
        CostumeListItem* entry = Entry(c.costume);
        ASSERT_NE(entry, nullptr);
        ExpectShown(*entry, c.shown);
        EXPECT_EQ(entry->costumeCostText->text(), c.price);
        const std::string k = std::to_string(c.costume);
        EXPECT_EQ(entry->costumeNameText->term(), "CostumeName" + k);
        EXPECT_EQ(entry->effectText->term(), "CostumeEffect" + k);
        EXPECT_TRUE(Shows(entry->headImage->sprite(), "Sprites/Characters/" + k + "/head"));
        EXPECT_TRUE(Shows(entry->bodyImage->sprite(), "Sprites/Characters/" + k + "/body"));
        EXPECT_TRUE(Shows(entry->armImage->sprite(), "Sprites/Characters/" + k + "/leftArm"));
    };
    for (const Case& c : top) check(c);
    List()->GetComponent<ScrollRect>()->set_verticalNormalizedPosition(0.0f);  // the end of the list
    host.Step(2);
    for (const Case& c : bottom) check(c);
}

TEST_F(CostumeShop, BuyingCostumeTwoWithExactlyItsPriceAddsAHeartAtOnce) {
    OpenShop();
    data.gem = 500;  // equal to the price: enough
    ASSERT_EQ(data.swordMaxDurability, 1);
    ASSERT_EQ(data.swordDurability, 1);
    TapPurchase(2);
    ConfirmQuestion();

    EXPECT_EQ(data.gem, 0);
    EXPECT_TRUE(data.costumeUnlocked[2]);
    EXPECT_EQ(data.swordMaxDurability, 2);
    EXPECT_EQ(data.swordDurability, 2);
    EXPECT_EQ(data.playerCostumeIndex, 0);  // bought, not worn
    ExpectShown(*Entry(2), kOwned);
    ExpectShown(*Entry(0), kWorn);

    // The added heart is saved with the purchase, not left for the next save.
    const PlayerDataClass saved = GameChecks::Saved();
    EXPECT_EQ(saved.gem, 0);
    EXPECT_TRUE(saved.costumeUnlocked.at(2));
    EXPECT_EQ(saved.swordDurability, 2);
    EXPECT_EQ(saved.playerCostumeIndex, 0);
}

TEST_F(CostumeShop, TooFewGemsShowTheAlertAndChangeNothing) {
    OpenShop();
    data.gem = 499;
    const PlayerDataClass before = GameChecks::Saved();
    TapPurchase(2);

    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    auto* alert = host.Find(kAlert)->GetComponent<Alert_Popup>();
    EXPECT_EQ(alert->titleText->term(), "NotEnoughGemTitle");
    EXPECT_EQ(alert->contentText->term(), "NotEnoughGemContent");
    EXPECT_EQ(data.gem, 499);
    EXPECT_FALSE(data.costumeUnlocked[2]);
    EXPECT_EQ(data.swordMaxDurability, 1);
    ExpectShown(*Entry(2), kForSale);
    EXPECT_EQ(GameChecks::Saved().costumeUnlocked, before.costumeUnlocked);
}

TEST_F(CostumeShop, CostumeNineUnlocksAutoUpgradeWithoutReopeningTheScreen) {
    OpenShop();
    data.gem = 2000;
    ASSERT_TRUE(host.Find(kAutoLock)->activeSelf());
    List()->GetComponent<ScrollRect>()->set_verticalNormalizedPosition(0.0f);
    host.Step(2);
    TapPurchase(9);
    ConfirmQuestion();
    EXPECT_TRUE(data.costumeUnlocked[9]);
    EXPECT_EQ(data.gem, 200);
    EXPECT_FALSE(host.Find(kAutoLock)->activeSelf());
}

TEST_F(CostumeShop, CostumeFiveOwnedButNotWornRaisesTheChanceOnTheForgingScreen) {
    host.Step(2);
    data.swordLevel = 3;
    UpgradeTabManager::instance->UpdateUI();
    Text* chance = UpgradeTabManager::instance->minPercentText.get();
    ASSERT_EQ(chance->text(), "69.2%");  // 0.9^3 * 0.95
    OpenShop();
    data.gem = 1200;
    List()->GetComponent<ScrollRect>()->set_verticalNormalizedPosition(0.5f);
    host.Step(2);
    TapPurchase(5);
    ConfirmQuestion();
    ASSERT_TRUE(data.costumeUnlocked[5]);
    EXPECT_EQ(data.playerCostumeIndex, 0);
    EXPECT_EQ(chance->text(), "96.9%");  // times 1.4, floored to a tenth
}

TEST_F(CostumeShop, TheConfirmationBuysTheCostumeAskedAboutAndOnlyOnce) {
    OpenShop();
    data.gem = 1000;
    TapPurchase(1);
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    const PopupAction confirm = PopupManager::instance->confirmEvent;
    // The entry is bound to another costume while the question is open (the list recycles).
    CostumeListItem* entry = Entry(1);
    entry->SetId(3, List());
    ConfirmQuestion();

    EXPECT_TRUE(data.costumeUnlocked[1]);
    EXPECT_FALSE(data.costumeUnlocked[3]);
    EXPECT_EQ(data.gem, 900);
    ExpectShown(*Entry(1), kOwned);  // the list redrew the costume bought where it is

    // The same confirmation run again charges nothing.
    SoundManager::instance->StopAll();
    const int paid = Plays(kPaid);
    confirm();
    EXPECT_EQ(data.gem, 900);
    EXPECT_EQ(Plays(kPaid), paid);
}

TEST_F(CostumeShop, GemsSpentWhileTheQuestionIsOpenStopThePurchase) {
    OpenShop();
    data.gem = 500;
    TapPurchase(2);
    data.gem = 120;  // spent elsewhere before the answer
    SoundManager::instance->StopAll();
    const int paid = Plays(kPaid);
    ConfirmQuestion();
    EXPECT_FALSE(data.costumeUnlocked[2]);
    EXPECT_EQ(data.gem, 120);
    EXPECT_EQ(Plays(kPaid), paid);
    EXPECT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    ExpectShown(*Entry(2), kForSale);
}

TEST_F(CostumeShop, WearingPutsAnOwnedCostumeOnAndKeepsTheScroll) {
    host.Step(2);  // the record is loaded
    data.costumeUnlocked[4] = true;
    OpenShop();
    ScrollTo(400.0f);
    ExpectShown(*Entry(4), kOwned);
    TapWear(4);

    EXPECT_EQ(data.playerCostumeIndex, 4);
    EXPECT_EQ(GameChecks::Saved().playerCostumeIndex, 4);
    EXPECT_TRUE(Shows(CharacterManager::instance->headSprite->sprite(), "Sprites/Characters/4/head"));
    EXPECT_TRUE(Shows(CharacterManager::instance->bodySprite->sprite(), "Sprites/Characters/4/body"));
    EXPECT_TRUE(Shows(CharacterManager::instance->handSprite->sprite(), "Sprites/Characters/4/leftArm"));
    EXPECT_FLOAT_EQ(Content()->localPosition().y, 400.0f);
    host.Step(2);
    EXPECT_FLOAT_EQ(Content()->localPosition().y, 400.0f);
    ExpectShown(*Entry(4), kWorn);
    ExpectShown(*Entry(3), kForSale);
    ScrollTo(0.0f);
    ExpectShown(*Entry(0), kOwned);  // taken off by wearing another
}

TEST_F(CostumeShop, ReopeningTheShopKeepsTheScrollAndShowsPurchasesMadeMeanwhile) {
    OpenShop();
    ScrollTo(400.0f);
    host.Press("Canvas/UnderTabs/ShopTab/Shade");
    host.StepSeconds(0.4);
    ASSERT_FALSE(host.Find(kPanel)->activeSelf());
    data.costumeUnlocked[3] = true;  // bought while the list was away
    host.Press(kShopButton);
    host.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Content()->localPosition().y, 400.0f);
    ASSERT_NE(Entry(3), nullptr);
    ExpectShown(*Entry(3), kOwned);
}

TEST_F(CostumeShop, WearingACostumeNotOwnedDoesNothing) {
    OpenShop();
    CostumeListItem* entry = Entry(3);
    ASSERT_NE(entry, nullptr);
    entry->EquipCostume();  // its button is hidden; a call must still be harmless
    EXPECT_EQ(data.playerCostumeIndex, 0);
    ExpectShown(*Entry(0), kWorn);
}

TEST_F(CostumeShop, SoundsCoinsAndDialogsOfEachOperation) {
    // Coins that leave the gem counter: counted as pooled coin objects, each once.
    std::set<const GameObject*> seen;
    auto gemCoins = [&] {
        int launched = 0;
        const auto gemSprite = GemUIText::instance->iconImage->sprite();
        for (const auto& ref : Brannoc::Assist::ResourceObjectPooler::instance->pooledObjects) {
            if (!ref || ref->name() != CoinBurst::kCoinTemplate) continue;
            if (ref->GetComponent<Image>()->sprite() != gemSprite) continue;
            if (seen.insert(ref.get()).second) ++launched;
        }
        return launched;
    };

    struct Case {
        const char* what;
        std::function<void()> act;
        std::map<std::string, int> plays;  // clip -> sources started
        int coins;
        const char* dialogTitle;  // the alert's title term, or none
    };
    const Case cases[] = {
        {"purchase with too few gems",
         [&] {
             data.gem = 99;
             TapPurchase(1);
         },
         {{kPop, 1}, {kPaid, 0}, {kClick, 0}},
         0,
         "NotEnoughGemTitle"},
        // The touch's pop; after the answer the payment's sound, the question's Yes click and its
        // closing pop (the touch's pop is stopped in between so that the closing one counts).
        {"confirmed purchase",
         [&] {
             data.gem = 100;
             TapPurchase(1);
             SoundManager::instance->StopAll();
             ConfirmQuestion();
         },
         {{kPop, 2}, {kPaid, 1}, {kClick, 1}},
         30,
         nullptr},
        {"wear", [&] { TapWear(1); }, {{kPop, 0}, {kPaid, 0}, {kClick, 1}}, 0, nullptr},
    };
    OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupManager::instance->HidePopupAll();
        host.StepSeconds(2.0);  // earlier coins have landed
        gemCoins();
        SoundManager::instance->StopAll();
        std::map<std::string, int> before;
        for (const auto& [clip, n] : c.plays) before[clip] = Plays(clip.c_str());
        c.act();
        // Sounds at the operation itself; the coins' landing pops come later.
        for (const auto& [clip, n] : c.plays) EXPECT_EQ(Plays(clip.c_str()) - before[clip], n) << clip;
        int coins = 0;
        for (int frame = 0; frame < 60; ++frame) {
            host.Step();
            coins += gemCoins();
        }
        EXPECT_EQ(coins, c.coins);
        const bool alertOpen = PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup);
        EXPECT_EQ(alertOpen, c.dialogTitle != nullptr);
        if (c.dialogTitle != nullptr && alertOpen) {
            EXPECT_EQ(host.Find(kAlert)->GetComponent<Alert_Popup>()->titleText->term(), c.dialogTitle);
        }
    }

    // Every sound of these operations rewinds, except the dialog button's click: rewinding
    // sources stay live until stopped.
    SoundManager::instance->StopAll();
    data.gem = 500;
    TapPurchase(2);
    SoundManager::instance->StopAll();
    ConfirmQuestion();
    host.StepSeconds(3.0);
    const auto& live = SoundManager::instance->audioSourcesInPlaying;
    auto isLive = [&](const char* clip) {
        const auto found = live.find(clip);
        return found != live.end() && !found->second.empty();
    };
    EXPECT_TRUE(isLive(kPaid));
    EXPECT_TRUE(isLive(kPop));
    SoundManager::instance->StopAll();
    TapWear(2);
    host.StepSeconds(3.0);
    EXPECT_TRUE(isLive(kClick));
}

}  // namespace
