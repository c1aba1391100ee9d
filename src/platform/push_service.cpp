#include "platform/push_service.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "base/log.h"
#include "engine/objects/runtime.h"
#include "platform/application.h"
#include "platform/file_io.h"
#include "platform/secure_random.h"

namespace Engine {

namespace {

bool IsToken(std::string_view text) {
    return text.size() == DesktopPushService::kTokenBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A file name for the log: names come from whoever writes the inbox, so control bytes are
// shown as "?" and a long name is cut.
std::string ShownName(std::string_view name) {
    constexpr std::size_t kMaxShown = 64;
    std::string shown;
    for (char c : name.substr(0, kMaxShown)) {
        const auto byte = static_cast<unsigned char>(c);
        shown.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
    }
    if (name.size() > kMaxShown) shown += "...";
    return shown;
}

std::string_view KindName(NotificationKind kind) { return kind == NotificationKind::Local ? "local" : "remote"; }

// Renames from to to unless to exists; never replaces and never follows a link (a link is
// moved as itself).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link fails when to exists.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

struct InboxRead {
    enum class Outcome { Read, NotRegular, TooLarge, Failed, Gone } outcome = Outcome::Failed;
    std::string bytes;
    std::string error;
};

// Reads a regular file of at most maxBytes without following a link or blocking on a fifo.
InboxRead ReadInboxFile(const std::string& path, std::size_t maxBytes) {
    InboxRead result;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        result.outcome = errno == ENOENT ? InboxRead::Outcome::Gone : InboxRead::Outcome::Failed;
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = InboxRead::Outcome::NotRegular;
        return result;
    }
    // O_NOFOLLOW and the second check: the entry may have been swapped since the lstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.outcome = errno == ELOOP ? InboxRead::Outcome::NotRegular : InboxRead::Outcome::Failed;
        result.error = std::strerror(errno);
        return result;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.outcome = InboxRead::Outcome::NotRegular;
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        result.outcome = InboxRead::Outcome::TooLarge;
        return result;
    }
    // One byte more than allowed tells a file that grew after the fstat.
    result.bytes.resize(maxBytes + 1);
    std::size_t filled = 0;
    while (filled < result.bytes.size()) {
        const ssize_t got = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.error = std::strerror(errno);
            ::close(fd);
            result.outcome = InboxRead::Outcome::Failed;
            return result;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    result.bytes.resize(filled);
    result.outcome = filled > maxBytes ? InboxRead::Outcome::TooLarge : InboxRead::Outcome::Read;
    return result;
}

}  // namespace

int PushService::SubscribeLocalNotificationOpened(OpenedHandler handler) {
    const int id = nextId_++;
    localHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void PushService::UnsubscribeLocalNotificationOpened(int id) {
    std::erase_if(localHandlers_, [id](const auto& entry) { return entry.first == id; });
}

int PushService::SubscribeRemoteNotificationOpened(OpenedHandler handler) {
    const int id = nextId_++;
    remoteHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void PushService::UnsubscribeRemoteNotificationOpened(int id) {
    std::erase_if(remoteHandlers_, [id](const auto& entry) { return entry.first == id; });
}

void PushService::NotifyOpened(NotificationKind kind, const OpenedNotification& notification) {
    auto& live = kind == NotificationKind::Local ? localHandlers_ : remoteHandlers_;
    // A copy: a handler may change the list; one taken off meanwhile is skipped.
    const auto handlers = live;
    for (const auto& [id, handler] : handlers) {
        const bool stillSubscribed =
            std::any_of(live.begin(), live.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (stillSubscribed && handler) handler(notification);
    }
}

std::unique_ptr<PushService>& PushService::Installed() {
    static std::unique_ptr<PushService> service;
    return service;
}

PushService& PushService::Current() {
    std::unique_ptr<PushService>& service = Installed();
    if (!service) service = std::make_unique<DesktopPushService>();
    return *service;
}

void PushService::SetCurrent(std::unique_ptr<PushService> service) { Installed() = std::move(service); }

DesktopPushService::DesktopPushService(std::filesystem::path folder, std::filesystem::path notificationFolder)
    : folder_(std::move(folder)),
      notificationFolder_(std::move(notificationFolder)),
      foreground_([] { return SDL_GetKeyboardFocus() != nullptr; }) {}

std::filesystem::path DesktopPushService::NotificationFolder() const {
    return notificationFolder_.empty() ? Application::persistentDataPath() / kNotificationFolder : notificationFolder_;
}

bool DesktopPushService::MoveAside(const std::filesystem::path& inbox, const std::string& name,
                                   const std::filesystem::path& target, std::string_view why) {
    std::error_code error;
    std::filesystem::create_directories(target, error);
    // The target must be a folder itself, not a link to one somewhere else.
    if (error || !std::filesystem::is_directory(std::filesystem::symlink_status(target, error))) {
        Log::Warning("Notification inbox: cannot move {} ({}): {} is not a folder", ShownName(name), why,
                     target.string());
        stuck_.insert(name);
        return false;
    }
    const std::string from = (inbox / name).string();
    const std::filesystem::path plain(name);
    int code = 0;
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate =
            n == 0 ? name : fmt::format("{}-{}{}", plain.stem().string(), n, plain.extension().string());
        code = RenameNoReplace(from, (target / candidate).string());
        if (code != EEXIST) break;
    }
    if (code == 0) return true;
    Log::Warning("Notification inbox: cannot move {} ({}) to {}: {}", ShownName(name), why, target.string(),
                 std::strerror(code));
    stuck_.insert(name);
    return false;
}

void DesktopPushService::Poll() {
    const std::filesystem::path base = NotificationFolder();
    const std::filesystem::path inbox = base / kInboxFolder;
    std::error_code error;
    // A missing inbox is the usual case; an inbox that is a link is not read.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(inbox, error))) return;
    if (!decoder_) {
        if (!warnedNoReader_) Log::Warning("No reader for the notification inbox {}; it is not read", inbox.string());
        warnedNoReader_ = true;
        return;
    }
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(inbox, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // A leading dot marks a file still being written (then renamed into place).
        if (name.empty() || name.front() == '.' || stuck_.contains(name)) continue;
        names.push_back(std::move(name));
    }
    if (error) Log::Warning("Notification inbox {} cannot be listed: {}", inbox.string(), error.message());
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxFilesPerPoll) names.resize(kMaxFilesPerPoll);

    const std::filesystem::path processed = base / kProcessedFolder;
    const std::filesystem::path rejected = base / kRejectedFolder;
    for (const std::string& name : names) {
        InboxRead read = ReadInboxFile((inbox / name).string(), kMaxFileBytes);
        switch (read.outcome) {
            case InboxRead::Outcome::Gone:
                continue;
            case InboxRead::Outcome::NotRegular:
                Log::Warning("Notification inbox: {} is not a regular file; moved aside unread", ShownName(name));
                MoveAside(inbox, name, rejected, "not a regular file");
                continue;
            case InboxRead::Outcome::TooLarge:
                Log::Warning("Notification inbox: {} is larger than {} bytes; moved aside unread", ShownName(name),
                             kMaxFileBytes);
                MoveAside(inbox, name, rejected, "too large");
                continue;
            case InboxRead::Outcome::Failed:
                Log::Warning("Notification inbox: {} cannot be read: {}", ShownName(name), read.error);
                stuck_.insert(name);
                continue;
            case InboxRead::Outcome::Read:
                break;
        }
        std::string reason;
        std::optional<InboxNotification> decoded = decoder_(read.bytes, reason);
        if (!decoded) {
            Log::Warning("Notification inbox: {} does not read ({}); moved aside", ShownName(name), reason);
            MoveAside(inbox, name, rejected, "does not read");
            continue;
        }
        // Moved before it is delivered: a file that cannot be moved would be delivered
        // again at every poll, and a remote one could grant its reward each time.
        if (!MoveAside(inbox, name, processed, "delivered")) continue;
        decoded->notification.isAppInForeground = foreground_ && foreground_();
        Log::Info("Notification inbox: {} opened as a {} notification", ShownName(name), KindName(decoded->kind));
        NotifyOpened(decoded->kind, decoded->notification);
    }
}

std::optional<std::string> DesktopPushService::LoadOrCreateToken() const {
    const std::filesystem::path folder = folder_.empty() ? Application::stateFolder() : folder_;
    const std::string path = (folder / kFileName).string();

    FileReadResult kept = ReadFile(path, 4096);
    if (kept.status == FileReadStatus::Ok) {
        std::string text = kept.bytes;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (IsToken(text)) return text;
        Log::Warning("The push token file {} is damaged; making a new token", path);
    } else if (kept.status == FileReadStatus::Error) {
        Log::Warning("Cannot read the push token file: {}", kept.error);
    }

    std::array<std::uint8_t, kTokenBytes> bytes{};
    if (!SecureRandomBytes(bytes)) {
        Log::Warning("No push token: the random source failed");
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 0x0f]);
    }
    // A token that is not kept would change at every start, and the device would look
    // like a new one to the provider each time; better no token than that. The file is
    // the owner's only (0600) from its creation, so the token is never readable by others.
    const FileWriteResult written = WriteFileAtomically(path, token + "\n");
    if (!written.ok) {
        Log::Warning("No push token: cannot keep it in {}: {}", path, written.error);
        return std::nullopt;
    }
    return token;
}

Task<std::optional<std::string>> DesktopPushService::GetTokenAsync() {
    TaskSource<std::optional<std::string>> source;
    std::optional<std::string> token = LoadOrCreateToken();
    Runtime* runtime = Runtime::instance();
    if (runtime == nullptr) {
        source.SetResult(std::move(token));
    } else {
        runtime->mainThread()->Post(
            [source, token = std::move(token)]() mutable { source.SetResult(std::move(token)); });
    }
    return source.task();
}

}  // namespace Engine
