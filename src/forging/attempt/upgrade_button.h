#pragma once

#include <cstdint>
#include <functional>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"

class EffectText;
class PlayerDataClass;

namespace Engine {
class Button;
class GameObject;
class Transform;
}  // namespace Engine

// The hammer button of the forging screen: a press pays the next attempt and starts the
// charge gauge, which sweeps between 0 and 100 while held; the release stops it, hides the
// button and lets the blacksmith swing. The charge of the release raises the chance.
//
// Every chance formula takes the record it reads as its first parameter and changes
// nothing. The forms without a record (GetUpgradeMinPercent(), GetUpgradePercent(charge),
// ...) read the live record and call these, so the arithmetic lives in one place.
class UpgradeButton : public Engine::Component {
public:
    static inline UpgradeButton* instance = nullptr;

    // The charge of the gauge, 0 to 100; held at its release value until the attempt reads it.
    static inline float graphPercent = 0.0f;
    // Raised while a sequence above forging covers the screen and changes the record (the
    // ascension): auto mode presses nothing until it is lowered, so no attempt is paid
    // before a reset and resolved after it. Whoever raises it lowers it.
    static inline bool autoUpgradeOnHold = false;
    // Heard at every release that ends a charge, auto attempts included (the clip recorder
    // starts there); wired by the scene, since the recorder lives above forging.
    static inline std::function<void()> onChargeReleased;

    // Gauge speed in charge points per 1/60 s.
    float graphPercentDelta = 2.0f;
    // The current signed step: +graphPercentDelta rising, -graphPercentDelta falling.
    float realGraphPercentDelta = 2.0f;
    // Development switch: every release is perfect, in the editor on Windows only.
    bool debugPerfect = false;
    // The gauge bar; its horizontal scale shows the charge.
    Engine::Ref<Engine::Transform> graphImage;
    // The gauge as a whole, hidden with the button during an attempt.
    Engine::Ref<Engine::GameObject> graphRootObject;
    // Interactable only while the player can pay.
    Engine::Ref<Engine::Button> targetButton;
    // Set while the button is held and the gauge runs.
    Engine::RoutineHandle graphHandle;
    // Says "Perfect!" over the weapon at a perfect release, with or without the skip switch.
    Engine::Ref<EffectText> perfectEffectText;
    static constexpr const char* kPerfectTerm = "PerfectRelease";
    static constexpr Engine::Color kPerfectColor{1.0f, 0.86f, 0.25f, 1.0f};

    void ResetGraph();
    void OnPressed();
    void OnUnPressed();
    // One instant attempt: a press and its release at once.
    void TryingAutoUpgrade();
    void ZoomInIfHighestSwordLevel();
    // The perfect release's presentation: the sound, a darkened scene for a second, then the swing.
    void PerfectChargingEffect();

    // The button's side of the screen around an attempt: the button and the gauge go away
    // at the release and come back when the attempt has ended (or the weapon broke).
    void HideUisForUpgrade();
    void ShowUisForUpgrade();

    // Success chance in per cent of an attempt at swordLevel without charge: one decimal,
    // rounded down, not capped at 100 (a chance of 100 or more always succeeds). Reads
    // hammerLevel, hammerTransLevel, swordDurability, the owned costumes and ascension
    // items and abilityEffects[0] from the record.
    static float GetUpgradeMinPercent(const PlayerDataClass& data, std::int32_t swordLevel);
    // The same at the record's swordLevel.
    static float GetUpgradeMinPercent(const PlayerDataClass& data);
    // The chance at the record's level with a charge of 0 to 100 (clamped): a full charge
    // adds 5 percentage points, and the sum is not rounded again.
    static float GetUpgradePercent(const PlayerDataClass& data, float chargingPercent);

    // The same on the live record (SaveManager::data); the last one with graphPercent.
    static float GetUpgradeMinPercent(std::int32_t swordLevel);
    static float GetUpgradeMinPercent();
    static float GetUpgradePercent(float chargingPercent);
    static float GetUpgradePercent();

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Engine::Routine GraphRoutine();
    void SetGraphScale(float x);
};
