#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/popup_action.h"

// Argument of ConfirmCancelPopup: ready display texts, both callbacks and the slot the
// caller opened the dialog in (any enumeration's value; PopupManager::SlotValue converts).
struct ConfirmCancelPopupArgsStruct {
    std::string title;
    std::string context;
    PopupAction onConfirm;
    PopupAction onCancel;
    std::optional<std::int32_t> popupIndex;
};
