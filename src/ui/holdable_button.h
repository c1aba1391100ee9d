#pragma once

#include <functional>

#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"

namespace Engine {
class Button;
class EventTrigger;
struct PointerEventData;
}  // namespace Engine

namespace Brannoc::Reflection::UI {

// Press and hold on a button control that also carries an event trigger: the hold action
// runs at the press and then again after waits that shrink by holdTimeMultiplierSetting
// each time, in real time. A control that does not accept presses still answers a tap:
// its release runs the button's click listeners once, so a handler can explain why
// nothing happens.
class HoldableButton : public Engine::Component {
public:
    // A press is in progress and its release should be reported.
    bool isSelected = false;
    // The pointer is down on the control.
    bool isHolding = false;
    // The first repeat interval, seconds.
    float holdTimeSetting = 0.3f;
    // Applied to the interval after each repeat; no lower bound, so the repeats end up on
    // every frame.
    float holdTimeMultiplierSetting = 0.7f;
    // The current repeat interval, seconds.
    float holdTime = 0.0f;
    Engine::RoutineHandle holdRequestHandle;
    // The button and the trigger on the same object, taken at creation.
    Engine::Ref<Engine::Button> upgradeButton;
    Engine::Ref<Engine::EventTrigger> trigger;
    std::function<void()> onPointerHoldAction;
    std::function<void()> onPointerDownAction;
    std::function<void()> onPointerUpAction;

    // Any of them may be empty.
    void SetActions(std::function<void()> pointerDownCallback, std::function<void()> pointerUpCallback,
                    std::function<void()> pointerHoldCallback);

    // Bound to the trigger's pointer down.
    void PointerDown();
    // Bound to the trigger's pointer up and pointer exit: leaving the control counts as
    // releasing it.
    void PointerUp();
    // The coming release reports nothing; the repeats go on until it.
    void CancelHold();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine HoldRoutine();
    bool AcceptsPresses() const;
    void OnTriggerDown(const Engine::PointerEventData& event);
    void OnTriggerUp(const Engine::PointerEventData& event);

    // A pointer went down on this control since its last release, whether or not the
    // control accepted it. The event system sends an exit after every lifted finger and on
    // every hover that leaves the control; only the first release or exit of a real press
    // may run the click listeners of a switched-off control, so a tap runs them once and a
    // passing pointer never does.
    bool _pressReceived = false;
};

}  // namespace Brannoc::Reflection::UI
