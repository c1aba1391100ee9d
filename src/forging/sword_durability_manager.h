#pragma once

#include <cstdint>

#include "platform/component.h"

namespace Engine {
class GameObject;
}

class PlayerDataClass;

// The weapon's durability: the maximum from the owned bonuses and the row of hearts
// under the weapon. The hearts are a view of the player state, rebuilt after every
// change except a single lost point, which animates the heart that was lost.
class SwordDurabilityManager : public Engine::Component {
public:
    static SwordDurabilityManager* instance;

    // Template of one heart (two half pictures with 2D bodies), set by the scene.
    Engine::GameObject* heartTemplate = nullptr;
    float spacing = 0.05f;

    // 1, plus 1 for costume 2, plus 1 for the item "IronOre".
    static std::int32_t ComputeMaxDurability(const PlayerDataClass& data);

    void UpdateSwordMaxDurability();
    void UpdateSwordMaxDurabilityAndAddDurability();
    void InitSwordDurability();
    void ClearDurabilityHearts();
    void PlayConsumeDurabilityMotion();

protected:
    void Awake() override;
    void OnDestroy() override;
};
