/*
 * Shows a button's enabled or disabled picture and passes a refresh of the whole set to its
 * manager, which calls UpdateStatus back on each button it lists.
 */
#include "ui/managed_buttons_script.h"

#include "base/log.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "ui/managing_buttons_script.h"

void ManagedButtonsScript::UpdateStatus() {
    // Looked up each time: a set may refresh before this control has woken.
    auto* image = GetComponent<Engine::Image>();
    if (image == nullptr) {
        Engine::Log::Warning("ManagedButtonsScript on {} has no image to show its status", gameObject()->name());
        return;
    }
    image->set_sprite(isEnabled ? enableSprite : disableSprite);
}

void ManagedButtonsScript::UpdateStatusAll() {
    ManagingButtonsScript* managing = managingScript.get();
    if (managing == nullptr) {
        Engine::Log::Warning("ManagedButtonsScript on {} belongs to no set; only it is refreshed",
                             gameObject()->name());
        // The call is virtual, so a subclass still decides isEnabled before the picture is chosen.
        UpdateStatus();
        return;
    }
    managing->UpdateStatusAll();
}
