#pragma once

#include <any>

#include "engine/objects/component.h"
#include "ui/popup_action.h"

// Base of every dialog component in a popup slot. The popup manager calls PopupStart right
// after it has shown the dialog's object and PopupDestoryed when it closes the slot, before
// the shrink starts.
class PopupObjectParent : public Engine::Component {
public:
    // The argument object of the opening that showed this dialog (its type is the slot's:
    // a term list, a boxed level, a transform...). Kept after the close.
    std::any myArgs;
    // The callbacks of that opening: the positive and the negative button's.
    PopupAction confirmEvent;
    PopupAction declineEvent;

    // Copies the manager's arguments and callbacks of the current opening. Overrides call
    // this first, then fill the dialog from myArgs.
    virtual void PopupStart();
    // Drops the callbacks, so that a late press of a closed dialog runs nothing.
    virtual void PopupDestoryed();
};
