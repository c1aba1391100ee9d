#pragma once

#include <cstdint>
#include <vector>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"

class EffectText;
class PlayerDataClass;

namespace Engine {
class Button;
class Image;
class LocalizedText;
class ParticleSystem;
class Text;
}  // namespace Engine

// The hammer transcendence view inside the ascension tab's tab group: the level, the
// factor it gives the forging chance now and after the next level, and the two attempts,
// paid in altagra or in gems, each with its price and chance. An attempt pays, rolls,
// maybe raises the level, saves, and plays its presentation; attempts are not blocked
// while one plays, each runs its own. The factor and the numbers are the pure rules'
// (rules/transcendence_rules.h); the static forms here are their names in the game.
class HammerTransTab : public Engine::Component {
public:
    // The colours of the result's floating text.
    static constexpr Engine::Color kLevelUpColor{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color kFailedColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr const char* kUpgradeSound = "Sounds/SFX/HammerTransUpgrade";
    static constexpr const char* kLevelUpSound = "Sounds/SFX/Upgrade4";
    static constexpr const char* kFailedSound = "Sounds/SFX/PerfectHammering";
    static constexpr const char* kLevelUpTerm = "HammerTransLevelUp";
    static constexpr const char* kFailedTerm = "HammerTransUpgradeFailed";
    // Seconds of real time between the attempt and its result.
    static constexpr float kResultDelay = 1.0f;

    // Set by the scene.
    Engine::Ref<Engine::Text> altagraRateText;
    Engine::Ref<Engine::Text> gemRateText;
    Engine::Ref<Engine::Text> altagraPriceText;
    Engine::Ref<Engine::Text> gemPriceText;
    Engine::Ref<Engine::Button> altagraButton;  // bound to Upgrade(true)
    Engine::Ref<Engine::Button> gemButton;      // bound to Upgrade(false)
    // Shows {[level]}.
    Engine::Ref<Engine::LocalizedText> levelParam;
    // Shows {[prev]} and {[next]}: the bonus to the forging chance now and at the next level.
    Engine::Ref<Engine::LocalizedText> effectParam;
    // Played at every attempt, each tilted at random and shrinking away.
    std::vector<Engine::Ref<Engine::ParticleSystem>> upgradeParticlesList;
    Engine::Ref<Engine::Image> hammerImage;
    Engine::Ref<EffectText> targetEffectText;
    Engine::Ref<Engine::ParticleSystem> failedParticle;
    Engine::Ref<Engine::ParticleSystem> successParticle;
    // The local scales of upgradeParticlesList at creation, restored before each play.
    std::vector<Engine::Vector3> upgradeParticlesScaleList;

    // An attempt paid in altagra (true) or gems (false); nothing when the player holds
    // less than the price.
    void Upgrade(bool useAltagra);

    // Altagra and gems an attempt at the level costs.
    static std::int32_t GetAltagraPrice(std::int32_t level);
    static std::int32_t GetGemPrice(std::int32_t level);
    // The chance in per cent of an attempt at the level paid in altagra (gems: ten times it).
    static float GetHammerTransLevelUpgradeRate(std::int32_t level);

    // 1.05^level in single precision: every transcendence level multiplies the forging
    // success chance by 1.05.
    static float GetWeaopnUpgradeRateByHammerTransLevel(std::int32_t level);
    // The same for the record's hammerTransLevel, and for the live record's.
    static float GetWeaopnUpgradeRateByHammerTransLevel(const PlayerDataClass& data);
    static float GetWeaopnUpgradeRateByHammerTransLevel();

    // Redraws the view from the live record; also whenever the view is switched on.
    void UpdateUI();
    // Decimals a chance is shown with: 3 below 1, 2 below 10, otherwise 1.
    static std::int32_t GetProperNFormat(float target);

    // Records the particles' scales; run at creation.
    void StoreUpgradeParticleScales();
    void PlayUpgradeParticles();
    // A tilt of up to 25 degrees each way about x and y, from the decoration's own source.
    static Engine::Vector2 GetRandom25DegreeVector();

    // Where the hammer picture rests; every shake starts from here.
    Engine::Vector3 hammerRestPosition() const { return hammerRestPosition_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine UpgradeDirectionRoutine(bool isSuccess);
    // Stops the hammer's shake, puts it back at rest, and shakes it for a second.
    void ShakeHammer(float strength, int vibrato);

    Engine::Vector3 hammerRestPosition_;
};
