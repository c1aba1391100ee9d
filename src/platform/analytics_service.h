#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/task.h"
#include "platform/service_result.h"

namespace Engine {

// Which data-collection consents the analytics service needs the player to give before it
// may send anything (none on the desktop).
struct ConsentCheckResult {
    ServiceResult status;
    std::vector<std::string> requiredConsents;
};

// The analytics event service as the game sees it: custom events with integer parameters,
// queued by RecordEvent and sent by Flush. It works only once the game-services layer is
// up (GameServices); before that, and on any failure, a call answers a failed result and
// the event is lost. Callers never retry.
class AnalyticsService {
public:
    // Parameter name -> value, in the order they are reported.
    using Parameters = std::vector<std::pair<std::string, std::int32_t>>;

    virtual ~AnalyticsService() = default;
    virtual Task<ConsentCheckResult> CheckForRequiredConsentsAsync() = 0;
    virtual ServiceResult RecordEvent(std::string_view name, const Parameters& parameters) = 0;
    virtual ServiceResult Flush() = 0;

    // The installed service; a DesktopAnalyticsService in the data folder unless replaced.
    static AnalyticsService& Current();
    // Replaces the service (tests); nullptr brings a new default back.
    static void SetCurrent(std::unique_ptr<AnalyticsService> service);
};

// The desktop stand-in: each flushed event becomes one line of JSON appended to a file in
// the data folder, so that a maintainer can read what a phone would have sent:
//   {"event":"Ascension","highestSwordLevel":31,"ascensionCount":2,"time":"2026-12-25T03:21:50.123Z"}
// Nothing else is written: no user name, no device id, no token. The file is kept under a
// size cap: when the next line would pass it, the file becomes kOldFileName (replacing the
// one before) and a new one starts, with one warning per run. A file that cannot be written
// is reported once per run; its events are dropped and the game goes on.
class DesktopAnalyticsService : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.1.jsonl";
    static constexpr std::size_t kDefaultCapBytes = std::size_t{256} << 10;
    // Events recorded and not yet flushed; more are refused (a flush that keeps failing
    // must not grow memory).
    static constexpr std::size_t kMaxQueuedEvents = 256;

    // folder empty: Application::persistentDataPath() at the time of each flush.
    explicit DesktopAnalyticsService(std::filesystem::path folder = {}, std::size_t capBytes = kDefaultCapBytes);

    Task<ConsentCheckResult> CheckForRequiredConsentsAsync() override;
    ServiceResult RecordEvent(std::string_view name, const Parameters& parameters) override;
    ServiceResult Flush() override;

    // The file the events go to now.
    std::filesystem::path FilePath() const;

private:
    ServiceResult Append(const std::filesystem::path& path, const std::string& line);

    std::filesystem::path folder_;
    std::size_t capBytes_;
    std::vector<std::string> queued_;
    bool reportedWriteFailure_ = false;
    bool reportedRotation_ = false;
};

// Appends text to out as a JSON string with its quotes: quote, backslash and control
// characters escaped, and every byte that is not part of valid UTF-8 replaced by U+FFFD,
// so that the line always reads back as JSON.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace Engine
