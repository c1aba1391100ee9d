/*
 * Turns two flags, interactable and pressed, into a tint on a graphic. The setters and pointer
 * handlers change a flag or a setting and then call ApplyState, which derives the state and writes
 * its colour. Tints go only to the current target, so code that gives up a graphic or the tinting
 * first resets it to white.
 */
#include "engine/widgets/selectable.h"

#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"

namespace Engine {

void Selectable::set_interactable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Forgets the press, so a control made interactable again under the same finger shows Normal,
    // not Pressed.
    if (!value) pressed_ = false;
    ApplyState();
}

void Selectable::set_targetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic_.get(); old != nullptr && old != graphic) old->set_tint(Color::White());
    targetGraphic_ = graphic;
    ApplyState();
}

void Selectable::set_transition(Transition t) {
    transition_ = t;
    if (t == Transition::None) {
        if (Graphic* g = targetGraphic_.get()) g->set_tint(Color::White());
    }
    ApplyState();
}

void Selectable::set_colors(const ColorBlock& colors) {
    colors_ = colors;
    ApplyState();
}

Selectable::State Selectable::currentState() const {
    // Disabled is tested first, so it wins over a press.
    if (!interactable_) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData& /*event*/) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData& /*event*/) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData& /*event*/) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
    // A control switched off mid-press never gets its release; its graphic goes back to
    // its own colour.
    pressed_ = false;
    if (transition_ == Transition::ColorTint) {
        if (Graphic* g = targetGraphic_.get()) g->set_tint(Color::White());
    }
}

void Selectable::ApplyState() {
    // Nothing is written while the control is inactive or disabled; OnEnable calls this again and
    // shows whatever changed meanwhile.
    if (transition_ != Transition::ColorTint || !isActiveAndEnabled()) return;
    // Also runs after set_targetGraphic(nullptr), so clearing the target falls back to the
    // object's own Image.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Image>();
    Graphic* graphic = targetGraphic_.get();
    if (graphic == nullptr) return;
    switch (currentState()) {
        case State::Normal:
            graphic->set_tint(colors_.normalColor);
            break;
        case State::Pressed:
            graphic->set_tint(colors_.pressedColor);
            break;
        case State::Disabled:
            graphic->set_tint(colors_.disabledColor);
            break;
    }
}

}  // namespace Engine
