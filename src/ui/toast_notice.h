#pragma once

#include <string>

#include "engine/objects/component.h"

namespace Engine {
class GameObject;
class Graphic;
class Text;
}  // namespace Engine

namespace Brannoc::Reflection::UI {

// A short message over the screen that asks for nothing: it fades in, stays a few
// seconds and fades out, and every touch goes through it to what lies below. A new
// message replaces the one showing. Runs on unscaled time, so a paused game still shows it.
class ToastNotice : public Engine::Component {
public:
    // Set by the scene: the object shown while a message is up, its background and its text.
    Engine::GameObject* panel = nullptr;
    Engine::Graphic* background = nullptr;
    Engine::Text* label = nullptr;
    float fadeSeconds = 0.25f;
    float holdSeconds = 6.0f;

    void Show(const std::string& text);
    bool showing() const { return showing_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetAlpha(float alpha);

    bool showing_ = false;
    float elapsed_ = 0.0f;
    // The background's own alpha, taken before the first fade (a message may come
    // before this component wakes).
    float backgroundAlpha_ = -1.0f;
};

}  // namespace Brannoc::Reflection::UI
