#include "ui/holdable_button.h"

#include <utility>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_trigger.h"

namespace Brannoc::Reflection::UI {
namespace {

// Runs a copy, so that a callback that replaces itself through SetActions finishes safely.
void Run(const std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> running = callback;
    running();
}

}  // namespace

void HoldableButton::SetActions(std::function<void()> pointerDownCallback, std::function<void()> pointerUpCallback,
                                std::function<void()> pointerHoldCallback) {
    onPointerDownAction = std::move(pointerDownCallback);
    onPointerUpAction = std::move(pointerUpCallback);
    onPointerHoldAction = std::move(pointerHoldCallback);
}

void HoldableButton::Awake() {
    upgradeButton = GetComponent<Engine::Button>();
    trigger = GetComponent<Engine::EventTrigger>();
    if (!upgradeButton) Engine::Log::Warning("HoldableButton on {} has no button", gameObject()->name());
    if (!trigger) {
        Engine::Log::Error("HoldableButton on {} has no event trigger; it cannot be pressed", gameObject()->name());
        return;
    }
    trigger->onPointerDown.AddListener(this, &HoldableButton::OnTriggerDown);
    trigger->onPointerUp.AddListener(this, &HoldableButton::OnTriggerUp);
    trigger->onPointerExit.AddListener(this, &HoldableButton::OnTriggerUp);
}

void HoldableButton::OnDisable() {
    // The engine has stopped the repeats; a control switched off mid-press never gets its
    // release, so the press is forgotten rather than reported late.
    holdRequestHandle = {};
    isSelected = false;
    isHolding = false;
    _pressReceived = false;
}

bool HoldableButton::AcceptsPresses() const {
    const Engine::Button* button = upgradeButton.get();
    return button == nullptr || button->IsInteractable();
}

void HoldableButton::OnTriggerDown(const Engine::PointerEventData& /*event*/) { PointerDown(); }

void HoldableButton::OnTriggerUp(const Engine::PointerEventData& /*event*/) { PointerUp(); }

void HoldableButton::PointerDown() {
    _pressReceived = true;
    if (!AcceptsPresses()) return;
    isSelected = true;
    isHolding = true;
    holdTime = holdTimeSetting;
    StopRoutine(holdRequestHandle);
    Run(onPointerDownAction);
    // The down action may have released the press or switched the control off.
    if (!isHolding || !isActiveAndEnabled()) return;
    holdRequestHandle = StartRoutine(HoldRoutine());
}

void HoldableButton::PointerUp() {
    StopRoutine(holdRequestHandle);
    // The state is settled before any callback runs, so a callback that presses or
    // releases again starts from idle.
    const bool reportRelease = std::exchange(isSelected, false);
    const bool endsPress = std::exchange(_pressReceived, false);
    isHolding = false;
    if (reportRelease) Run(onPointerUpAction);
    if (endsPress && !AcceptsPresses()) {
        if (Engine::Button* button = upgradeButton.get()) button->onClick.Invoke();
    }
}

void HoldableButton::CancelHold() { isSelected = false; }

Engine::Routine HoldableButton::HoldRoutine() {
    while (isHolding) {
        Run(onPointerHoldAction);
        co_await Engine::WaitForSecondsRealtime{holdTime};
        holdTime = holdTime * holdTimeMultiplierSetting;
    }
}

}  // namespace Brannoc::Reflection::UI
