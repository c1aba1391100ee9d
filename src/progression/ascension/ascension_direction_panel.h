#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace Engine

// The ascension itself, a short full-screen sequence: the money and the fragments fly
// into the weapon while a white veil rises, the blacksmith's hammer flies away, the
// screen goes white, and behind it the record is paid out and reset (and saved at once);
// then the veil is gone and the altagra flies to the ascension tab's button.
//
// The covering picture (panelImage) is what shows and hides; this component sits on an
// object that stays active, so the steps after the cover is switched off still run and
// a scene torn down mid-sequence ends the routine with its object. All waits are real
// time. While the sequence runs, auto upgrade is held (UpgradeButton::autoUpgradeOnHold),
// so no attempt is paid before the reset and resolved after it.
class AscensionDirection_Panel : public Engine::Component {
public:
    static constexpr const char* kHammerTemplate = "Prefabs/AscensionHammerDirection_Sprite";
    static constexpr const char* kStartSound = "Sounds/SFX/Ascension";
    static constexpr const char* kHammerSound = "Sounds/SFX/AscensionHammer";
    static constexpr const char* kEndSound = "Sounds/SFX/AscensionEnd";
    // The state the ascension tab's button plays as the altagra lands on it.
    static constexpr const char* kIconArrivalState = "CollectionAddedAnimation";
    static constexpr const char* kAltagraShopTutorial = "altagraShopTutorial";
    // The first ascension item whose absence, with this much altagra, calls the shop's tutorial.
    static constexpr const char* kShopTutorialItem = "IronOre";
    static constexpr std::int32_t kShopTutorialAltagra = 50;

    static constexpr Engine::Color kVeilColor{1.0f, 1.0f, 1.0f, 0.35f};
    static constexpr float kVeilSeconds = 2.0f;
    // The hammer's flight in world units: up and left, then, spinning, down to the right.
    static constexpr Engine::Vector3 kFlightTurn{-0.54f, 1.13f, 0.0f};
    static constexpr Engine::Vector3 kFlightEnd{0.68f, 0.18f, 0.0f};
    static constexpr float kFlightLegSeconds = 0.5f;
    static constexpr float kFlightSpin = -500.0f;  // degrees per second on the second leg
    static constexpr float kShrinkSeconds = 1.0f;

    // The ascension currency's icon, on every icon that flies to ascensionTabButton.
    std::shared_ptr<Engine::Sprite> altagraIconSprite;
    // Where the altagra flies to: the button that opens the ascension tab (it carries an
    // animator with kIconArrivalState).
    Engine::Ref<Engine::Transform> ascensionTabButton;
    // Where the money and the fragments fly to, and the altagra from: the weapon.
    Engine::Ref<Engine::Transform> weaponUIPosition;
    // The picture of the blacksmith's hammer (a sprite renderer), hidden while its copy flies.
    Engine::Ref<Engine::GameObject> hammerObject;
    // The full-screen cover, taking every press while shown; transparent white at rest.
    Engine::Ref<Engine::Image> panelImage;
    // AnalyticsManager::CheckAscension (the "Ascension" event), wired by the scene: analytics
    // lives above progression. Run after the reset, with ascensionCount incremented.
    static inline std::function<void()> ascensionAnalytics;

    // Shows the cover and starts the sequence; a second start while one runs is refused.
    void StartDirection();
    // Whether the sequence runs.
    bool IsPlaying() const { return static_cast<bool>(directionHandle_); }

    Engine::Routine DirectionRoutine();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetCover(Engine::Color color);
    void ShowCover(bool shown);
    // The hammer leaves: its copy shrinks and flies off, then is destroyed.
    void LaunchHammerCopy();
    // Pays every fragment out as altagra and resets the run; returns the fragments paid.
    std::int32_t PayOutAndReset();
    void HoldAutoUpgrade(bool hold);

    Engine::RoutineHandle directionHandle_;
    bool holdingAutoUpgrade_ = false;
};
