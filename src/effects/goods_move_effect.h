#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/objects/component.h"

namespace Engine {
class Sprite;
class Transform;
}  // namespace Engine

// Flying goods: the coin burst of the counters with any picture, between any two points,
// landing on a target that plays a named animation of its own (or pulses when it has none).
class GoodsMoveEffect : public Engine::Component {
public:
    static inline GoodsMoveEffect* instance = nullptr;
    static constexpr float kPulseScale = 1.25f;

    std::int32_t effectCount = 30;  // the most icons of one burst, and the count for -1

    // min(count, effectCount) icons showing iconSprite fly from `from` to `to`; none when
    // that is 0 or less. On landing `to` restarts its state clipName.
    void PlayEffect(std::shared_ptr<Engine::Sprite> iconSprite, Engine::Transform* from, Engine::Transform* to,
                    std::int32_t count = -1, std::string clipName = "CoinEarnAnimation");

protected:
    void Awake() override;
    void OnDestroy() override;
};
