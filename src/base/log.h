#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The game's log: stderr and a log file in the user's state folder. Messages are
// fmt-style format strings checked at compile time. The file is flushed at once for
// warnings and errors, at least once a second otherwise, and at exit, so a killed or
// crashed game leaves all but its last second behind.
class Log {
public:
    // When the file would grow past this, it becomes NAME.1.EXT (the older ones move up
    // by one) and a new file starts; this many old files are kept.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    static constexpr std::size_t kOldFiles = 3;

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Writes to a log file from now on (created with its folder if needed; appended to),
    // in place of any opened before. Without a call, only stderr.
    static void OpenFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes,
                         std::size_t oldFiles = kOldFiles);
    // Flushes and closes the file; later lines go to stderr only.
    static void CloseFile();
    // Sets the lowest level written to stderr (tests keep their output quiet).
    static void SetConsoleLevel(LogLevel level);
    // Flushes and stops the once-a-second flushing; called at shutdown, and at exit when
    // a file is open. The file stays open for destructors that log after it and is
    // flushed again when the process ends.
    static void Shutdown();
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line logged while it lives (tests assert on them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines at the level that contain the text.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

}  // namespace Engine
