#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"

class AbilityItem;

namespace Engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace Engine

// The abilities view inside the ascension tab's tab group: six slots that a reroll draws
// again, each unless it is locked. The reroll costs altagra by the number of locks, gems
// from four locks on, and cannot be made with all six locked. The numbers and the draw are
// the pure rules' (rules/ability_rules.h); the totals the formulas read are recomputed
// from the record after each reroll.
class AbilityTab : public Engine::Component {
public:
    static constexpr const char* kRerollSound = "Sounds/SFX/SellSword";
    static constexpr const char* kInfoTitleTerm = "AbilityInfoTitle";
    static constexpr const char* kInfoContextTerm = "AbilityInfoContext";
    static constexpr const char* kInfoWidth = "900";
    static constexpr const char* kInfoHeight = "1200";
    static constexpr const char* kRerollHighTitleTerm = "RerollHighAbilityTitle";
    static constexpr const char* kRerollHighContextTerm = "RerollHighAbilityContext";
    // Real seconds before a slot's flash: longer for a rare rank, so that it stands out.
    static constexpr float kRareFlashDelay = 0.3f;
    static constexpr float kFlashDelay = 0.05f;
    // Real seconds between the panels of the show-in, keyed on the slot's effect kind.
    static constexpr float kLongShowDelay = 0.1f;
    static constexpr float kShowDelay = 0.05f;
    static constexpr Engine::Color kAffordableColor = Engine::Color::White();
    static constexpr Engine::Color kUnaffordableColor{1.0f, 0.0f, 0.0f, 1.0f};

    // One per slot, in slot order (set by the scene).
    std::vector<Engine::Ref<AbilityItem>> abilityItems;
    Engine::RoutineHandle startDirectionHandle;
    std::shared_ptr<Engine::Sprite> altagraSprite;
    std::shared_ptr<Engine::Sprite> gemSprite;
    Engine::Ref<Engine::Image> costIconImage;
    // Bound to RerollAbilityButtonTouched.
    Engine::Ref<Engine::Button> rerollButton;
    Engine::Ref<Engine::Text> costText;
    Engine::RoutineHandle rerollHandle;

    // The price, its currency's icon and whether the reroll button may be pressed.
    void UpdateUI();
    // Bound to the info button: the alert that explains the odds and prices.
    void ShowEffectsInfo();
    // The reroll button: its sound, then a confirmation while an unlocked slot holds a rank
    // of 3 or 4 (declining does nothing), else the reroll at once.
    void RerollAbilityButtonTouched();
    // Pays and rerolls every unlocked slot; nothing when the player holds too little or all
    // six are locked.
    void ExecuteRerollAbility();
    // The show-in, each time the view is switched on: every panel hidden, then shown one
    // after another with its start animation.
    void StartDirection();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine StartDirectionRoutine();
    // The flashes of a reroll, over the slots that were rolled; each panel keeps its old
    // values until its turn.
    Engine::Routine RerollAbilityDirectionRoutine(std::vector<std::int32_t> rolled);
    AbilityItem* ItemAt(std::size_t index) const;
};
