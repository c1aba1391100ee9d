/*
 * Pushes the fixed target rate to the application on each enable.
 */
#include "assist/target_frame_rate_manager.h"

#include "platform/application.h"

namespace Brannoc::Assist {

void TargetFrameRateManager::OnEnable() { Engine::Application::set_targetFrameRate(kTargetFrameRate); }

}  // namespace Brannoc::Assist
