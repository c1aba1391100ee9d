#pragma once

#include <cstdint>
#include <string>

#include "engine/objects/component.h"

class PlayerDataClass;

// The weapon's durability: the maximum from the owned bonuses and the row of hearts
// under the weapon. The hearts are a view of the player state, rebuilt after every
// change except a single lost point, which animates the heart that was lost.
class SwordDurabilityManager : public Engine::Component {
public:
    static SwordDurabilityManager* instance;

    // Template path of one heart (a SwordDurabilityHeart whose first two children are the
    // halves, each with a 2D body), registered by the scene.
    std::string heartTemplate;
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
