#include "base/log.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace Engine {
namespace {

std::mutex g_mutex;
LogCapture* g_capture = nullptr;

// Long enough to cost nothing, short enough that a killed game loses at most this much.
constexpr auto kFlushInterval = std::chrono::seconds(1);

struct Outputs {
    std::shared_ptr<spdlog::logger> logger;
    // The file sits behind a sink of its own, which locks, so it can be swapped while
    // other threads log; the logger's own sink list never changes.
    std::shared_ptr<spdlog::sinks::dist_sink_mt> file;
};

Outputs& TheOutputs() {
    static Outputs outputs = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto file = std::make_shared<spdlog::sinks::dist_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("ferrowin", spdlog::sinks_init_list{console, file});
        l->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        l->set_level(spdlog::level::info);
        l->flush_on(spdlog::level::warn);
        return Outputs{l, file};
    }();
    return outputs;
}

spdlog::logger& Logger() { return *TheOutputs().logger; }

// Flushes the log from a thread of its own, so lines written between warnings reach the
// file even when the game is killed or crashes.
class PeriodicFlush {
public:
    void Start() {
        std::lock_guard lock(control_);
        if (thread_.joinable()) return;
        thread_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
    void Stop() {
        std::lock_guard lock(control_);
        thread_ = {};  // asks the thread to stop and joins it
    }

private:
    void Run(const std::stop_token& stop) {
        std::unique_lock lock(wait_);
        while (!stop.stop_requested()) {
            wake_.wait_for(lock, stop, kFlushInterval, [] { return false; });
            Logger().flush();
        }
    }

    std::mutex control_;
    std::mutex wait_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

// Made after the logger, so it is gone (its thread joined) before the logger is.
PeriodicFlush& Flusher() {
    TheOutputs();
    static PeriodicFlush flusher;
    return flusher;
}

void ShutdownAtExit() { Log::Shutdown(); }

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
    Logger().log(ToSpd(level), "{}", message);
}

void Log::OpenFile(const std::string& path, std::size_t maxBytes, std::size_t oldFiles) {
    Outputs& outputs = TheOutputs();
    try {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, oldFiles);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        file->set_level(spdlog::level::info);
        outputs.file->set_sinks({file});
    } catch (const std::exception& e) {
        Logger().warn("Cannot open the log file {}: {}", path, e.what());
        return;
    }
    Flusher().Start();
    // Registered after the logger and the flusher exist, so it runs before either is destroyed.
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(&ShutdownAtExit); });
}

void Log::CloseFile() {
    Flusher().Stop();
    Logger().flush();
    TheOutputs().file->set_sinks({});
}

void Log::SetConsoleLevel(LogLevel level) { Logger().sinks().front()->set_level(ToSpd(level)); }

void Log::Shutdown() {
    Flusher().Stop();
    Logger().flush();
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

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
