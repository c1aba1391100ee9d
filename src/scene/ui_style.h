#pragma once

#include "base/math.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

// The look the screens share: the palette and the style of their labels.
namespace UiStyle {

inline constexpr Engine::Color kLabel{0.97f, 0.94f, 0.88f, 1.0f};  // parchment white
inline constexpr Engine::Color kEdge{0.0f, 0.0f, 0.0f, 0.7f};      // outline of every label

// The canvases, lowest first: the screens with their effects, the dialogs, the notices.
inline constexpr int kPopupCanvasOrder = 10;
inline constexpr int kNoticeCanvasOrder = 20;

// Adds a label to a UI object: centred, shrinking to fit down to half its size, outlined,
// letting presses through; localised by term when one is given.
Engine::Text* AddLabel(Engine::GameObject* go, const char* term, int size);

// Makes go a button on the sliced picture sprite that shows sprite + "Pressed" while held
// (no colour change of its own). No sound: add the click where the press has none.
Engine::Button* AddPressedButton(Engine::GameObject* go, const char* sprite);

// The click a tapped control makes: a button on its click, a switch on the tap itself
// (not on its value, which a lock may set back within the same tap).
void AddClickSound(Engine::GameObject* go);

}  // namespace UiStyle
