#pragma once

#include "engine/objects/component.h"

namespace Engine {
class SpriteRenderer;
}

// The weapon picture of the forging screen: the sprite of the current weapon level.
class SwordManager : public Engine::Component {
public:
    static SwordManager* instance;

    Engine::SpriteRenderer* spriteRenderer = nullptr;

    // "Sprites/Swords/" + (swordLevel mod 154).
    void UpdateSprite();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
