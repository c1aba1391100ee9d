#pragma once

#include "engine/objects/component.h"

namespace Brannoc::Reflection::UI::Tutorial {

// Marks the overlay template; a control on it may bind HideTutorialCursor.
class TutorialFade : public Engine::Component {
public:
    // Ends the tutorial.
    void HideTutorialCursor();
};

}  // namespace Brannoc::Reflection::UI::Tutorial
