#pragma once

#include "base/object.h"
#include "ui/popup_object_parent.h"

class EffectText;

// The 10x bonus dialog: every sale opens it, and it pays ten times the sale price as soon
// as it opens, then closes. Its argument is the transform the money coins fly from.
class Get10x_Popup : public PopupObjectParent {
public:
    // Shows the bonus line once the sale is paid.
    Engine::Ref<EffectText> targetEffectText;

    void PopupStart() override;
    void Get10x();
    // Sells the current weapon for its price times multiplier and starts a fresh one.
    void AddMoney(float multiplier);
    void HidePopup();
};
