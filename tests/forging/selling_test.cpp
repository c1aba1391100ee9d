/*
 * Presses the sell button and the daily gem button on the built scene and checks what each pays,
 * how far it can be repeated and what reaches the save. Each test sets up the record first,
 * presses through the host, then compares the live record with the saved one. The sale also has to
 * reset the weapon and redraw its hearts.
 */
#include <gtest/gtest.h>

#include "core/game_scene_popup_index.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forge_scene_fixture.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "forging/selling/watch_ads_and_get_gem_button.h"
#include "ui/popup_manager.h"

using namespace forge_scene_test;

namespace {
constexpr const char* kSellButton = "Canvas/ForgeScreen/SellButton";
constexpr const char* kGemButton = "Canvas/ForgeScreen/DailyGemButton";
}  // namespace

TEST_F(ForgeScene, SalePaysTenTimesThePriceAndStartsAFreshWeapon) {
    Own({2});
    data.money = 50.0;
    data.canWatchRewardAndRevive = false;  // as after a restore
    data.highestSwordLevel = 1;
    data.preservedHighestSwordLevel = 1;
    // One point out of a maximum of two, so the full durability checked after the sale can only
    // come from a refill.
    SetWeapon(1, 1);
    ASSERT_EQ(UpgradeTabManager::GetSellSwordPrice(data), 480.0);  // floor(400 * 1.2f) for costume 2

    host.Press(kSellButton);

    // Ten times the price of 480 goes on top of the 50 already held, giving 4850.
    EXPECT_EQ(data.money, 50.0 + 4800.0);
    EXPECT_EQ(data.swordLevel, 0);
    EXPECT_EQ(data.swordMaxDurability, 2);
    EXPECT_EQ(data.swordDurability, 2);
    EXPECT_TRUE(data.isSellTry);
    EXPECT_TRUE(data.canWatchRewardAndRevive);
    EXPECT_EQ(data.watchGoldAdCount, 1);
    // The weapon falls back to level 0, but the record level survives the sale.
    EXPECT_EQ(data.preservedHighestSwordLevel, 1);
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::Get10x_Popup));
    ASSERT_EQ(HeartRow()->childCount(), 2);
    EXPECT_TRUE(HeartRow()->GetChild(1)->GetChild(0)->gameObject()->activeSelf());

    // The test itself never saves, so these values show that the sale wrote the record after its
    // changes.
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.money, data.money);
    EXPECT_EQ(saved.swordLevel, 0);
    EXPECT_TRUE(saved.isSellTry);
    EXPECT_EQ(saved.watchGoldAdCount, 1);
    EXPECT_TRUE(saved.canWatchRewardAndRevive) << "a quit right after the sale would lose the next restore";

    // A fresh weapon is not for sale: the screen hides the button at level 0.
    host.Press(kSellButton);
    EXPECT_EQ(data.money, 50.0 + 4800.0);
    EXPECT_EQ(data.watchGoldAdCount, 1);
}

TEST_F(ForgeScene, DailyGemButtonPaysThreeTimesADay) {
    data.gem = 5;
    auto* button = host.Find(kGemButton)->GetComponent<Engine::Button>();
    auto* bonus = host.Find(kGemButton)->GetComponent<WatchAdsAndGetGemButton>();
    ASSERT_NE(bonus->adsCountText, nullptr);
    EXPECT_EQ(bonus->adsCountText->text(), "3 / 3");
    EXPECT_TRUE(button->interactable());

    struct Step {
        int gem;
        const char* text;
        bool interactable;
    };
    // Each paid press adds 30 gems: 5 becomes 35, 65, then 95. The third payment uses up the day's
    // count and disables the button, so the fourth press must leave everything as it was.
    for (const Step s :
         {Step{35, "2 / 3", true}, Step{65, "1 / 3", true}, Step{95, "0 / 3", false}, Step{95, "0 / 3", false}}) {
        host.Press(kGemButton);
        host.Step();
        EXPECT_EQ(data.gem, s.gem);
        EXPECT_EQ(bonus->adsCountText->text(), s.text);
        EXPECT_EQ(button->interactable(), s.interactable);
    }
    // Even called directly past the limit, nothing more is paid.
    bonus->WatchAds();
    // This call does not go through the disabled button, so the limit has to hold inside WatchAds
    // as well.
    EXPECT_EQ(data.gem, 95);
    EXPECT_EQ(data.watchAdsToGetGemCount, 3);
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.gem, 95);
    EXPECT_EQ(saved.watchAdsToGetGemCount, 3);
}

TEST_F(ForgeScene, GemsSaturateInsteadOfWrapping) {
    // The top is only 10 away and a payment is 30, so a plain addition would overflow by 20.
    data.gem = std::numeric_limits<std::int32_t>::max() - 10;
    host.Press(kGemButton);
    EXPECT_EQ(data.gem, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Saved().gem, std::numeric_limits<std::int32_t>::max());
}
