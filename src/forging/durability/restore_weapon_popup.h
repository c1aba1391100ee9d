#pragma once

#include "base/object.h"
#include "ui/popup_object_parent.h"

class EffectText;

// The restore dialog opened by a weapon break while a restore is available. Its argument
// is the broken weapon's level (std::int32_t); it gives the weapon back at that level with
// full durability as soon as it opens, and closes itself.
class RestoreWeapon_Popup : public PopupObjectParent {
public:
    // Shows the bonus line once the weapon is back.
    Engine::Ref<EffectText> targetEffectText;

    // True while the dialog is open; the auto mode does not press meanwhile.
    static inline bool isPopupOn = false;

    void PopupStart() override;
    void RestoreWeapon();
    void HidePopup();

protected:
    void OnDestroy() override;
};
