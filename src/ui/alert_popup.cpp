#include "ui/alert_popup.h"

#include "platform/localized_text.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

void Alert_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    FillFromTermList(*this, titleText.get(), contentText.get());
}

void Alert_Popup::HidePopup() {
    // The close sound ("Sounds/SFX/pop", group "SFX") is played here by the sound manager
    // once the game has one.
    if (PopupManager::instance) PopupManager::instance->HidePopup(GameScenePopupIndex::Alert_Popup, true);
}
