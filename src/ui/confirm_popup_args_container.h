#pragma once

#include <cstdint>
#include <string>

#include "ui/popup_action.h"

// Argument of ConfirmPopup: ready display texts, the confirm callback and the slot the
// caller opened the dialog in.
struct ConfirmPopupArgsContainer {
    std::string title;
    std::string context;
    PopupAction onConfirm;
    std::int32_t popupIndex = -1;  // -1: not set
};
