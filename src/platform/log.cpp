/*
 * Sends each message to the innermost living LogCapture, if there is one, and to a shared spdlog
 * logger that writes to stderr and to the files opened. g_capture heads a chain of captures linked
 * through previous_; g_mutex guards that head and the adding of lines. The logger is built on
 * first use with the stderr sink first in its list, which SetConsoleLevel relies on.
 */
#include "platform/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

std::mutex g_mutex;
LogCapture* g_capture = nullptr;

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("ferrowin", console);
        l->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        l->set_level(spdlog::level::info);
        // Warnings and errors are flushed at once; info lines may stay buffered until then or
        // until Shutdown.
        l->flush_on(spdlog::level::warn);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    {
        std::lock_guard lock(g_mutex);
        if (g_capture != nullptr) g_capture->lines_.push_back({level, std::string(message)});
    }
    // The message is passed as an argument, not as the format, so braces in it are printed as they
    // stand.
    Logger().log(ToSpd(level), "{}", message);
}

void Log::OpenFile(const std::string& path) {
    try {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // false appends to an existing file instead of emptying it.
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        file->set_level(spdlog::level::info);
        Logger().sinks().push_back(file);
    } catch (const std::exception& e) {
        Logger().warn("Cannot open the log file {}: {}", path, e.what());
    }
}

void Log::SetConsoleLevel(LogLevel level) { Logger().sinks().front()->set_level(ToSpd(level)); }

void Log::Shutdown() { Logger().flush(); }

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

// Captures nest like a stack: destroy them in reverse order of creation, or g_capture is left
// pointing at the wrong one.
LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    g_capture = previous_;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogLine& line : lines_) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace Engine
