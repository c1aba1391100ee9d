#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/push_service.h"

// A file of the desktop's notification inbox (see DesktopPushService): one JSON object
//   {"type": "remote", "actionId": "daily_gift", "data": {"RewardCount": "100"}}
// "type" is "local" or "remote" (required); "actionId" a text (optional, empty when
// absent); "data" an object of texts (optional; a local notification's data is read but
// never acted on). Other members are ignored; a repeated key keeps its first value. The
// text is untrusted: anything else (not JSON, not an object, a member of the wrong kind,
// nested too deep, a text longer than kMaxTextBytes, more than kMaxDataEntries entries)
// does not read at all.
namespace NotificationFile {

inline constexpr std::size_t kMaxTextBytes = 1024;
inline constexpr std::size_t kMaxDataEntries = 64;
inline constexpr int kMaxDepth = 4;

std::optional<Engine::DesktopPushService::InboxNotification> Decode(std::string_view text, std::string& error);

// Gives the desktop push service this reader (other services are left alone).
void InstallDesktopReader(Engine::PushService& service);

}  // namespace NotificationFile
