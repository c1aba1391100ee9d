#include "ui/confirm_popup.h"

#include <utility>

#include "base/log.h"
#include "engine/text/text.h"
#include "ui/popup_manager.h"

void ConfirmPopup::PopupStart() {
    PopupObjectParent::PopupStart();
    ++openings_;
    if (const auto* record = std::any_cast<ConfirmPopupArgsContainer>(&myArgs)) {
        args = *record;
    } else {
        Engine::Log::Warning("ConfirmPopup opened without its ConfirmPopupArgsContainer");
        args = {};
    }
    if (titleText) titleText->set_text(args.title);
    if (contextText) contextText->set_text(args.context);
    if (args.popupIndex == -1) Engine::Log::Error("popupIndex를 설정해야합니다 (int)");
}

void ConfirmPopup::HidePopup() {
    const int opening = openings_;
    // Taken out of the record: a second press while the dialog shrinks must not run it again.
    const PopupAction action = std::exchange(args.onConfirm, nullptr);
    action();
    if (openings_ != opening) return;  // the callback opened this dialog again
    PopupManager* manager = PopupManager::instance;
    if (manager == nullptr) return;
    // Without a slot in the record, the slot that holds this dialog.
    const std::int32_t slot = args.popupIndex != -1 ? args.popupIndex : manager->SlotOf(gameObject());
    manager->HidePopup(slot, true);
}
