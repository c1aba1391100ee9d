/*
 * Turns events into finished JSON lines, holds them in memory and appends them to a size-capped
 * file when asked to flush. RecordEvent checks and formats an event in full before queueing it;
 * Flush empties the queue first and then hands Append one line at a time, which opens, if need be
 * rotates, writes and closes the file for that line. Checking consents, recording and flushing all
 * fail until GameServices is initialised. The queue and the warn-once flags have no lock, so calls
 * must not overlap across threads.
 */
#include "platform/analytics_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "base/log.h"
#include "platform/application.h"
#include "platform/game_services.h"

namespace Engine {

namespace {

// Null until Current first needs a service. Being a local static, it is built on first use and
// does not depend on the start-up order of other files.
std::unique_ptr<AnalyticsService>& Installed() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}

// The length of the valid UTF-8 sequence at the start of text, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t Utf8SequenceLength(std::string_view text) {
    // Goes through unsigned char because a plain char may be signed, and a lead such as 0xc2 would
    // then compare as negative. Reading byte 0 means text must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t lowest = 0;
    // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only begin overlong forms, so
    // none of them may lead.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20ac,
        // and the length is 3.
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    // E0 80 AF has well-formed continuation bytes but yields 0x2f, below the 0x800 a three-byte
    // form must reach, so it is refused here.
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

// UTC with milliseconds, ISO 8601: the moment a line was recorded, for a maintainer reading it.
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return std::string(text, length) + fmt::format(".{:03}Z", millis);
}

// RecordEvent writes these two members into each line itself.
bool IsReservedName(std::string_view name) { return name == "event" || name == "time"; }

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (c < 0x20) {
            out += fmt::format("\\u{:04x}", c);
            ++i;
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    out.push_back('"');
}

AnalyticsService& AnalyticsService::Current() {
    // The reference is good until the next SetCurrent, which destroys the old service together
    // with whatever it still had queued.
    std::unique_ptr<AnalyticsService>& service = Installed();
    if (!service) service = std::make_unique<DesktopAnalyticsService>();
    return *service;
}

void AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) { Installed() = std::move(service); }

DesktopAnalyticsService::DesktopAnalyticsService(std::filesystem::path folder, std::size_t capBytes)
    : folder_(std::move(folder)), capBytes_(capBytes) {}

std::filesystem::path DesktopAnalyticsService::FilePath() const {
    return (folder_.empty() ? Application::persistentDataPath() : folder_) / kFileName;
}

Task<ConsentCheckResult> DesktopAnalyticsService::CheckForRequiredConsentsAsync() {
    ConsentCheckResult answer;
    if (!GameServices::Current().IsInitialized()) {
        // The consent list is empty in this case too, so a caller has to read status to notice the
        // failure.
        answer.status = ServiceResult::Failed("the game services are not initialised");
    }
    // Nothing leaves the machine, so no consent is needed.
    return CompleteOnMainThread(std::move(answer));
}

ServiceResult DesktopAnalyticsService::RecordEvent(std::string_view name, const Parameters& parameters) {
    if (!GameServices::Current().IsInitialized()) return ServiceResult::Failed("the game services are not initialised");
    if (name.empty()) return ServiceResult::Failed("an event needs a name");
    // The new event is refused and the older ones stay. Flush makes room again even when its
    // writes fail, since it empties the queue first.
    if (queued_.size() >= kMaxQueuedEvents) return ServiceResult::Failed("too many events waiting for a flush");
    // Built in a local string and queued only once complete, so an early return leaves no
    // half-made line behind.
    std::string line = "{\"event\":";
    AppendJsonString(line, name);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto& [key, value] = parameters[i];
        // A repeated or reserved key would make a line with two members of one name.
        if (IsReservedName(key))
            return ServiceResult::Failed(fmt::format("the parameter name \"{}\" is reserved", key));
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].first == key)
                return ServiceResult::Failed(fmt::format("the parameter \"{}\" repeats", key));
        }
        line.push_back(',');
        AppendJsonString(line, key);
        line += fmt::format(":{}", value);
    }
    line += ",\"time\":";
    AppendJsonString(line, UtcTimestamp());
    line += "}\n";
    queued_.push_back(std::move(line));
    return ServiceResult::Done();
}

ServiceResult DesktopAnalyticsService::Flush() {
    if (!GameServices::Current().IsInitialized()) return ServiceResult::Failed("the game services are not initialised");
    // Taking the lines out before writing means none is ever written twice. If the third of five
    // fails, two are in the file and three are lost.
    const std::vector<std::string> lines = std::exchange(queued_, {});
    const std::filesystem::path path = FilePath();
    for (const std::string& line : lines) {
        ServiceResult written = Append(path, line);
        if (!written.ok) {
            // Only the log message is limited to once per service object; each failed flush still
            // returns its error.
            if (!reportedWriteFailure_) {
                reportedWriteFailure_ = true;
                Log::Warning("Analytics events cannot be written to {}: {}; they are dropped", path.string(),
                             written.error);
            }
            // The rest of the batch would fail the same way; the game never retries.
            return written;
        }
    }
    return ServiceResult::Done();
}

ServiceResult DesktopAnalyticsService::Append(const std::filesystem::path& path, const std::string& line) {
    // Checked before anything is touched: such a line would not fit an empty file either, and
    // rotating for it would throw away the old file for nothing.
    if (line.size() > capBytes_) return ServiceResult::Failed("an event line is larger than the file's cap");
    std::error_code madeFolder;
    // The error code is left unread because a folder that is still missing makes the open below
    // fail with the reason.
    std::filesystem::create_directories(path.parent_path(), madeFolder);

    const auto openFile = [&] {
        // Never through a link: the file is ours, in our folder.
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    };
    // Reads errno, so it must run before any other call that could change it.
    const auto failure = [&](const char* step) {
        return ServiceResult::Failed(fmt::format("{}: {}", step, std::strerror(errno)));
    };
    int fd = openFile();
    if (fd < 0) return failure("open");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ServiceResult::Failed("not a regular file");
    }
    // Reaching the cap exactly is allowed: with the default 262144 bytes, a file of 262000 takes a
    // line of 144, while one of 145 rotates it.
    if (static_cast<std::size_t>(info.st_size) + line.size() > capBytes_) {
        ::close(fd);
        const std::filesystem::path old = path.parent_path() / kOldFileName;
        if (std::rename(path.c_str(), old.c_str()) != 0) return failure("rename to make room");
        if (!reportedRotation_) {
            reportedRotation_ = true;
            Log::Warning("The analytics file reached {} bytes; it is now {} and a new one starts", capBytes_,
                         old.filename().string());
        }
        // An open descriptor stays with a renamed file, so the path is opened again to reach the
        // new one.
        fd = openFile();
        if (fd < 0) return failure("open");
    }
    std::size_t done = 0;
    while (done < line.size()) {
        // write may accept only part of the line; the loop continues from done, and a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The result is made before close, which may overwrite errno.
            ServiceResult failed = failure("write");
            ::close(fd);
            return failed;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(fd) != 0) return failure("close");
    return ServiceResult::Done();
}

}  // namespace Engine
