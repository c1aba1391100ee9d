#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/task.h"

namespace Engine {

// A notification the player opened: its action id (may be empty), whether the app was in
// the foreground then, and, for a remote one, the push message's data. All of it is
// outside data: whoever reads it checks it.
struct OpenedNotification {
    std::string actionId;
    bool isAppInForeground = false;
    std::map<std::string, std::string, std::less<>> data;
};

enum class NotificationKind { Local, Remote };

// The push-notification service as the game sees it: the device's registration token, and
// the notifications the player opens. Implementations complete the task on the main thread
// and give no token on failure (after logging why). The token identifies the device to the
// push provider; callers must neither store it nor write it to the log. Opened
// notifications reach their handlers on the main thread.
class PushService {
public:
    using OpenedHandler = std::function<void(const OpenedNotification&)>;

    virtual ~PushService() = default;
    virtual Task<std::optional<std::string>> GetTokenAsync() = 0;

    // Adds a handler of opened local or remote notifications; the id takes it off again.
    int SubscribeLocalNotificationOpened(OpenedHandler handler);
    void UnsubscribeLocalNotificationOpened(int id);
    int SubscribeRemoteNotificationOpened(OpenedHandler handler);
    void UnsubscribeRemoteNotificationOpened(int id);

    // Looks for newly opened notifications and delivers them (main thread). Services
    // whose provider calls in by itself do nothing here.
    virtual void Poll() {}

    // The installed service; a DesktopPushService in the state folder unless replaced.
    static PushService& Current();
    // Replaces the service (tests); nullptr brings the default back.
    static void SetCurrent(std::unique_ptr<PushService> service);

protected:
    // Calls every handler of the kind (a handler may unsubscribe itself or others meanwhile).
    void NotifyOpened(NotificationKind kind, const OpenedNotification& notification);

private:
    static std::unique_ptr<PushService>& Installed();

    std::vector<std::pair<int, OpenedHandler>> localHandlers_;
    std::vector<std::pair<int, OpenedHandler>> remoteHandlers_;
    int nextId_ = 1;
};

// The desktop stand-in for a push provider: a random token made once and kept in a file,
// so that the device keeps its registration across starts; and, for opened notifications,
// an inbox folder in the data folder ("notifications/inbox") into which a person or a tool
// drops one JSON file per notification. Poll reads the inbox (regular files only, at most
// kMaxFileBytes each, names starting with "." skipped as still being written), moves each
// file to "notifications/processed" before delivering it, so that it is delivered once,
// and moves a file that does not read, or anything that is not a regular file, to
// "notifications/rejected" with a warning. A move never replaces a file already there.
class DesktopPushService : public PushService {
public:
    static constexpr const char* kFileName = "push-token";
    static constexpr std::size_t kTokenBytes = 32;  // written as 64 hex digits
    static constexpr const char* kNotificationFolder = "notifications";
    static constexpr const char* kInboxFolder = "inbox";
    static constexpr const char* kProcessedFolder = "processed";
    static constexpr const char* kRejectedFolder = "rejected";
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 10;
    // Files looked at per poll: a flood of files costs a bounded time per frame.
    static constexpr std::size_t kMaxFilesPerPoll = 32;

    // A notification file as read: its kind and what it delivers (the foreground flag is
    // the service's to set).
    struct InboxNotification {
        NotificationKind kind = NotificationKind::Remote;
        OpenedNotification notification;
    };
    // Turns a file's text into a notification, or nullopt with the reason in error. Kept
    // outside the platform folder, next to the readers of the game's other data.
    using Decoder = std::function<std::optional<InboxNotification>(std::string_view text, std::string& error)>;
    // Whether the app is in the foreground now.
    using ForegroundProbe = std::function<bool()>;

    // folder empty: Application::stateFolder() at the time of the request.
    // notificationFolder empty: Application::persistentDataPath() / kNotificationFolder at
    // the time of each poll.
    explicit DesktopPushService(std::filesystem::path folder = {}, std::filesystem::path notificationFolder = {});

    // Without a reader the inbox is not read. The default probe asks SDL whether one of
    // the app's windows has the keyboard focus (headless: never).
    void SetNotificationReader(Decoder decoder) { decoder_ = std::move(decoder); }
    void SetForegroundProbe(ForegroundProbe probe) { foreground_ = std::move(probe); }

    // Reads the inbox once and delivers what it holds, oldest name first.
    void Poll() override;

    std::filesystem::path NotificationFolder() const;

    // Reads or makes the token now and completes the task at the next drain of the
    // main-thread queue (at once when no runtime runs).
    Task<std::optional<std::string>> GetTokenAsync() override;

    // The token work itself, synchronous: the kept token, or a new one written first.
    std::optional<std::string> LoadOrCreateToken() const;

private:
    // Moves the entry name of the inbox into target under its name, or a numbered one if
    // that is taken; false (logged) when it cannot be moved.
    bool MoveAside(const std::filesystem::path& inbox, const std::string& name, const std::filesystem::path& target,
                   std::string_view why);

    std::filesystem::path folder_;
    std::filesystem::path notificationFolder_;
    Decoder decoder_;
    ForegroundProbe foreground_;
    // Entries that could not be moved, warned about once.
    std::set<std::string> stuck_;
    bool warnedNoReader_ = false;
};

}  // namespace Engine
