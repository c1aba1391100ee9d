/*
 * Plays and stops the particle effects, shadow and shield of a forging attempt. Effects that vary
 * by costume go through GetCostumeEffectIndex to pick a set and At to fetch it, while the success
 * burst is picked from the saved weapon level. At returns null for a missing entry and the small
 * helpers ignore null, so an effect that is not wired is skipped. Deactivate ends an effect by
 * switching its object off, which is why its counterpart ActivateAndPlay switches it on first.
 */
#include "forging/screen/hammer_effect_manager.h"

#include <algorithm>

#include "assist/wait_for_second_pooler.h"
#include "core/env_var.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/tweens/tweens.h"

using namespace Engine;

HammerEffectManager* HammerEffectManager::instance = nullptr;

void HammerEffectManager::Awake() { instance = this; }

void HammerEffectManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

// The element of a costume list, or null when the list is short or the element empty.
ParticleSystem* At(const std::vector<Ref<ParticleSystem>>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void Play(ParticleSystem* effect) {
    if (effect != nullptr) effect->Play();
}

void ActivateAndPlay(ParticleSystem* effect) {
    if (effect == nullptr) return;
    effect->gameObject()->SetActive(true);
    effect->Play();
}

void Deactivate(ParticleSystem* effect) {
    if (effect != nullptr) effect->gameObject()->SetActive(false);
}

}  // namespace

std::int32_t HammerEffectManager::GetCostumeEffectIndex() const {
    const std::int32_t costume = SaveManager::data.playerCostumeIndex;
    // A damaged record's costume falls back to the first set rather than off the table.
    if (costume < 0 || static_cast<std::size_t>(costume) >= EnvVar::costumeEffectIndex.size()) return 0;
    return EnvVar::costumeEffectIndex[static_cast<std::size_t>(costume)];
}

std::int32_t HammerEffectManager::GetUpgradeSuccessBand(std::int32_t swordLevel) {
    // Integer division keeps each band's last level in it: level 30 gives 29 / 30 = 0 and level 31
    // gives 1. Level 0 also gives 0, and level 151 would give 5 but is held at 4.
    return std::clamp((swordLevel - 1) / 30, 0, 4);
}

void HammerEffectManager::PlayChargingEffect() { ActivateAndPlay(At(chargingEffects, GetCostumeEffectIndex())); }

// The set is looked up again here, so this reaches the effect PlayChargingEffect started as long
// as the costume has not changed in between.
void HammerEffectManager::StopChargingEffect() { Deactivate(At(chargingEffects, GetCostumeEffectIndex())); }

void HammerEffectManager::PlayPerfectChargingEffect() { Play(At(perfectChargingEffects, GetCostumeEffectIndex())); }

void HammerEffectManager::PlayGroundEffect() { Play(At(groundEffects, GetCostumeEffectIndex())); }

void HammerEffectManager::PlayGroundHitEffect() { Play(At(groundEffects, GetCostumeEffectIndex())); }

void HammerEffectManager::PlaySpecialHitEffect() { ActivateAndPlay(At(specialHitEffects, GetCostumeEffectIndex())); }

void HammerEffectManager::StopSpecialHitEffect() { Deactivate(At(specialHitEffects, GetCostumeEffectIndex())); }

void HammerEffectManager::PlayHitEffect() {
    PlayGroundHitEffect();
    Play(hitEffect.get());
}

// The special hit object stays switched on after this until StopSpecialHitEffect is called.
void HammerEffectManager::PlayPerfectHitEffect() {
    PlaySpecialHitEffect();
    PlayGroundHitEffect();
    Play(perfectHitEffect.get());
}

void HammerEffectManager::SetShadowDark() {
    SpriteRenderer* shadow = fadeShadow.get();
    if (shadow == nullptr) return;
    // Ends an earlier fade first, so that two tweens do not write the colour together.
    KillTweensOf(shadow);
    DOColor(shadow, Color{0.0f, 0.0f, 0.0f, kShadowDarkAlpha}, 0.5f);
}

void HammerEffectManager::SetShadowLight() {
    SpriteRenderer* shadow = fadeShadow.get();
    if (shadow == nullptr) return;
    // A darkening still under way would otherwise bring the shadow back.
    KillTweensOf(shadow);
    shadow->set_color(Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void HammerEffectManager::PlayUpgradeSuccessEffect() {
    // The band comes from the record, so the new level has to be stored before this call.
    ParticleSystem* burst = At(upgradeSuccessEffect, GetUpgradeSuccessBand(SaveManager::data.swordLevel));
    if (burst == nullptr) return;
    // Restarted from the beginning on every level.
    burst->Stop(true);
    burst->gameObject()->SetActive(false);
    burst->gameObject()->SetActive(true);
    burst->Play();
}

void HammerEffectManager::PlayUpgradeFailedEffect() { Play(upgradeFailedEffect.get()); }

void HammerEffectManager::PlayGodRayEffect() { ActivateAndPlay(godRayEffect.get()); }

void HammerEffectManager::StopGodRayEffect() { Deactivate(godRayEffect.get()); }

void HammerEffectManager::PlayProtectionEffect() {
    GameObject* shield = protectEffectObject.get();
    if (shield == nullptr) return;
    shield->SetActive(true);
    // Replaces the running timer, so a repeat extends the shield: called at 0 s and again at 1 s,
    // it goes off at 2.5 s, not 1.5 s.
    if (protectEffectHandle) StopRoutine(protectEffectHandle);
    protectEffectHandle = StartRoutine(ProtectionRoutine());
}

Routine HammerEffectManager::ProtectionRoutine() {
    co_await Brannoc::Assist::WaitForSecondPooler::GetWaitForRealSeconds(kProtectionSeconds);
    if (GameObject* shield = protectEffectObject.get()) shield->SetActive(false);
    // Cleared so that the next PlayProtectionEffect does not try to stop a routine that has
    // already ended.
    protectEffectHandle = {};
}
