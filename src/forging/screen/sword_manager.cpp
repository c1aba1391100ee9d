/*
 * Shows the sprite for the weapon level in the player record, once on Start and again whenever
 * UpdateSprite is called after the level changes.
 */
#include "forging/screen/sword_manager.h"

#include <fmt/format.h>

#include "core/env_var.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/resources/resources.h"

using namespace Engine;

SwordManager* SwordManager::instance = nullptr;

void SwordManager::Awake() {
    instance = this;
    RequireWire(spriteRenderer != nullptr, "SwordManager", "spriteRenderer");
}

void SwordManager::Start() { UpdateSprite(); }

void SwordManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SwordManager::UpdateSprite() {
    if (spriteRenderer == nullptr) return;
    // A level from a damaged record may be negative; the picture index never is.
    std::int32_t index = SaveManager::data.swordLevel % EnvVar::swordCount;
    // The remainder keeps the sign of the level: -1 gives -1, and adding the count of 154 makes it
    // 153.
    if (index < 0) index += EnvVar::swordCount;
    spriteRenderer->set_sprite(Resources::Load<Sprite>(fmt::format("Sprites/Swords/{}", index)));
}
