#pragma once

#include <functional>
#include <memory>

#include "engine/objects/component.h"

namespace Engine {
class EventTrigger;
class Sprite;
struct PointerEventData;
}  // namespace Engine

// Shows pressedSprite on the control's image while it is held down and unpressedSprite
// otherwise, and tells its owner of each press and release.
//
// One press is reported once: a lifted finger reaches a control as an up and then an exit,
// and both are bound to the release, so a release without a press in progress, or a second
// press before the release, does nothing.
class PressedImageButton : public Engine::Component {
public:
    std::shared_ptr<Engine::Sprite> pressedSprite;
    std::shared_ptr<Engine::Sprite> unpressedSprite;
    // Either may be empty.
    std::function<void()> onPressed;
    std::function<void()> onUnpressed;

    void OnPointerDown();
    void OnPointerUp();

    // What a scene does with this component: the trigger's pointer down presses, its
    // pointer up and pointer exit release (sliding off the control lets it go).
    void BindPointerTriggers(Engine::EventTrigger& trigger);

    // Between a press and its release.
    bool isPressed() const { return _isPressed; }

protected:
    void OnDisable() override;

private:
    void ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite);
    void OnTriggerDown(const Engine::PointerEventData& event);
    void OnTriggerUp(const Engine::PointerEventData& event);

    bool _isPressed = false;
};
