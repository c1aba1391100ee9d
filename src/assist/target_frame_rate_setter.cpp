/*
 * Hands the application its target rate from Awake, with no later reapplication.
 */
#include "assist/target_frame_rate_setter.h"

#include "platform/application.h"

namespace Brannoc::Assist {

void TargetFrameRateSetter::Awake() { Engine::Application::set_targetFrameRate(kTargetFrameRate); }

}  // namespace Brannoc::Assist
