#pragma once

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/widgets/pointer_events.h"

namespace Engine {

class Graphic;

// Base of the controls a finger presses (buttons, toggles): whether it accepts presses,
// and the tint its target graphic shows for normal, pressed and disabled. A control that
// does not accept presses still receives them (it blocks what lies below and its pointer
// triggers still fire), it only does not act on them.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public PointerExitHandler {
public:
    enum class Transition { None, ColorTint };

    // Factors multiplied into the target graphic's colour (Graphic::tint) in each state.
    struct ColorBlock {
        Color normalColor = Color::White();
        Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
        // Darker but opaque: a disabled control must not let what lies behind it show through.
        Color disabledColor{0.55f, 0.55f, 0.55f, 1.0f};
    };

    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void set_interactable(bool value);
    // Accepts presses now: interactable, and active and enabled.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    // The graphic tinted by the state; by default the Image on the same object, found the
    // first time a state is shown.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void set_targetGraphic(Graphic* graphic);

    Transition transition() const { return transition_; }
    void set_transition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& colors);

    // Between a press on the control and its release or the pointer leaving it.
    bool isPressed() const { return pressed_; }
    State currentState() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Shows the current state on the target graphic.
    void ApplyState();

private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pressed_ = false;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
};

}  // namespace Engine
