#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "base/random.h"
#include "core/env_var.h"
#include "core/game_scene_popup_index.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/time/time.h"
#include "forge_scene_fixture.h"
#include "forging/durability/restore_weapon_popup.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "rules/forging_chances.h"
#include "ui/popup_manager.h"

using namespace forge_scene_test;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far above every chance: 0.9^66 * 95 rounds down to 0.0 %, so each attempt fails.
constexpr int kHopelessLevel = 70;

}  // namespace

// Hammer level 30 multiplies the chance by 4: levels 0 to 12 are sure (level 12 is 107.3 %).
// From level 0 with the record at R the attempt finds R sure levels below the record,
// passes R - 1 of them quickly and rolls the release chance of level 0 for the last one.
TEST_F(ForgeScene, AttemptPassesSureLevelsWithTheirTimingAndEndsOnTheRoll) {
    struct Case {
        int record;
        std::vector<double> waits;  // after each level passed quickly
    };
    const std::vector<Case> cases = {
        {11, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.4, 0.4, 0.4}},  // 10 passed: 1/10 s, then 0.4 s
        {5, {0.2, 0.4, 0.4, 0.4}},                                 // 4 passed: 0.2 s (capped), then 0.4 s
        {2, {0.4}},
        {1, {}},  // one sure level, the roll's own
    };
    data.hammerLevel = 30;
    ASSERT_GE(UpgradeButton::GetUpgradeMinPercent(10), 100.0f);
    ASSERT_LT(UpgradeButton::GetUpgradeMinPercent(13), 100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        data.preservedHighestSwordLevel = c.record;
        data.highestSwordLevel = 0;
        SetWeapon(0, 1);
        endedAttempts = 0;

        struct Change {
            int level;
            double time;
        };
        std::vector<Change> changes;
        const double start = Engine::Time::unscaledTime();
        StartAttempt();
        changes.push_back({data.swordLevel, 0.0});
        while (endedAttempts == 0 && Engine::Time::unscaledTime() - start < 5.0) {
            host.Step();
            if (data.swordLevel != changes.back().level) {
                changes.push_back({data.swordLevel, Engine::Time::unscaledTime() - start});
            }
        }
        ASSERT_EQ(endedAttempts, 1);

        // One level per step, the last by the roll; each wait is a whole number of frames.
        ASSERT_EQ(changes.size(), c.waits.size() + 1);
        for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].level, static_cast<int>(i) + 1);
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            const double gap = changes[i + 1].time - changes[i].time;
            EXPECT_GE(gap, c.waits[i] - 1e-9) << "after level " << changes[i].level;
            EXPECT_LE(gap, c.waits[i] + kFrame + 1e-9) << "after level " << changes[i].level;
        }
        // The quick levels never touch the record; the roll's level is not a new one.
        EXPECT_EQ(data.swordLevel, c.record);
        EXPECT_EQ(data.highestSwordLevel, c.record);
        EXPECT_EQ(data.preservedHighestSwordLevel, c.record);
        EXPECT_EQ(Saved().swordLevel, c.record);
    }
    EXPECT_EQ(data.GetConstellationPoint("BigBear"), 0);
}

// An edited record can make every level sure (an endless transcendence factor) with the
// record at the top of the range: the attempt still passes at most one weapon's worth of
// levels and ends, instead of holding the main thread for 2^31 steps.
TEST_F(ForgeScene, AnAttemptOnAnEditedRecordPassesAtMostEveryWeaponAndEnds) {
    data.hammerTransLevel = std::numeric_limits<std::int32_t>::max();
    data.preservedHighestSwordLevel = std::numeric_limits<std::int32_t>::max();
    ASSERT_GE(UpgradeButton::GetUpgradeMinPercent(500), 100.0f);
    SetWeapon(0, 1);
    StartAttempt();
    for (int frame = 0; endedAttempts == 0 && frame < 60 * 120; ++frame) host.Step();
    ASSERT_EQ(endedAttempts, 1);
    EXPECT_EQ(data.swordLevel, EnvVar::swordCount) << "the weapons passed quickly, and the roll's one";
}

// Hammer level 60 (a factor 10) makes levels 13 to 16 sure; at the record itself nothing is
// passed quickly and the roll sets a new record, worth a "BigBear" point when odd from 15.
TEST_F(ForgeScene, NewRecordsGrantBigBearPointsAtOddLevelsFromFifteen) {
    data.hammerLevel = 60;
    struct Case {
        int level;
        int bigBearAfter;
    };
    data.preservedHighestSwordLevel = 13;
    data.highestSwordLevel = 13;
    SetWeapon(13, 1);
    for (const Case c : {Case{14, 0}, Case{15, 1}, Case{16, 1}, Case{17, 2}}) {
        ASSERT_GE(UpgradeButton::GetUpgradeMinPercent(c.level - 1), 100.0f);
        StartAttempt();
        EXPECT_EQ(endedAttempts, c.level - 13);
        EXPECT_EQ(data.swordLevel, c.level);
        EXPECT_EQ(data.highestSwordLevel, c.level);
        EXPECT_EQ(data.preservedHighestSwordLevel, c.level);
        EXPECT_EQ(data.GetConstellationPoint("BigBear"), c.bigBearAfter) << "record " << c.level;
    }
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.preservedHighestSwordLevel, 17);
    EXPECT_EQ(saved.GetConstellationPoint("BigBear"), 2);
}

TEST_F(ForgeScene, FailurePaysFragmentsAndSplitsTheLostHeart) {
    Own({2}, {"IronOre"});
    SetWeapon(kHopelessLevel, 3);
    ASSERT_EQ(data.swordMaxDurability, 3);
    ASSERT_EQ(UpgradeButton::GetUpgradePercent(), 0.0f);
    data.weaponFragment = 1000;

    StartAttempt();

    EXPECT_EQ(endedAttempts, 1);
    EXPECT_EQ(data.swordLevel, kHopelessLevel);
    EXPECT_EQ(data.swordDurability, 2);
    // n from 70 to 140, times 1.5, rounded.
    EXPECT_GE(data.weaponFragment, 1000 + 105);
    EXPECT_LE(data.weaponFragment, 1000 + 210);
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.swordDurability, 2);
    EXPECT_EQ(saved.weaponFragment, data.weaponFragment);

    // The third heart (place 2) splits: its halves fly apart and fall; the others rest.
    ASSERT_EQ(HeartRow()->childCount(), 3);
    Engine::Transform* lost = HeartRow()->GetChild(2);
    ASSERT_EQ(lost->childCount(), 2);
    const float leftStart = lost->GetChild(0)->position().x;
    const float rightStart = lost->GetChild(1)->position().x;
    const auto* left = lost->GetChild(0)->GetComponent<Engine::Rigidbody2D>();
    const auto* right = lost->GetChild(1)->GetComponent<Engine::Rigidbody2D>();
    EXPECT_LT(left->velocity.x, 0.0f);
    EXPECT_GT(right->velocity.x, 0.0f);
    EXPECT_EQ(left->gravityScale, 1.0f);
    host.StepSeconds(0.5);
    EXPECT_LT(lost->GetChild(0)->position().x, leftStart);
    EXPECT_GT(lost->GetChild(1)->position().x, rightStart);
    EXPECT_NE(lost->GetChild(0)->localEulerAngles().z, 0.0f);
    const Engine::Transform* kept = HeartRow()->GetChild(1);
    EXPECT_EQ(kept->GetChild(0)->GetComponent<Engine::Rigidbody2D>()->velocity.y, 0.0f);
    EXPECT_EQ(kept->GetChild(0)->localPosition().y, 0.0f);
    // Three seconds after the split the halves are gone; the empty place stays.
    host.StepSeconds(2.6);
    EXPECT_EQ(lost->childCount(), 0);
    EXPECT_EQ(HeartRow()->childCount(), 3);
    EXPECT_EQ(kept->childCount(), 2);
}

// The roll, the fragment draw and the protection draw come in this order; replaying them on
// a copy of the random engine tells which attempt a 24 % protection saves.
TEST_F(ForgeScene, ProtectionKeepsTheDurabilityPoint) {
    struct Case {
        bool protectedItems;
        float chance;
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, 24.0f}}) {
        if (c.protectedItems) Own({8}, {"RedCandy", "BlueCandy", "OrangeCandy"});
        Own({2}, {"IronOre"});
        ASSERT_EQ(ForgingChances::GetProtectionChance(data), c.chance);
        int saves = 0;
        for (int attempt = 0; attempt < 60; ++attempt) {
            SetWeapon(kHopelessLevel, 3);
            const std::mt19937 before = Engine::Random::engine();
            Engine::Random::Range(0.0f, 100.0f);
            Engine::Random::Range(kHopelessLevel, 2 * kHopelessLevel + 1);
            const bool expectProtected = Engine::Random::Range(0.0f, 100.0f) < c.chance;
            Engine::Random::engine() = before;

            StartAttempt();
            EXPECT_EQ(data.swordDurability, expectProtected ? 3 : 2) << "attempt " << attempt;
            saves += expectProtected ? 1 : 0;
        }
        if (c.protectedItems) {
            EXPECT_GT(saves, 5);
            EXPECT_LT(saves, 30);
        } else {
            EXPECT_EQ(saves, 0);
        }
    }
}

// A break: level 0 and full durability at once, the restore one second later; the next
// break is not restored, and with costume 10 the broken weapon sells for ten times its price.
TEST_F(ForgeScene, BreakRestoresEveryOtherWeapon) {
    data.canWatchRewardAndRevive = true;
    data.money = 0.0;
    SetWeapon(kHopelessLevel, 1);

    StartAttempt();
    EXPECT_EQ(data.swordLevel, 0);
    EXPECT_EQ(data.swordDurability, 1);
    EXPECT_EQ(Saved().swordLevel, 0);
    host.StepSeconds(0.95);
    EXPECT_EQ(data.swordLevel, 0);
    host.StepSeconds(0.05 + kFrame);
    EXPECT_EQ(data.swordLevel, kHopelessLevel);
    EXPECT_EQ(data.swordDurability, 1);
    EXPECT_FALSE(data.canWatchRewardAndRevive);
    EXPECT_EQ(data.watchRestoreAdCount, 1);
    EXPECT_FALSE(RestoreWeapon_Popup::isPopupOn);
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::RestoreWeapon_Popup));
    ASSERT_EQ(HeartRow()->childCount(), 1);
    EXPECT_TRUE(HeartRow()->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
    {
        const PlayerDataClass saved = Saved();
        EXPECT_EQ(saved.swordLevel, kHopelessLevel);
        EXPECT_FALSE(saved.canWatchRewardAndRevive);
        EXPECT_EQ(saved.watchRestoreAdCount, 1);
    }

    Own({10});
    const double price = UpgradeTabManager::GetSellSwordPrice(data, kHopelessLevel);
    ASSERT_EQ(UpgradeButton::GetUpgradePercent(), 0.0f);
    StartAttempt();
    host.StepSeconds(1.0 + kFrame);
    EXPECT_EQ(data.swordLevel, 0);
    EXPECT_EQ(data.swordDurability, 1);
    EXPECT_TRUE(data.canWatchRewardAndRevive);
    EXPECT_EQ(data.watchRestoreAdCount, 1);
    EXPECT_EQ(data.money, price * 10.0);
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.swordLevel, 0);
    EXPECT_TRUE(saved.canWatchRewardAndRevive);
    // The file holds money with 15 significant digits.
    EXPECT_NEAR(saved.money, price * 10.0, price * 10.0 * 1e-14);
}

// AddFragment draws n from L to 2L, both ends included; the payouts are n times 1.5 (3n
// with costume 4), rounded half to even, and the sum saturates.
TEST_F(ForgeScene, AddFragmentPaysEveryDrawOfTheLevel) {
    struct Case {
        int level;
        bool costume4;
        int start;
    };
    const int kMax = std::numeric_limits<int>::max();
    for (const Case c :
         {Case{0, false, 0}, Case{1, false, 0}, Case{10, false, 7}, Case{10, true, 0}, Case{10, false, kMax - 3}}) {
        data.swordLevel = c.level;
        data.costumeUnlocked.at(4) = c.costume4;
        std::set<int> expected;
        for (int n = c.level; n <= 2 * c.level; ++n) {
            const double payout = std::nearbyint(static_cast<double>(n) * 1.5);  // ties to even
            expected.insert(static_cast<int>(c.costume4 ? 3 * n : payout));
        }
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            data.weaponFragment = c.start;
            CharacterManager::instance->AddFragment();
            const long long paid = static_cast<long long>(data.weaponFragment) - c.start;
            if (c.start > kMax - 100) {
                EXPECT_EQ(data.weaponFragment, kMax);
                continue;
            }
            seen.insert(static_cast<int>(paid));
        }
        if (c.start <= kMax - 100) {
            EXPECT_EQ(seen, expected) << "level " << c.level << " costume 4 " << c.costume4;
        }
    }
}
