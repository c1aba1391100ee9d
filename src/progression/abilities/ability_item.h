#pragma once

#include <cstdint>

#include "base/math.h"
#include "base/object.h"
#include "core/ability_slot.h"
#include "engine/objects/component.h"

class AbilityTab;

namespace Engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// The panel of one ability slot: the effect's name and strength, the rank's panel (grey
// while locked), the lock mark, the legend (rank 3) and eternal (rank 4) effects, and the
// animations of the show-in and of a reroll. It shows the slot as of its last UpdateUI, so
// that a reroll's flash can bring in the new values slot by slot.
class AbilityItem : public Engine::Component {
public:
    static constexpr const char* kStartState = "NormalRankPanelStartAnimation";
    static constexpr const char* kFlashState = "NormalRankPanelAnimation";
    static constexpr const char* kLockSound = "Sounds/SFX/HammerUpgradeTabOpen";
    static constexpr const char* kUnlockSound = "Sounds/SFX/pop";
    static constexpr const char* kRankSoundPrefix = "Sounds/SFX/Upgrade";
    static constexpr const char* kRankPanelPrefix = "Sprites/RankPanels/";
    static constexpr const char* kEffectTermPrefix = "AbilityEffect";
    static constexpr const char* kLockedIcon = "Sprites/UI/IconLock";
    static constexpr const char* kUnlockedIcon = "Sprites/UI/IconUnlock";
    static constexpr Engine::Color kLockedColor{0.5f, 0.5f, 0.5f, 1.0f};

    // Set by the scene.
    Engine::Ref<AbilityTab> abilityTab;
    Engine::Ref<Engine::Text> effectText;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> lockedImage;  // shown while the slot is locked
    Engine::Ref<Engine::GameObject> legendParticle;
    Engine::Ref<Engine::GameObject> eternalParticle;
    std::int32_t abilityIndex = 0;  // the slot, 0 to 5
    // The picture of the slot's lock button: a closed padlock while locked, an open one
    // otherwise (optional).
    Engine::Ref<Engine::Image> lockButtonImage;

    // Shows the slot as the record holds it now. A rank or kind outside the tables (an
    // edited save) shows as an empty slot.
    void UpdateUI();
    // Bound to the lock button: locks or unlocks the slot, saves, and refreshes this panel
    // and the view (the price follows the locks).
    void SetLock();
    void PlayStartAnimation();
    void PlayFlashAnimation();

    // The slot as last shown.
    const AbilitySlot& shownSlot() const { return shown_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowText();
    void PlayRankSound() const;

    AbilitySlot shown_;
    int languageListener_ = 0;
};
