#pragma once

#include <functional>
#include <memory>

#include "base/object.h"
#include "engine/time/routine.h"

namespace Engine {
class Sprite;
class Transform;
}  // namespace Engine

// One burst of pooled coins: each scatters from `from` for 0.25 s, then flies to `to`
// (GoldEffect) and runs onLand when it arrives. One coin leaves per frame. Run it as a
// routine of the component that asked for it, so that switching that component off stops
// the launches; coins already launched still land.
struct CoinBurst {
    static constexpr const char* kCoinTemplate = "Prefabs/MoneyEffect_Image";
    static constexpr float kScatterSeconds = 0.25f;
    static constexpr float kScatterWorldUnits = 0.75f;
    static constexpr float kPulseSeconds = 0.02f;
    static constexpr const char* kLandingSound = "Sounds/SFX/pop";

    std::shared_ptr<Engine::Sprite> sprite;
    Engine::Ref<Engine::Transform> parent;  // the topmost object of the asker's hierarchy
    Engine::Ref<Engine::Transform> from;
    Engine::Ref<Engine::Transform> to;
    int count = 0;
    std::function<void()> onLand;

    static Engine::Routine Run(CoinBurst burst);

    // The pop of a landing: no loop, rewound when it is still playing, in the effects group.
    static void PlayLandingSound();

    // A landing action for a target without a landing animation: a pop and a pulse of the
    // target to `scale` and back over 0.02 s. Coins landing while the pulse runs add
    // nothing; each action made here has its own pulse.
    static std::function<void()> PulseLanding(Engine::Ref<Engine::Transform> target, float scale);
};
