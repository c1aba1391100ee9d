#pragma once

#include "base/object.h"
#include "progression/items/ascension_item_detail_popup_arguments.h"
#include "ui/popup_object_parent.h"
#include "ui/tabs/tab_group.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class LocalizedText;
class ParticleSystem;
class Text;
}  // namespace Engine

// The detail dialog of a shop item (slot AscensionItemDetail_Popup): its name, effect,
// icon and price, and the buy button, or in its place the owned mark or the not-yet mark.
// Its argument is the AscensionItemDetail_PopupArguments of the touch.
class AscensionItemDetail_Popup : public PopupObjectParent {
public:
    static constexpr const char* kTitleTermPrefix = "AscensionItemTitle_";
    static constexpr const char* kEffectTermPrefix = "AscensionItemContext_";
    static constexpr const char* kBuySound = "Sounds/SFX/Upgrade2";
    static constexpr const char* kCloseSound = "Sounds/SFX/pop";

    Engine::Ref<Engine::LocalizedText> titleText;
    Engine::Ref<Engine::LocalizedText> effectText;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::Button> buyButton;
    Engine::Ref<Engine::GameObject> alreadyOwnedObject;
    Engine::Ref<Engine::GameObject> youCantBuyItYetObject;
    Engine::Ref<Engine::Text> costText;
    // Plays on a purchase. The dialog shrinks away in the same call, so the effect lives
    // beside the dialog, not inside it (moved there when the dialog first wakes).
    Engine::Ref<Engine::ParticleSystem> boughtParticle;
    // The ascension screens' tab group, whose locks a purchase may open.
    Engine::Ref<Brannoc::Reflection::UI::TabGroup> ascensionTabGroup;
    AscensionItemDetail_PopupArguments parsedArgs;

    void PopupStart() override;
    // The close button: the pop, then the slot closes.
    void HidePopup();
    // Shows exactly one of: the owned mark (owned), the not-yet mark (a prerequisite was
    // missing at the touch), the buy button (interactable while the altagra covers the cost).
    void UpdateActivateStatus();
    // The buy button: pays and records the item, saves, refreshes the shop, the forging
    // screen, the durability and the tab locks, and closes. Does nothing when the altagra
    // is short, or when the item is owned already or was not buyable at the touch, so a
    // repeated press never charges twice.
    void PurchaseItem();

protected:
    void Awake() override;

private:
    bool IsOwned() const;
};
