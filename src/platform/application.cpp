/*
 * Answers what the game asks about its platform, folders, language, browser and screen. Frame rate
 * and quitting are passed to the Runtime when there is one; without it the rate is kept here and
 * Quit does nothing. The settings are static and unlocked, and the data folder is worked out once
 * and then reused.
 */
#include "platform/application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/objects/runtime.h"

// Declared outside namespace Engine so that it names the C library's own variable.
extern char** environ;

namespace Engine {
namespace {

// Holds both an override and the default once found; empty means not yet decided.
std::filesystem::path& DataPathOverride() {
    static std::filesystem::path path;
    return path;
}

// Maps an ISO 639-1 code to the language names of the localisation table.
std::string LanguageName(std::string_view code) {
    // A prefix test, so "ko_KR.UTF-8" from the environment matches as well as a bare "ko".
    if (code.starts_with("ko")) return "Korean";
    return "English";
}

}  // namespace

// The iPhone test has to precede the plain __APPLE__ one, which is true there too.
RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return isEditor_ ? RuntimePlatform::WindowsEditor : RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string Application::version() { return FERROWIN_VERSION; }

int Application::targetFrameRate() {
    Runtime* runtime = Runtime::instance();
    return runtime != nullptr ? runtime->targetFrameRate() : targetFrameRateWithoutRuntime_;
}

void Application::set_targetFrameRate(int fps) {
    // Kept even when a Runtime takes the value, so the getter still answers it once no Runtime
    // exists.
    targetFrameRateWithoutRuntime_ = fps;
    if (Runtime* runtime = Runtime::instance()) runtime->set_targetFrameRate(fps);
}

void Application::Quit() {
    if (Runtime* runtime = Runtime::instance()) runtime->RequestQuit();
}

std::filesystem::path Application::persistentDataPath() {
    std::filesystem::path& path = DataPathOverride();
    if (path.empty()) {
        if (char* pref = SDL_GetPrefPath("Ferrowin", "Ferrowin")) {
            path = pref;
            SDL_free(pref);
            // SDL ends the folder with a separator; keep "folder/save" joins clean.
            if (!path.has_filename()) path = path.parent_path();
        } else {
            Log::Error("No persistent data folder: {}", SDL_GetError());
            // The fallback is remembered like the normal folder, so the error is logged once and
            // the path stays put if the working directory changes.
            path = std::filesystem::current_path() / "ferrowin-data";
        }
    }
    return path;
}

// Takes effect at the next persistentDataPath call, even after a default was found; an empty path
// makes that call ask SDL again.
void Application::SetPersistentDataPath(std::filesystem::path path) { DataPathOverride() = std::move(path); }

std::filesystem::path Application::stateFolder() {
    // Only an absolute path counts; an empty or relative value falls through to HOME.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
        return std::filesystem::path(state) / "ferrowin";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".local" / "state" / "ferrowin";
    }
    return persistentDataPath();
}

std::string Application::systemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends its list with an entry whose language is null, so an empty list gives English.
        // The name is copied before the list is freed.
        std::string name = locales[0].language != nullptr ? LanguageName(locales[0].language) : "English";
        SDL_free(locales);
        return name;
    }
    // The usual locale precedence, with an empty variable treated as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(var); value != nullptr && *value != '\0') return LanguageName(value);
    }
    return "English";
}

bool Application::OpenURL(std::string_view url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Log::Warning("Refusing to open an address that is not http(s): {}", url);
        return false;
    }
    // A string_view need not end in a null and argv wants writable text, hence the copy.
    std::string address(url);
    char opener[] = "xdg-open";
    std::vector<char*> argv{opener, address.data(), nullptr};
    pid_t pid = 0;
    // Success means only that the opener started, not that a page appeared.
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Warning("Could not start xdg-open for {}", url);
        return false;
    }
    // Reaped where it cannot hold up a frame: the opener may wait on the browser it starts,
    // and an unreaped child stays a zombie for the rest of the run.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Application::SetScreenSleep(bool allowed) {
    screenSleepAllowed_ = allowed;
    // Before SDL's video starts, only the flag is stored.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (allowed) {
            SDL_EnableScreenSaver();
        } else {
            SDL_DisableScreenSaver();
        }
    }
}

}  // namespace Engine
