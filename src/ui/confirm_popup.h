#pragma once

#include "base/object.h"
#include "ui/confirm_popup_args_container.h"
#include "ui/popup_object_parent.h"

namespace Engine {
class Text;
}

// A message with ready display texts and one button, for any slot (its record names it).
class ConfirmPopup : public PopupObjectParent {
public:
    ConfirmPopupArgsContainer args;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> contextText;

    void PopupStart() override;
    // Runs args.onConfirm, then closes the record's slot.
    void HidePopup();

private:
    int openings_ = 0;
};
