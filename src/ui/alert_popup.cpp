/*
 * Fills the alert's title and message from its term list on opening, and closes whichever slot
 * holds it.
 */
#include "ui/alert_popup.h"

#include "assist/sound_manager.h"
#include "engine/text/localized_text.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

void Alert_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    FillFromTermList(*this, titleText.get(), contentText.get());
}

void Alert_Popup::HidePopup() {
    if (auto* sound = Brannoc::Assist::SoundManager::instance) sound->Play("Sounds/SFX/pop", false, true, 0.0f, "SFX");
    // The slot is looked up from the object, so the alert stores none.
    if (PopupManager* manager = PopupManager::instance) manager->HidePopup(manager->SlotOf(gameObject()), true);
}
