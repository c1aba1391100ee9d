#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "assist/event_action.h"
#include "assist/global_event_module.h"
#include "assist/global_event_module_event_names.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/durability/sword_durability_manager.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "support/game_checks.h"
#include "support/game_host.h"

namespace forge_scene_test {

// The real game scene, headless on the stepped clock with a fixed seed, and a count of
// the end-of-upgrade events.
class ForgeScene : public ::testing::Test {
protected:
    // The live record outlives a scene (a start without a save file keeps it): every test
    // starts from a new one.
    // Past the first guide quest, so that no tutorial lifts the controls these tests press.
    struct NewRecord {
        NewRecord() {
            SaveManager::data = PlayerDataClass{};
            SaveManager::data.questIndex = 1;
        }
    } newRecord;
    // The game's pictures and texts, so that what a test reads is what a player sees.
    struct Assets {
        Assets() {
            UseBuiltAssets();
            Engine::Localization::Load();
        }
        ~Assets() { Engine::Resources::Clear(true); }
    } assets;
    GameHost host{GameScene::Build, 20261223};
    PlayerDataClass& data = SaveManager::data;
    int endedAttempts = 0;

    void SetUp() override {
        ASSERT_NE(CharacterManager::instance, nullptr);
        ASSERT_NE(SwordDurabilityManager::instance, nullptr);
        using Brannoc::Assist::GlobalEventModule;
        GlobalEventModule::AddEvent(
            Brannoc::Assist::GlobalEventModule_EventNames::InGame::OnEndWeaponUpgrade,
            Brannoc::Assist::EventAction(CharacterManager::instance, [this](const std::any&) { ++endedAttempts; }));
    }

    // What the hammering does when its last blow ends.
    void StartAttempt(float charge = 0.0f) {
        UpgradeButton::graphPercent = charge;
        CharacterManager* character = CharacterManager::instance;
        character->StartRoutine(character->TryUpgradeSword());
    }

    // Sets the weapon and its durability and redraws the heart row, as a load would.
    void SetWeapon(int level, int durability) {
        data.swordLevel = level;
        SwordDurabilityManager::instance->UpdateSwordMaxDurability();
        data.swordDurability = durability;
        SwordDurabilityManager::instance->InitSwordDurability();
    }

    void Own(std::initializer_list<int> costumes, std::initializer_list<std::string_view> items = {}) {
        for (int k : costumes) data.costumeUnlocked.at(static_cast<std::size_t>(k)) = true;
        for (std::string_view id : items) data.altagraShopItemBought.Add(id);
    }

    // The record in the save file as written last.
    PlayerDataClass Saved() { return GameChecks::Saved(); }

    Engine::Transform* HeartRow() { return SwordDurabilityManager::instance->transform(); }
};

}  // namespace forge_scene_test
