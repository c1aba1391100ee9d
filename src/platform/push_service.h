#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/task.h"

namespace Engine {

// The push-notification service as the game sees it: the device's registration token.
// Implementations complete the task on the main thread and give no token on failure
// (after logging why). The token identifies the device to the push provider; callers
// must neither store it nor write it to the log.
class PushService {
public:
    virtual ~PushService() = default;
    virtual Task<std::optional<std::string>> GetTokenAsync() = 0;

    // The installed service; a DesktopPushService in the state folder unless replaced.
    static PushService& Current();
    // Replaces the service (tests); nullptr brings the default back.
    static void SetCurrent(std::unique_ptr<PushService> service);

private:
    static std::unique_ptr<PushService>& Installed();
};

// The desktop stand-in for a push provider: a random token made once and kept in a file,
// so that the device keeps its registration across starts.
class DesktopPushService : public PushService {
public:
    static constexpr const char* kFileName = "push-token";
    static constexpr std::size_t kTokenBytes = 32;  // written as 64 hex digits

    // folder empty: Application::stateFolder() at the time of the request.
    explicit DesktopPushService(std::filesystem::path folder = {});

    // Reads or makes the token now and completes the task at the next drain of the
    // main-thread queue (at once when no runtime runs).
    Task<std::optional<std::string>> GetTokenAsync() override;

    // The token work itself, synchronous: the kept token, or a new one written first.
    std::optional<std::string> LoadOrCreateToken() const;

private:
    std::filesystem::path folder_;
};

}  // namespace Engine
