/*
 * Connects the push service to the game: a timer in Update makes the service look for opened
 * notifications, and the service calls back through the two subscriptions taken in OnEnable. Both
 * handlers log through LogOpened, and the remote one goes on to ParseRewardCount and SaveManager.
 * The first object to wake claims instance, and the other lifecycle methods test it or the
 * subscription ids, so a second manager neither subscribes nor polls.
 */
#include "services/notifications/notification_manager.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "base/log.h"
#include "core/saves/save_manager.h"
#include "engine/time/time.h"

using Engine::OpenedNotification;
using Engine::PushService;

void NotificationManager::Awake() {
    if (instance != nullptr && instance != this) {
        Engine::Log::Warning("A second NotificationManager in the scene; it does nothing");
        return;
    }
    instance = this;
}

// Awake must have run first, since it sets instance. The callbacks capture this, so OnDisable has
// to drop them before the object goes.
void NotificationManager::OnEnable() {
    if (instance != this) return;
    PushService& service = PushService::Current();
    localSubscription_ = service.SubscribeLocalNotificationOpened(
        [this](const OpenedNotification& delivered) { OnLocalNotificationOpened(delivered); });
    remoteSubscription_ = service.SubscribeRemoteNotificationOpened(
        [this](const OpenedNotification& delivered) { OnRemoteNotificationOpened(delivered); });
}

void NotificationManager::OnDisable() {
    // An id of 0 stands for no subscription. A second manager never subscribed, so it leaves here.
    if (localSubscription_ == 0 && remoteSubscription_ == 0) return;
    PushService& service = PushService::Current();
    service.UnsubscribeLocalNotificationOpened(localSubscription_);
    service.UnsubscribeRemoteNotificationOpened(remoteSubscription_);
    localSubscription_ = 0;
    remoteSubscription_ = 0;
}

void NotificationManager::OnDestroy() {
    // Only the holder clears the pointer; a second manager being destroyed must not unseat the
    // first.
    if (instance == this) instance = nullptr;
}

void NotificationManager::Update() {
    if (instance != this) return;
    const double now = Engine::Time::realtimeSinceStartup();
    if (now < nextPoll_) return;
    // The next time counts from now, not from the time that was due, so a long pause costs one
    // poll and no burst: due at 5.0 but run at 7.3, the next is at 8.3. Starting at 0, the first
    // Update polls at once.
    nextPoll_ = now + kPollIntervalSeconds;
    PushService::Current().Poll();
}

void NotificationManager::LogOpened(const OpenedNotification& delivered) {
    if (!delivered.actionId.empty()) Engine::Log::Info("Action ID: {}", LoggableActionId(delivered.actionId));
    Engine::Log::Info("Is app in foreground: {}", delivered.isAppInForeground ? "True" : "False");
}

void NotificationManager::OnLocalNotificationOpened(const OpenedNotification& delivered) { LogOpened(delivered); }

void NotificationManager::OnRemoteNotificationOpened(const OpenedNotification& delivered) {
    LogOpened(delivered);
    const auto reward = delivered.data.find(kRewardCountKey);
    if (reward == delivered.data.end()) return;
    const std::optional<std::int32_t> gems = ParseRewardCount(reward->second);
    if (!gems) {
        // Only the size of the refused value is logged, not its text, which comes from outside.
        Engine::Log::Warning("A notification's {} is not a whole positive number ({} bytes); no gems granted",
                             kRewardCountKey, reward->second.size());
        return;
    }
    SaveManager::AddGem(*gems);
}

std::optional<std::int32_t> NotificationManager::ParseRewardCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept a leading minus for a signed type, so the digits are checked first.
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2147483647" is the largest value that passes; one more reports out of range. "007" gives 7,
    // and "0" is refused by the last test.
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

std::string NotificationManager::LoggableActionId(std::string_view actionId) {
    std::string_view kept = actionId;
    const bool cut = kept.size() > kMaxLoggedActionIdBytes;
    if (cut) {
        // actionId[size] is the first byte dropped. If a two-byte character sits at bytes 63 and
        // 64, byte 64 is a continuation, so size falls to 63 and the whole character is left out.
        std::size_t size = kMaxLoggedActionIdBytes;
        // Back off the continuation bytes of a UTF-8 character that would be split.
        while (size > 0 && (static_cast<unsigned char>(actionId[size]) & 0xC0) == 0x80) --size;
        kept = actionId.substr(0, size);
    }
    std::string shown;
    shown.reserve(kept.size() + 8);
    for (char c : kept) {
        // Where char is signed, UTF-8 bytes above 0x7f are negative and would pass the test for
        // control characters below; the unsigned copy keeps them as they are.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                shown += "\\\"";
                break;
            case '\\':
                shown += "\\\\";
                break;
            case '\n':
                shown += "\\n";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\t':
                shown += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    shown += fmt::format("\\x{:02x}", byte);
                } else {
                    shown.push_back(c);
                }
        }
    }
    // The limit applies before escaping, so the result can be longer: 64 quotes become 128 bytes,
    // and the dots are added only after a cut.
    if (cut) shown += "...";
    return shown;
}
