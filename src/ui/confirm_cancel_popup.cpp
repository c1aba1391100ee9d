#include "ui/confirm_cancel_popup.h"

#include "base/log.h"
#include "engine/text/text.h"
#include "ui/popup_manager.h"

void ConfirmCancelPopup::PopupStart() {
    PopupObjectParent::PopupStart();
    ++openings_;
    if (const auto* record = std::any_cast<ConfirmCancelPopupArgsStruct>(&myArgs)) {
        parsedArgs = *record;
    } else {
        Engine::Log::Warning("ConfirmCancelPopup opened without its ConfirmCancelPopupArgsStruct");
        parsedArgs = {};
    }
    if (titleText) titleText->set_text(parsedArgs.title);
    if (contextText) contextText->set_text(parsedArgs.context);
    if (!parsedArgs.popupIndex) Engine::Log::Info("ConfirmCancelPopupArgsStruct.popupIndex를 꼭 채워주세요!");
}

void ConfirmCancelPopup::OnComfirmClicked() { RunAndClose(parsedArgs.onConfirm); }

void ConfirmCancelPopup::OnCancelClicked() { RunAndClose(parsedArgs.onCancel); }

void ConfirmCancelPopup::RunAndClose(const PopupAction& callback) {
    const int opening = openings_;
    // A copy: callback is one of the two actions cleared next.
    const PopupAction action = callback;  // NOLINT(performance-unnecessary-copy-initialization)
    // One answer per opening: a second press while the dialog shrinks runs nothing.
    parsedArgs.onConfirm = nullptr;
    parsedArgs.onCancel = nullptr;
    action();
    if (openings_ != opening) return;  // the callback opened this dialog again
    PopupManager* manager = PopupManager::instance;
    if (manager == nullptr) return;
    // Without a slot in the record, the slot that holds this dialog.
    const std::int32_t slot = parsedArgs.popupIndex ? *parsedArgs.popupIndex : manager->SlotOf(gameObject());
    manager->HidePopup(slot, true);
}
