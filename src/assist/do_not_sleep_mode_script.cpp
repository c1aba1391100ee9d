/*
 * Turns screen sleep off for the application when the component wakes.
 */
#include "assist/do_not_sleep_mode_script.h"

#include "platform/application.h"

namespace Brannoc::Assist {

void DoNotSleepModeScript::Awake() { Engine::Application::SetScreenSleep(false); }

}  // namespace Brannoc::Assist
