#pragma once

#include <string>

#include "base/math.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brannoc::Reflection::UI::Tutorial {

class CursorEndpoint;

// How dark the overlay makes the rest of the screen.
inline constexpr Engine::Color kTutorialFadeColor{0.0f, 0.0f, 0.0f, 0.7f};

// The overlay template of CursorEndpoint::kFadeTemplate, for Resources::RegisterTemplate:
// a dark picture centred on its parent that dims what is drawn before it and takes the
// presses meant for it. The target sets its size when it takes it from the pool.
Engine::GameObject* BuildTutorialFade(Engine::Transform* parent);
// Registers BuildTutorialFade under CursorEndpoint::kFadeTemplate unless a template is there.
void RegisterTutorialFadeTemplate();

// The pictures of a pointing cursor; the art is the scene's.
struct TutorialCursorLook {
    std::string cursorSprite;  // the pointing picture, such as "Sprites/UI/TutorialCursor"
    Engine::Vector2 cursorSize{140.0f, 140.0f};
    Engine::Vector2 cursorOffset{70.0f, -70.0f};  // from the control's centre to the cursor's
    std::string waveSprite;                       // the pulse under the cursor; empty for none
    Engine::Vector2 waveSize{160.0f, 160.0f};
};

// Puts a cursor object named "TutorialCursor" inside control with its picture and pulsing
// wave, and a CursorEndpoint on it wired to both; the caller sets the groups, the order and
// what a press does. A press on the pointer reaches the control (the wave takes none). Call
// it inside a scene builder, so that the endpoint wakes once it is wired.
CursorEndpoint* AddTutorialCursor(Engine::Transform* control, const TutorialCursorLook& look);

}  // namespace Brannoc::Reflection::UI::Tutorial
