#pragma once

#include <cstdint>

#include "base/object.h"
#include "ui/tabs/under_tab.h"

class PlayerDataClass;
class UpgradeHammerInfoGroup;

namespace Engine {
class Animator;
class Button;
class GameObject;
class ParticleSystem;
class Text;
class Toggle;
}  // namespace Engine

// The hammer upgrade tab: money buys the next hammer level, which multiplies every forging
// chance and, each tenth level, puts a new hammer in the blacksmith's hand. A press plays
// the tab's animation "UpgradeHammerAnimation", whose end event (OnUpgradeAnimationEnd) is
// the only place that charges and raises the level; the skip switch (unlocked by the
// ascension item "BrownSpellBook") does it at once with a burst of particles instead.
// While the animation plays a second press is ignored and the tab will not close.
class UpgradeHammerTab : public Brannoc::Reflection::UI::UnderTab {
public:
    static constexpr const char* kAnimationState = "UpgradeHammerAnimation";
    static constexpr const char* kAnimationEndEvent = "OnUpgradeAnimationEnd";
    static constexpr const char* kSkipItem = "BrownSpellBook";
    static constexpr const char* kOpenSound = "Sounds/SFX/pop";
    static constexpr const char* kStartSound = "Sounds/SFX/HammerUpgradeStart";
    static constexpr const char* kUpgradeSound = "Sounds/SFX/HammerUpgrade";

    // Set by the scene.
    // The new-record panel (SwordUpgradeSuccessTouch_Panel), shown in hammer mode for a new hammer.
    Engine::Ref<Engine::GameObject> upgradeSuccessTouchPanel;
    Engine::Ref<Engine::ParticleSystem> enchantParticle;
    Engine::Ref<Engine::Toggle> hammerUpgradeSkipToggle;
    Engine::Ref<Engine::Button> upgradeButton;
    Engine::Ref<Engine::Text> upgradeCostText;
    Engine::Ref<UpgradeHammerInfoGroup> currentInfoGroup;
    Engine::Ref<UpgradeHammerInfoGroup> nextInfoGroup;
    // The lock mark on the skip switch, shown while "BrownSpellBook" is not owned.
    Engine::Ref<Engine::GameObject> hammerUpgradeSkipLockedImage;

    bool isPlayingAnimation = false;

    // The chance multiplier of a hammer level (Rules::HammerSuccessRateBonus): 1.0 at 0,
    // 4.0 at 30, 135.1 at 269. The record's and the live record's level.
    static float GetHammerSuccessRateBonus(std::int32_t hammerLevel);
    static float GetHammerSuccessRateBonus(const PlayerDataClass& data);
    static float GetHammerSuccessRateBonus();
    // Money from the level to the next (Rules::HammerUpgradeCost), on the live record.
    static double GetHammerUpgradeCost(std::int32_t hammerLevel);
    static double GetHammerUpgradeCost();

    // The base show, then the skip switch from the record (without running its handler)
    // and the open sound.
    void ShowTab() override;
    // Refused while the upgrade animation plays.
    void HideTab() override;
    // The two levels, the cost (or "MAX" at the last level) and whether it can be paid.
    void UpdateUI() override;

    // Bound to upgradeButton.
    void TryUpgradeHammer();
    // The end of the animation (its event), or at once when skipping: pays and raises the
    // level when the money still suffices, refreshes the screens, celebrates a new best
    // hammer and saves.
    void OnUpgradeAnimationEnd();
    // Bound to the skip switch's value change.
    void HammerUpgradeSkipToggleTouched(bool status);
    // Shows the new-record panel in hammer mode.
    void ShowUpgradeSuccessTouchPanel();

protected:
    void Awake() override;

private:
    Engine::Animator* animator() const;
};
