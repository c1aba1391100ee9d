#include "ui/two_way_popup.h"

#include "assist/sound_manager.h"
#include "engine/text/localized_text.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

void TwoWay_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    ++openings_;
    FillFromTermList(*this, titleText.get(), contentText.get());
}

void TwoWay_Popup::Confirm() {
    const int opening = openings_;
    // Copied: the callback may open this slot again, which replaces confirmEvent.
    if (const PopupAction action = confirmEvent) action();
    // A callback that opened this slot again showed a new question; closing now would
    // drop it before anyone saw it.
    if (openings_ == opening) HidePopup();
}

void TwoWay_Popup::Cancel() {
    const int opening = openings_;
    if (const PopupAction action = declineEvent) action();
    if (openings_ == opening) HidePopup();
}

void TwoWay_Popup::HidePopup() {
    if (auto* sound = Brannoc::Assist::SoundManager::instance) sound->Play("Sounds/SFX/pop", false, true, 0.0f, "SFX");
    if (PopupManager* manager = PopupManager::instance) manager->HidePopup(manager->SlotOf(gameObject()), true);
}
