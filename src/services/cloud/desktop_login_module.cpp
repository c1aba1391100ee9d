#include "services/cloud/desktop_login_module.h"

#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include "base/log.h"
#include "engine/objects/runtime.h"
#include "engine/time/task.h"
#include "platform/application.h"
#include "platform/cloud_store.h"

using namespace Engine;

namespace {

// The local user's name, for display only.
std::string LocalUserName() {
    for (const char* variable : {"USER", "LOGNAME"}) {
        if (const char* value = std::getenv(variable); value != nullptr) return value;  // NOLINT(concurrency-mt-unsafe)
    }
    return {};
}

}  // namespace

void DesktopLoginModule::Login() {
    if (loggingIn_) return;  // the answer to the sign-in under way serves this one too
    loggingIn_ = true;
    const std::filesystem::path folder = cloudFolder ? cloudFolder() : std::filesystem::path();
    const std::filesystem::path data = dataFolder ? dataFolder() : Application::persistentDataPath();
    auto check = [folder, data]() -> std::optional<std::string> { return CloudFolderProblem(folder, data); };
    Ref<DesktopLoginModule> self(this);
    auto answer = [self](const std::optional<std::string>& problem) {
        // A module destroyed meanwhile has nobody to sign in.
        if (DesktopLoginModule* module = self.get()) module->OnLogin(!problem, problem.value_or(""));
    };
    Runtime* runtime = Runtime::instance();
    if (runtime == nullptr) {
        answer(check());
        return;
    }
    // The folder check touches the disk: a worker does it and the queue brings the answer.
    std::thread([queue = runtime->mainThread(), check, answer]() {
        std::optional<std::string> problem = check();
        queue->Post([answer, problem = std::move(problem)] { answer(problem); });
    }).detach();
}

void DesktopLoginModule::OnLogin(bool success, const std::string& problem) {
    loggingIn_ = false;
    isLoginned = success;
    if (!success) {
        Log::Info("Unsuccessful login");
        Log::Info("Desktop cloud sign-in: {}", problem);
        return;
    }
    userName = LocalUserName();
    Log::Info("SignIn is successful.");
}
