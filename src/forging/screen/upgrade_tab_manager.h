#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"

class PlayerDataClass;
class EffectText;

namespace Engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace Engine

// The forging screen's texts and panels: the weapon's name and level, the chance range and
// price of the next attempt, the sale price, and the hiding of the hammer button during an
// attempt. It also holds the money side of forging: the price of an attempt, the sale price
// of the weapon and the colour a chance is shown in.
//
// As with the chance model, each formula takes the record it reads as its first
// parameter; the forms without one read the live record and call these.
class UpgradeTabManager : public Engine::Component {
public:
    static UpgradeTabManager* instance;

    Engine::Ref<Engine::Text> swordNameText;
    Engine::Ref<Engine::Text> sellPriceText;
    Engine::Ref<Engine::Text> upgradeCostGoldText;
    Engine::Ref<Engine::Text> minPercentText;
    Engine::Ref<Engine::Text> maxPercentText;
    // The shapes beside the two chances (GetSignByPercent), in the chances' colours.
    Engine::Ref<Engine::Text> minSignText;
    Engine::Ref<Engine::Text> maxSignText;
    // The hammer button's picture, on the button's own object.
    Engine::Ref<Engine::Image> upgradeButton;
    Engine::Ref<Engine::GameObject> upgradeSuccessTouchPanel;
    Engine::Ref<Engine::GameObject> graphRootObject;
    // Carries the floating text that shows the chance of the attempt under way.
    Engine::Ref<Engine::GameObject> percentEffectObject;
    Engine::Ref<Engine::GameObject> sellButton;
    // The skip switch; its value is the record's skipDirection.
    Engine::Ref<Engine::Toggle> skipDirectionToggle;

    // Redraws every text from the record; run after any change of the weapon, money,
    // costumes, items or abilities.
    void UpdateUI();
    // At release: the hammer button and gauge go, the chance of this attempt floats up.
    void HideUisForUpgrade();
    void ShowUisForUpgrade();
    void ShowPercentEffectText(float upgradePercent);
    void ShowUpgradeSuccessTouchPanel();
    // The skip switch's listener: keeps its value in the record and saves.
    void OnToggleChanged(bool value);

    // Money price of an attempt at the record's swordLevel: 0 at level 0, else
    // floor(floor(1.8^(L - 1)) * 30 * abilityEffects[4]), the power and the product by 30
    // in single precision. Positive infinity from level 147 on, where the single-precision
    // price overflows, so no attempt can be paid.
    static double GetCostSwordPrice(const PlayerDataClass& data);

    // Sale price of a weapon of swordLevel, in double precision: 2^L * 100, raised by the
    // hammer tier (capped at 27), costumes 1 to 6, the leathers and collection shields and
    // abilityEffects[3], then doubled and floored.
    static double GetSellSwordPrice(const PlayerDataClass& data, std::int32_t swordLevel);
    // The same at the record's swordLevel.
    static double GetSellSwordPrice(const PlayerDataClass& data);

    // The same on the live record (SaveManager::data).
    static double GetCostSwordPrice();
    static double GetSellSwordPrice(std::int32_t swordLevel);
    static double GetSellSwordPrice();

    // Colour of a chance: red at 0, yellow at 50, green at 100; above 100 the red part
    // goes below 0 and is drawn as 0.
    static Engine::Color GetColorByPercent(float percent);

    // A chance as shown: one decimal in the device's culture, then "%".
    static std::string FormatPercent(float percent);

    // A shape beside a chance's colour, so that the colour is not its only cue. The bands
    // are where the colour's leading channel changes: below 25 red leads (low, "▼"), from 25
    // to 75 red and green are both at least half (the yellows, "●"), above 75 green leads
    // (high, "▲").
    static std::string_view GetSignByPercent(float percent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
