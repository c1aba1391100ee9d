// What a player sees and hears of each outcome: the sounds by path, the coins that fly to a
// counter, and the floating bonus line. The amounts themselves are tested with the rules;
// here a reward that pays silently, or plays another outcome's sound, fails.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assist/sound_manager.h"
#include "effects/effect_text.h"
#include "effects/gem_ui_text.h"
#include "effects/gold_effect.h"
#include "effects/gold_ui_text.h"
#include "effects/weapon_piece_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "forge_scene_fixture.h"
#include "forging/screen/upgrade_tab_manager.h"

using namespace forge_scene_test;
using Brannoc::Assist::SoundManager;

namespace {

constexpr int kHopelessLevel = 70;  // 0.0 %: every attempt fails
constexpr const char* kRewardText = "Canvas/RewardEffectText/Text";

enum class Counter { None, Gold, Gem, Fragment };

struct Outcome {
    const char* name;
    std::function<void()> prepare;    // the record before the action
    std::function<void()> act;        // what the player does, up to the reward
    double settleSeconds;             // until the reward has been given
    std::vector<std::string> sounds;  // clips that must play
    std::vector<std::string> silent;  // clips that must not
    Counter coins;
    int coinCount;           // -1: as many as the fragments paid, at most 30
    const char* rewardTerm;  // the bonus line, or none
};

}  // namespace

class RewardFeedback : public ForgeScene {
protected:
    // Every clip started so far, by path: the manager numbers each new source of a clip.
    std::map<std::string, int> Plays() const {
        std::map<std::string, int> plays;
        for (const auto& [path, next] : SoundManager::instance->audioIdCounter) plays[path] = next;
        return plays;
    }

    // Coins in the air now, by the counter whose icon they carry.
    int CoinsOf(Counter counter) {
        const Engine::Image* icon = nullptr;
        if (counter == Counter::Gold) icon = GoldUIText::instance->iconImage;
        if (counter == Counter::Gem) icon = GemUIText::instance->iconImage;
        if (counter == Counter::Fragment) icon = WeaponPieceUIText::instance->iconImage;
        int count = 0;
        for (const auto& root : host.runtime().activeScene()->roots()) {
            std::vector<GoldEffect*> coins;
            root->GetComponentsInChildren(coins);
            for (GoldEffect* coin : coins) {
                const auto* image = coin->GetComponent<Engine::Image>();
                if (icon != nullptr && image != nullptr && image->sprite() == icon->sprite()) ++count;
            }
        }
        return count;
    }

    int AllCoins() { return CoinsOf(Counter::Gold) + CoinsOf(Counter::Gem) + CoinsOf(Counter::Fragment); }
};

TEST_F(RewardFeedback, EachOutcomeSoundsFliesAndSaysItsOwn) {
    const std::vector<Outcome> outcomes = {
        {"success at level 40 sounds the second success clip",
         [this] {
             data.hammerLevel = 269;                // every chance far above 100
             data.preservedHighestSwordLevel = 41;  // no new record, and nothing passed quickly
             data.highestSwordLevel = 41;
             SetWeapon(40, 1);
         },
         [this] { StartAttempt(); },
         0.1,
         {"Sounds/SFX/Upgrade1"},
         {"Sounds/SFX/UpgradeFailed", "Sounds/SFX/Upgrade0"},
         Counter::None,
         0,
         nullptr},
        {"quick pass from 5 to the record of 20 sounds each level",
         [this] {
             data.hammerLevel = 269;
             data.preservedHighestSwordLevel = 20;
             data.highestSwordLevel = 20;
             SetWeapon(5, 1);
         },
         [this] { StartAttempt(); },
         4.0,
         {"Sounds/SFX/Upgrade0"},
         {"Sounds/SFX/UpgradeFailed"},
         Counter::None,
         0,
         nullptr},
        {"failure",
         [this] {
             Own({2});
             SetWeapon(kHopelessLevel, 2);
         },
         [this] { StartAttempt(); },
         0.1,
         {"Sounds/SFX/UpgradeFailed"},
         {"Sounds/SFX/Upgrade2"},
         Counter::Fragment,
         -1,
         nullptr},
        {"break with restore",
         [this] {
             data.canWatchRewardAndRevive = true;
             SetWeapon(kHopelessLevel, 1);
         },
         [this] { StartAttempt(); },
         1.1,
         {"Sounds/SFX/UpgradeFailed", "Sounds/SFX/SwordUpgradeSuccessTouch_PanelClose", "Sounds/SFX/Upgrade4"},
         {"Sounds/SFX/SellSword"},
         Counter::None,
         0,
         "RestoreWeapon"},  // the failure's fragments have landed
        {"break with the costume 10 sale",
         [this] {
             Own({10});
             data.canWatchRewardAndRevive = false;
             SetWeapon(kHopelessLevel, 1);
         },
         [this] { StartAttempt(); },
         1.1,
         {"Sounds/SFX/UpgradeFailed", "Sounds/SFX/SellSword"},
         {"Sounds/SFX/Upgrade4"},
         Counter::Gold,
         30,
         "Costume10Effects"},
        {"sale",
         [this] {
             data.highestSwordLevel = 3;
             data.preservedHighestSwordLevel = 3;
             SetWeapon(3, 1);
             UpgradeTabManager::instance->UpdateUI();  // the sell button shows from level 1
         },
         [this] { host.Press("Canvas/ForgeScreen/SellButton"); },
         0.0,
         {"Sounds/SFX/MoneyTabOpen", "Sounds/SFX/SellSword"},
         {"Sounds/SFX/ButtonClick"},
         Counter::Gold,
         30,
         "Get10x"},
        {"daily gems",
         [] {},
         [this] { host.Press("Canvas/ForgeScreen/DailyGemButton"); },
         0.0,
         {"Sounds/SFX/ButtonClick"},
         {"Sounds/SFX/SellSword"},
         Counter::Gem,
         30,
         nullptr},
    };

    auto* reward = host.Find(kRewardText)->GetComponent<Engine::Text>();
    const PlayerDataClass fresh = data;  // a new player's record, as loaded
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.name);
        // Each case from a quiet screen: no coins left in the air, no line showing.
        data = fresh;
        host.StepSeconds(2.0);
        ASSERT_EQ(AllCoins(), 0);
        reward->set_text("");

        o.prepare();
        const std::map<std::string, int> before = Plays();
        const int fragmentsBefore = data.weaponFragment;
        o.act();
        host.StepSeconds(o.settleSeconds);
        // Bursts launch one coin a frame and take 0.75 s to land: half a second in, every
        // coin of a burst of 30 has left and none has landed.
        host.StepSeconds(0.5);

        const std::map<std::string, int> after = Plays();
        auto played = [&](const std::string& path) {
            const auto a = after.find(path);
            const auto b = before.find(path);
            return a != after.end() && a->second > (b == before.end() ? 0 : b->second);
        };
        for (const std::string& path : o.sounds) EXPECT_TRUE(played(path)) << path << " did not play";
        for (const std::string& path : o.silent) EXPECT_FALSE(played(path)) << path << " played";

        const int paid = data.weaponFragment - fragmentsBefore;
        const int expected = o.coinCount == -1 ? std::min(paid, 30) : o.coinCount;
        if (o.coins != Counter::None) {
            EXPECT_GT(expected, 0);
            EXPECT_EQ(CoinsOf(o.coins), expected);
        }
        for (Counter other : {Counter::Gold, Counter::Gem, Counter::Fragment}) {
            if (other != o.coins) {
                EXPECT_EQ(CoinsOf(other), 0) << "coins to another counter";
            }
        }

        if (o.rewardTerm != nullptr) {
            const std::string line = Engine::Localization::GetTerm(o.rewardTerm);
            ASSERT_NE(line, o.rewardTerm) << "the term has no text";
            EXPECT_EQ(reward->text(), line);
            EXPECT_EQ(reward->color().g, 1.0f);
            EXPECT_EQ(reward->color().b, 1.0f);
            EXPECT_EQ(reward->color().r, 0.0f);
        } else {
            EXPECT_EQ(reward->text(), "");
        }
    }
}
