// A seeded run of the whole game scene must end in the same record in every build: the
// chances, prices and payouts are computed in floats and doubles across many files, and a
// change of rounding, an uninitialised read or a dependence on the wall clock anywhere in
// them shows here as a different record.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "assist/audio_source_setting.h"
#include "assist/event_action.h"
#include "assist/global_event_module.h"
#include "assist/global_event_module_event_names.h"
#include "core/player_data_class.h"
#include "core/saves/save_json.h"
#include "core/saves/save_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/durability/restore_weapon_popup.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "platform/local_date.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "support/game_host.h"

using Brannoc::Assist::EventAction;
using Brannoc::Assist::GlobalEventModule;
using Brannoc::Assist::GlobalEventModule_EventNames;

namespace {

constexpr unsigned kSeed = 20261223;
constexpr int kFrames = 20000;
constexpr Engine::LocalDateTime kDay{.year = 2026, .month = 12, .day = 23, .hour = 10, .minute = 15, .second = 0};
constexpr std::size_t kAutoCostume = 9;

constexpr const char* kUpgradeButton = "Canvas/ForgeScreen/UpgradeButton";
constexpr const char* kAutoButton = "Canvas/ForgeScreen/AutoUpgradeButton";
constexpr const char* kSellButton = "Canvas/ForgeScreen/SellButton";

// The record of the run below. A deliberate change of the game's rules changes it: write
// the new record here after checking that the change explains the difference. (Last
// changes: the coins' scatter draws from a source of its own, so decoration no longer
// moves the forging rolls, and neither do the shakes nor the halves of a broken heart; a
// new player's first tutorial steps tutorialIndex to 1.)
constexpr const char* kGoldenRecord =
    R"({"money":890340.0,"gem":0,"altagra":0,"swordLevel":11,"hammerLevel":0,"weaponFragment":838,)"
    R"("swordDurability":1,"swordMaxDurability":1,"hammerCostumeIndex":-1,"playerCostumeIndex":0,)"
    R"("highestSwordLevel":11,"preservedHighestSwordLevel":11,"preservedHighestHammerLevel":0,)"
    R"("isReviewed":false,"skipDirection":false,"skipHammerDirection":false,)"
    R"("canWatchRewardAndRevive":true,"watchGoldAdCount":2,"watchRestoreAdCount":33,)"
    R"("costumeUnlocked":[true,false,false,false,false,false,false,false,false,true,false],)"
    R"("altagraShopItemBought":[],"ascensionCount":0,"lastAttendance":20261223,"watchAdsToGetGemCount":0,)"
    R"("canShare":true,"muteSFX":false,"muteBGM":false,"tutorialIndex":1,"questIndex":0,"isSellTry":true,)"
    R"("initLambPoint":false,"initBearPoint":false,)"
    R"("abilityList":[{"Item1":0,"Item2":0,"Item3":false},{"Item1":0,"Item2":0,"Item3":false},)"
    R"({"Item1":0,"Item2":0,"Item3":false},{"Item1":0,"Item2":0,"Item3":false},)"
    R"({"Item1":0,"Item2":0,"Item3":false},{"Item1":0,"Item2":0,"Item3":false}],)"
    R"("abilityEffects":[1.0,0.0,1.0,1.0,1.0,1.0,1.0,0.0],"constellationPoint":{"Lamb":1,"BigBear":0},)"
    R"("constellationBought":[],"hammerTransLevel":0})";

// What outlives a scene: the live record, the store, the auto switch, the restore dialog's
// flag and the gauge's charge.
void ResetProcessState() {
    SaveManager::data = PlayerDataClass{};
    SaveManager::preservedGem = 0;
    SaveManager::instance = nullptr;
    AutoUpgradeButton::useAutoUpgrade = false;
    RestoreWeapon_Popup::isPopupOn = false;
    UpgradeButton::graphPercent = 0.0f;
}

// The generated art and sounds, loaded as the game loads them, with no sound device.
class GameDeterminism : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        Engine::LocalDate::SetOverride(kDay);
        audio_ = std::make_unique<Engine::AudioSystem>(Engine::AudioSettings{.noSound = true});
        UseBuiltAssets();
        Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
    }
    void TearDown() override {
        Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
        Engine::Resources::Clear(true);
        audio_.reset();
        Engine::LocalDate::SetOverride(std::nullopt);
        ResetProcessState();
    }

private:
    std::unique_ptr<Engine::AudioSystem> audio_;
};

struct RunCounts {
    int attempts = 0;
    int sales = 0;
};

// Auto mode on once the scene has started; whenever the next attempt cannot be paid, the
// weapon is sold between two attempts, as a player would, so that forging goes on.
RunCounts RunAutoForging(GameHost& host) {
    RunCounts counts;
    GlobalEventModule::AddEvent(
        GlobalEventModule_EventNames::InGame::OnEndWeaponUpgrade,
        EventAction(CharacterManager::instance, [&counts](const std::any&) { ++counts.attempts; }));

    host.Step();  // the components start, and listen
    SaveManager::data.costumeUnlocked.at(kAutoCostume) = true;
    GlobalEventModule::EmitEvent(GlobalEventModule_EventNames::InGame::OnCostumeBought);
    host.Press(kAutoButton);
    EXPECT_TRUE(AutoUpgradeButton::useAutoUpgrade);

    Engine::GameObject* upgrade = host.Find(kUpgradeButton);
    for (int frame = 0; frame < kFrames; ++frame) {
        host.Step();
        const PlayerDataClass& data = SaveManager::data;
        const bool betweenAttempts = upgrade->activeSelf() && !RestoreWeapon_Popup::isPopupOn;
        if (betweenAttempts && data.swordLevel > 0 && data.money < UpgradeTabManager::GetCostSwordPrice()) {
            host.Press(kSellButton);
            ++counts.sales;
        }
    }
    SaveManager::Flush();
    return counts;
}

TEST_F(GameDeterminism, AutoForgingForTwentyThousandFramesEndsInTheSameRecord) {
    GameHost host{GameScene::Build, kSeed};
    ASSERT_NE(SaveManager::instance, nullptr);
    ASSERT_NE(CharacterManager::instance, nullptr);
    ASSERT_NE(UpgradeButton::instance, nullptr);

    const RunCounts counts = RunAutoForging(host);
    // A run that stalled would still give one record every time; these say it forged.
    EXPECT_GT(counts.attempts, 100);
    EXPECT_GT(counts.sales, 0);

    EXPECT_EQ(SaveJson::Write(SaveManager::data), kGoldenRecord);
}

}  // namespace
