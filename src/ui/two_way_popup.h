#pragma once

#include "base/object.h"
#include "ui/popup_object_parent.h"

namespace Engine {
class LocalizedText;
}

// The standard yes/no question (slot TwoWay_Popup), filled from a term list like the alert.
// The positive button runs the opening's confirm callback, the negative one its decline
// callback, each once, before the dialog closes.
class TwoWay_Popup : public PopupObjectParent {
public:
    Engine::Ref<Engine::LocalizedText> titleText;
    Engine::Ref<Engine::LocalizedText> contentText;

    void PopupStart() override;
    void Confirm();
    void Cancel();
    // Close sound, then close the slot.
    void HidePopup();

private:
    // Counts the fillings, so that a button can tell whether its callback opened this slot again.
    int openings_ = 0;
};
