// libFuzzer target for the desktop's notification inbox files: any bytes must decode to a
// notification within the reader's bounds or to a failure with a reason, never a crash, a
// hang or a sanitizer report; and whatever they carry, the reward reading and the logged
// form of the action id stay within their bounds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/notifications/notification_file.h"
#include "services/notifications/notification_manager.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto decoded = NotificationFile::Decode(text, error);
    // The raw bytes also go through the readers a hostile value would reach.
    const std::optional<std::int32_t> raw = NotificationManager::ParseRewardCount(text);
    Check(!raw || *raw > 0);
    Check(NotificationManager::LoggableActionId(text).size() <= NotificationManager::kMaxLoggedActionIdBytes * 4 + 3);
    if (!decoded) {
        Check(!error.empty());
        return 0;
    }
    const Engine::OpenedNotification& notification = decoded->notification;
    Check(notification.actionId.size() <= NotificationFile::kMaxTextBytes);
    Check(notification.data.size() <= NotificationFile::kMaxDataEntries);
    for (const auto& [key, value] : notification.data) {
        Check(key.size() <= NotificationFile::kMaxTextBytes && value.size() <= NotificationFile::kMaxTextBytes);
    }
    const std::string shown = NotificationManager::LoggableActionId(notification.actionId);
    Check(shown.size() <= NotificationManager::kMaxLoggedActionIdBytes * 4 + 3);
    for (char c : shown) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    if (const auto reward = notification.data.find(NotificationManager::kRewardCountKey);
        reward != notification.data.end()) {
        const std::optional<std::int32_t> gems = NotificationManager::ParseRewardCount(reward->second);
        Check(!gems || *gems > 0);
    }
    return 0;
}
