#pragma once

#include <cstdint>

#include "base/object.h"
#include "ui/list/list_item_parent_script.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class LocalizedText;
class Text;
}  // namespace Engine

// One costume of the shop's list: the blacksmith's preview in it, its name and bonus, and
// either its price on the purchase button, the wear button, or the mark of the costume worn.
// Owning a costume gives its bonus; wearing one only changes the blacksmith's look.
class CostumeListItem : public ListItemParentScript {
public:
    static constexpr const char* kPurchaseSound = "Sounds/SFX/pop";
    static constexpr const char* kPaidSound = "Sounds/SFX/SwordUpgradeSuccessTouch_PanelClose";
    static constexpr const char* kWearSound = "Sounds/SFX/ButtonClick";

    // The preview: the costume's pictures at the blacksmith's joints. The coins of a
    // purchase fly to the preview, the parent of headImage.
    Engine::Ref<Engine::Image> headImage;
    Engine::Ref<Engine::Image> bodyImage;
    Engine::Ref<Engine::Image> armImage;
    Engine::Ref<Engine::LocalizedText> costumeNameText;
    Engine::Ref<Engine::LocalizedText> effectText;
    Engine::Ref<Engine::Text> costumeCostText;
    Engine::Ref<Engine::Button> purchaseButton;     // shown while not owned
    Engine::Ref<Engine::Button> equipButton;        // shown while owned and not worn
    Engine::Ref<Engine::GameObject> equipedObject;  // shown on the costume worn

    void SetId(std::int32_t _myId, ListItemManagerScript* _listManager) override;
    // Draws the entry for myId from the record.
    void UpdateUI();
    // The purchase button: the alert when gems are short, else the question whose
    // confirmation buys the costume this entry showed at the touch.
    void PurchaseCostume();
    // The wear button: puts an owned costume on and redraws the whole list in place.
    void EquipCostume();

private:
    // The question's confirmation for costume, asked from entry (which may since show
    // another costume, or be gone).
    static void ConfirmPurchase(const Engine::Ref<CostumeListItem>& entry,
                                const Engine::Ref<ListItemManagerScript>& list, std::int32_t costume);
};
