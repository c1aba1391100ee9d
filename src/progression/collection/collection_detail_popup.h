#pragma once

#include "base/math.h"
#include "base/object.h"
#include "progression/collection/collection_detail_popup_args.h"
#include "ui/popup_object_parent.h"

namespace Engine {
class Button;
class Image;
class LocalizedText;
}  // namespace Engine

class ListItemManagerScript;

// The detail dialog of a collection entry (slot CollectionDetail_Popup): the picture, the
// name and what the entry means, and for a hammer the button that wears it as the hammer
// costume (or takes it off). Its argument is the CollectionDetailPopupArgs of the touch.
class CollectionDetail_Popup : public PopupObjectParent {
public:
    static constexpr const char* kPopSound = "Sounds/SFX/pop";
    static constexpr const char* kSwordEffectTerm = "SwordCollectionEffect";
    static constexpr const char* kHammerEffectTerm = "HammerCollectionEffect";
    static constexpr const char* kNoEffectTerm = "CollectionNoEffect";
    static constexpr const char* kEquipTerm = "EquipCostume";
    static constexpr const char* kUnequipTerm = "UnequipCostume";

    // Where the picture and the effect text stand, from the top centre of the dialog. The
    // weapon and hammer pictures are drawn on canvases of one size, so the hammer's box is
    // the weapon's over its scale: both show about as large.
    static constexpr Engine::Vector2 kSwordIconSize{240.0f, 240.0f};
    static constexpr Engine::Vector2 kHammerIconSize{96.0f, 96.0f};
    static constexpr Engine::Vector3 kSwordIconPosition{-199.0f, -328.0f, 0.0f};
    static constexpr float kSwordIconScale = 1.0f;
    static constexpr Engine::Vector3 kSwordEffectPosition{150.0f, -328.0f, 0.0f};
    static constexpr Engine::Vector3 kHammerIconPosition{-199.0f, -270.0f, 0.0f};
    static constexpr float kHammerIconScale = 2.5f;
    static constexpr Engine::Vector3 kHammerEffectPosition{150.0f, -300.0f, 0.0f};
    // The costume button's tint: red while it would take the shown hammer off.
    static constexpr Engine::Color kUnequipColor{1.0f, 0.0f, 0.0f, 1.0f};

    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::LocalizedText> nameText;
    Engine::Ref<Engine::LocalizedText> effectText;
    Engine::Ref<Engine::LocalizedText> equipCostumeButtonText;
    Engine::Ref<Engine::Button> equipCostumeButton;
    // The collection's hammer list, whose costume mark follows the choice made here.
    Engine::Ref<ListItemManagerScript> hammerListItemManager;
    // The entry shown, as the touch handed it.
    CollectionDetailPopupArgs parsedArgs;

    // Base start, then the dialog is drawn for the touched entry. Arguments that name no
    // entry are logged and close the dialog.
    void PopupStart() override;
    // Draws the picture, name, effect text and costume button of the entry, and brings the
    // hammer list's costume mark up to date when that list has been built.
    void UpdateUI();
    // The costume button: wears the shown hammer as the hammer costume, or takes it off
    // when it is worn already; the blacksmith's hammer follows, the choice is saved, and
    // the dialog closes. Nothing for a weapon, or once the dialog has closed.
    void SetHammerCostume();
    // The close button: the pop, then the slot closes.
    void HidePopup();

private:
    bool IsHammer() const;
    bool IsOpen() const;
};
