/*
 * Forwards a dialog's start and clear to the dialog components of other objects, looking each one
 * up again on every call.
 */
#include "ui/popup_function_call_script.h"

#include "base/log.h"
#include "engine/objects/game_object.h"

namespace {

// Gives null for a destroyed target, one without a dialog component, or self. Each case is logged,
// and the callers skip that target and go on with the next.
PopupObjectParent* DialogOf(const Engine::Ref<Engine::GameObject>& target, const PopupObjectParent* self) {
    Engine::GameObject* object = target.get();
    PopupObjectParent* dialog = object != nullptr ? object->GetComponent<PopupObjectParent>() : nullptr;
    if (dialog == nullptr) {
        Engine::Log::Warning("PopupFunctionCallScript: a target carries no dialog component");
    } else if (dialog == self) {
        // Its own object as a target would pass the call to itself for ever.
        Engine::Log::Warning("PopupFunctionCallScript: its own object is listed as a target");
        return nullptr;
    }
    return dialog;
}

}  // namespace

void PopupFunctionCallScript::PopupStart() {
    for (const auto& target : targetObjects) {
        if (PopupObjectParent* dialog = DialogOf(target, this)) dialog->PopupStart();
    }
}

void PopupFunctionCallScript::PopupDestoryed() {
    for (const auto& target : targetObjects) {
        if (PopupObjectParent* dialog = DialogOf(target, this)) dialog->PopupDestoryed();
    }
}
