#pragma once

#include "base/object.h"
#include "ui/popup_object_parent.h"

namespace Engine {
class LocalizedText;
}

// The standard alert (slot Alert_Popup): a title and a message from a term list (title key,
// content key, optionally width and height) and one close button.
class Alert_Popup : public PopupObjectParent {
public:
    Engine::Ref<Engine::LocalizedText> titleText;
    Engine::Ref<Engine::LocalizedText> contentText;

    void PopupStart() override;
    // The close button: close sound, then close the slot.
    void HidePopup();
};
