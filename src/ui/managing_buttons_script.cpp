#include "ui/managing_buttons_script.h"

#include "ui/managed_buttons_script.h"

void ManagingButtonsScript::UpdateStatusAll() {
    if (_updating) return;
    _updating = true;
    // By index: a button's UpdateStatus may add to the set.
    for (std::size_t i = 0; i < buttons.size(); ++i) {  // NOLINT(modernize-loop-convert)
        if (ManagedButtonsScript* button = buttons[i].get()) button->UpdateStatus();
    }
    _updating = false;
}

void ManagingButtonsScript::OnEnable() { UpdateStatusAll(); }
