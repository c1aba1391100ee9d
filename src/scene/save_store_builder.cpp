#include "core/save_manager.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "scene/scene_builders.h"

using namespace Engine;

// The save store is a root object so that it can survive scene changes. The gem coins
// fly from the weapon when there is one.
void BuildSaveStore(GameSceneContext& ctx) {
    GameObject* store = GameObject::Create("SaveManager");
    auto* manager = store->AddComponent<SaveManager>();
    manager->isDevelopMode = false;
    if (ctx.world != nullptr) manager->weaponUiTransform = ctx.world->Find("Weapon");
}
