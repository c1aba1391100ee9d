#include "assist/quit_application.h"

#include "base/log.h"
#include "platform/application.h"

namespace Brannoc::Assist {

std::function<void()> QuitApplication::beforeQuit;

void QuitApplication::Quit() {
    Engine::Log::Info("Quitting the application");
    if (beforeQuit) beforeQuit();
    // The phone builds end the app through the same request: the Android exit helper is
    // not part of the desktop build.
    Engine::Application::Quit();
}

}  // namespace Brannoc::Assist
