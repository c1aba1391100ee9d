#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "services/cloud/i_platform_login_module.h"

// The desktop sign-in: the local user, with the cloud folder the player chose as the
// slot. The check of the folder runs off the main thread and the outcome arrives
// through the main-thread queue; with no usable folder the sign-in fails.
class DesktopLoginModule : public IPlatformLoginModule {
public:
    // The chosen cloud folder (empty: none) and the local data folder it must stay out
    // of, read when a sign-in starts. Set by the scene; the data folder defaults to the
    // application's.
    std::function<std::filesystem::path()> cloudFolder;
    std::function<std::filesystem::path()> dataFolder;

    bool isLoginned = false;
    // The signed-in user's name (from the environment; empty when it gives none).
    std::string userName;

    void InitLogin() override {}
    void Login() override;
    bool IsLoginned() override { return isLoginned; }
    // Whether a sign-in was started and has not answered yet.
    bool isLoggingIn() const { return loggingIn_; }

private:
    void OnLogin(bool success, const std::string& problem);

    bool loggingIn_ = false;
};
