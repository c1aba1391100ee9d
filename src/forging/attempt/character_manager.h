#pragma once

#include <cstdint>
#include <functional>

#include "base/object.h"
#include "engine/objects/component.h"

class EffectText;

namespace Engine {
class Animator;
class SpriteRenderer;
}  // namespace Engine

// The blacksmith. Owns the forging attempt that follows the hammering (a roll against the
// chance fixed at release, after quickly passing the sure levels below the record), the
// fragment and protection rules, and the weapon break. The attempt and the break are
// routines on this component.
//
// The hammering that leads to the attempt is driven by the blacksmith's animation states:
// each hammering clip calls PlayHammeringHitEvent at its blow and HammeringEvent at its
// end. A swing is three blows ("PlayerHammering" twice, then "PlayerHammeringToIdle"),
// or one when the skip switch is on below the record; the attempt starts after the last.
class CharacterManager : public Engine::Component {
public:
    static CharacterManager* instance;

    // The pending stop of the clip recording, restarted by every attempt.
    Engine::RoutineHandle stopRecordingHandle;
    // Shows the bonus line of the costume 10 sale after a break.
    Engine::Ref<EffectText> targetEffectText;
    // Refreshes the event shop's opener, whose lock follows the record (a scene wire: the
    // opener lives with the screens above forging). Run whenever the record rises.
    std::function<void()> refreshEventShopOpener;
    // AnalyticsManager::LevelUpSword (the "levelUpSword" event), wired by the scene: analytics
    // lives above forging. Run once per new record, after preservedHighestSwordLevel is raised.
    static inline std::function<void()> levelUpSwordAnalytics;
    // ShareClip::StopRecordGif, wired by the scene: heard 0.5 real seconds after every
    // attempt, when the pending stop of the clip recording runs out.
    static inline std::function<void()> stopClipRecording;

    // The blacksmith's look: the worn costume's pictures and the hammer in hand.
    Engine::Ref<Engine::SpriteRenderer> headSprite;
    Engine::Ref<Engine::SpriteRenderer> bodySprite;
    Engine::Ref<Engine::SpriteRenderer> handSprite;
    Engine::Ref<Engine::SpriteRenderer> hammerSprite;

    // Blows of the current swing so far.
    std::int32_t hammeringCount = 0;
    bool isPerfectHit = false;
    // The blacksmith's states: "PlayerIdle", "PlayerCharging", "PlayerHammering",
    // "PlayerHammeringToIdle".
    Engine::Ref<Engine::Animator> animator;

    // Dresses the blacksmith in the record's playerCostumeIndex.
    void LoadCostume();
    // The hammer in hand: the chosen hammer costume, or the tier of hammerLevel.
    void UpdateHammerImage();

    void PlayIdle();
    void PlayCharging();
    void PlayHammering(bool isPerfectHit);
    // Animation events: the end of a hammering clip, and a blow's impact.
    void HammeringEvent();
    void PlayHammeringHitEvent();

    // The attempt; started on this component when the hammering ends.
    Engine::Routine TryUpgradeSword();
    // Rolls whether a failed attempt keeps its durability point.
    bool isProtected();
    // Rolls whether a successful attempt also pays fragments.
    bool isGetFragmentWhenUpgradeSuccess();
    // Pays fragments for the current level: a draw from L to 2L, raised by items,
    // costumes and abilities, added without overflow.
    void AddFragment();
    // The break at zero durability: level 0 and full durability at once, then, one second
    // later, the restore dialog (every other break) or the costume 10 sale.
    Engine::Routine WeaponBreak();
    void StopStopRecordingRoutine();
    Engine::Routine StopRecording();

protected:
    void Awake() override;
    void OnDestroy() override;
};
