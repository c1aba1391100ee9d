#pragma once

#include <cstdint>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace Engine

// The forging effects. Charging, perfect charging, ground and special hit effects come in
// one set per costume effect index (EnvVar::costumeEffectIndex of the worn costume); the
// success burst rises with the weapon level, one per band of 30 levels.
class HammerEffectManager : public Engine::Component {
public:
    static HammerEffectManager* instance;

    // Indexed by costume effect set; ground and special entries may be empty.
    std::vector<Engine::Ref<Engine::ParticleSystem>> chargingEffects;
    std::vector<Engine::Ref<Engine::ParticleSystem>> perfectChargingEffects;
    std::vector<Engine::Ref<Engine::ParticleSystem>> groundEffects;
    std::vector<Engine::Ref<Engine::ParticleSystem>> specialHitEffects;
    Engine::Ref<Engine::ParticleSystem> hitEffect;
    Engine::Ref<Engine::ParticleSystem> perfectHitEffect;
    Engine::Ref<Engine::ParticleSystem> upgradeFailedEffect;
    Engine::Ref<Engine::ParticleSystem> godRayEffect;
    // Levels 1-30, 31-60, 61-90, 91-120, 121 and up.
    std::vector<Engine::Ref<Engine::ParticleSystem>> upgradeSuccessEffect;
    // Black, over the scene; clear until a perfect charge darkens it.
    Engine::Ref<Engine::SpriteRenderer> fadeShadow;
    Engine::Ref<Engine::GameObject> protectEffectObject;
    Engine::RoutineHandle protectEffectHandle;

    static constexpr float kShadowDarkAlpha = 0.588f;
    static constexpr float kProtectionSeconds = 1.5f;

    void PlayChargingEffect();
    void StopChargingEffect();
    void PlayPerfectChargingEffect();
    void PlayGroundEffect();
    void PlaySpecialHitEffect();
    void PlayGroundHitEffect();
    void StopSpecialHitEffect();
    void PlayHitEffect();
    void PlayPerfectHitEffect();
    void SetShadowDark();
    void SetShadowLight();
    void PlayUpgradeSuccessEffect();
    void PlayUpgradeFailedEffect();
    void PlayGodRayEffect();
    void StopGodRayEffect();
    void PlayProtectionEffect();
    // The effect set of the worn costume.
    std::int32_t GetCostumeEffectIndex() const;
    // The success burst of a level: clamp((level - 1) / 30, 0, 4).
    static std::int32_t GetUpgradeSuccessBand(std::int32_t swordLevel);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine ProtectionRoutine();
};
