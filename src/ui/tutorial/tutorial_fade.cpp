/*
 * Passes a request from the overlay on to the tutorial manager, or does nothing without one.
 */
#include "ui/tutorial/tutorial_fade.h"

#include "ui/tutorial/tutorial_manager.h"

namespace Brannoc::Reflection::UI::Tutorial {

void TutorialFade::HideTutorialCursor() {
    if (TutorialManager* manager = TutorialManager::instance) manager->StopTutorial();
}

}  // namespace Brannoc::Reflection::UI::Tutorial
