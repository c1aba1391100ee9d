#include "ui/pressed_image_button.h"

#include "platform/event_trigger.h"
#include "platform/image.h"

namespace {

// Runs a copy, so that a callback that replaces itself finishes safely.
void Run(const std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> running = callback;
    running();
}

}  // namespace

void PressedImageButton::OnPointerDown() {
    if (_isPressed) return;
    _isPressed = true;
    _ShowSprite(pressedSprite);
    Run(onPressed);
}

void PressedImageButton::OnPointerUp() {
    if (!_isPressed) return;
    _isPressed = false;
    _ShowSprite(unpressedSprite);
    Run(onUnpressed);
}

void PressedImageButton::BindPointerTriggers(Engine::EventTrigger& trigger) {
    trigger.onPointerDown.AddListener(this, &PressedImageButton::_OnTriggerDown);
    trigger.onPointerUp.AddListener(this, &PressedImageButton::_OnTriggerUp);
    trigger.onPointerExit.AddListener(this, &PressedImageButton::_OnTriggerUp);
}

void PressedImageButton::OnDisable() {
    // A control switched off mid-press never gets its release: it comes back unpressed.
    if (!_isPressed) return;
    _isPressed = false;
    _ShowSprite(unpressedSprite);
}

void PressedImageButton::_ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* image = GetComponent<Engine::Image>()) image->set_sprite(sprite);
}

void PressedImageButton::_OnTriggerDown(const Engine::PointerEventData& /*event*/) { OnPointerDown(); }

void PressedImageButton::_OnTriggerUp(const Engine::PointerEventData& /*event*/) { OnPointerUp(); }
