#include "ui/pressed_image_button.h"

#include "engine/drawing/image.h"
#include "engine/widgets/event_trigger.h"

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
    ShowSprite(pressedSprite);
    Run(onPressed);
}

void PressedImageButton::OnPointerUp() {
    if (!_isPressed) return;
    _isPressed = false;
    ShowSprite(unpressedSprite);
    Run(onUnpressed);
}

void PressedImageButton::BindPointerTriggers(Engine::EventTrigger& trigger) {
    trigger.onPointerDown.AddListener(this, &PressedImageButton::OnTriggerDown);
    trigger.onPointerUp.AddListener(this, &PressedImageButton::OnTriggerUp);
    trigger.onPointerExit.AddListener(this, &PressedImageButton::OnTriggerUp);
}

void PressedImageButton::OnDisable() {
    // A control switched off mid-press never gets its release: it comes back unpressed.
    if (!_isPressed) return;
    _isPressed = false;
    ShowSprite(unpressedSprite);
}

void PressedImageButton::ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (auto* image = GetComponent<Engine::Image>()) image->set_sprite(sprite);
}

void PressedImageButton::OnTriggerDown(const Engine::PointerEventData& /*event*/) { OnPointerDown(); }

void PressedImageButton::OnTriggerUp(const Engine::PointerEventData& /*event*/) { OnPointerUp(); }
