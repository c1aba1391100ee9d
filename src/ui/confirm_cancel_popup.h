#pragma once

#include "base/object.h"
#include "ui/confirm_cancel_popup_args_struct.h"
#include "ui/popup_object_parent.h"

namespace Engine {
class Text;
}

// A question with ready display texts, a confirm and a cancel button, for any slot (its
// record names it).
class ConfirmCancelPopup : public PopupObjectParent {
public:
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> contextText;
    ConfirmCancelPopupArgsStruct parsedArgs;

    void PopupStart() override;
    void OnComfirmClicked();
    void OnCancelClicked();

private:
    void RunAndClose(const PopupAction& action);
    int openings_ = 0;
};
