#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/objects/component.h"
#include "platform/push_service.h"

// Hears the notifications the player opens while it is enabled: logs each one, and a
// remote one whose data has "RewardCount" grants that many gems (with the gem counter's
// coins and a save). It also asks the push service to look for opened notifications once
// a second of real time (the desktop's inbox); while it is disabled nothing is read, so
// nothing is lost.
class NotificationManager : public Engine::Component {
public:
    static inline NotificationManager* instance = nullptr;

    static constexpr const char* kRewardCountKey = "RewardCount";
    static constexpr std::size_t kMaxLoggedActionIdBytes = 64;
    static constexpr double kPollIntervalSeconds = 1.0;

    void OnLocalNotificationOpened(const Engine::OpenedNotification& delivered);
    void OnRemoteNotificationOpened(const Engine::OpenedNotification& delivered);

    // The gems a "RewardCount" value grants: only a whole positive decimal within 32 bits
    // ("-1000" would take gems away; a sign, spaces, other characters or an overflow
    // grant nothing).
    static std::optional<std::int32_t> ParseRewardCount(std::string_view text);
    // The action id as it may go to the log: quotes, backslashes and control characters
    // escaped, cut to kMaxLoggedActionIdBytes (on a character boundary) with "..." after.
    static std::string LoggableActionId(std::string_view actionId);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void LogOpened(const Engine::OpenedNotification& delivered);

    int localSubscription_ = 0;
    int remoteSubscription_ = 0;
    double nextPoll_ = 0.0;
};
