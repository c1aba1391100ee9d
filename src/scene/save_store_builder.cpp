#include "base/log.h"
#include "core/saves/save_manager.h"
#include "effects/gem_ui_text.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "forging/attempt/character_manager.h"
#include "forging/durability/sword_durability_manager.h"
#include "scene/scene_builders.h"

using namespace Engine;

// The save store is a root object so that it can survive scene changes. The gem coins
// fly from the weapon when there is one.
void BuildSaveStore(GameSceneContext& ctx) {
    GameObject* store = GameObject::Create("SaveManager");
    auto* manager = store->AddComponent<SaveManager>();
    manager->isDevelopMode = false;
    if (ctx.world != nullptr) manager->weaponUiTransform = ctx.world->Find("Weapon");

    // The store sits below the screens; what it announces reaches them through these.
    SaveManager::onRecordLoaded = [] {
        // A load replaces the whole record: the blacksmith dresses in what it holds.
        if (CharacterManager* blacksmith = CharacterManager::instance) {
            blacksmith->LoadCostume();
            blacksmith->UpdateHammerImage();
        }
        SwordDurabilityManager* durability = SwordDurabilityManager::instance;
        if (durability == nullptr) {
            Log::Error("No SwordDurabilityManager when loading the save; durability is not rebuilt");
            return;
        }
        durability->UpdateSwordMaxDurability();
        durability->InitSwordDurability();
    };
    SaveManager::onGemsCredited = [](Transform* from) {
        if (GemUIText::instance != nullptr) GemUIText::instance->AddMoney(from);
    };
}
