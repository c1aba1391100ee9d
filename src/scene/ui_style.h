#pragma once

#include "base/math.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// The look the screens share: the palette and the style of their labels.
namespace UiStyle {

inline constexpr Engine::Color kLabel{0.97f, 0.94f, 0.88f, 1.0f};  // parchment white
inline constexpr Engine::Color kEdge{0.0f, 0.0f, 0.0f, 0.7f};      // outline of every label

// Adds a label to a UI object: centred, shrinking to fit down to half its size, outlined,
// letting presses through; localised by term when one is given.
Engine::Text* AddLabel(Engine::GameObject* go, const char* term, int size);

}  // namespace UiStyle
