#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The game's log: stderr and a log file in the user's state folder. Messages are
// fmt-style format strings checked at compile time.
class Log {
public:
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

    // Adds a log file (created with its folder if needed). Without a call, only stderr.
    static void OpenFile(const std::string& path);
    // Sets the lowest level written to stderr (tests keep their output quiet).
    static void SetConsoleLevel(LogLevel level);
    // Closes the file and flushes; called at shutdown.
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
