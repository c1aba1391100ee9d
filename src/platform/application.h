#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, WindowsEditor, OSXPlayer, Android, IPhonePlayer };

// What the game may ask of the application and the operating system.
class Application {
public:
    static RuntimePlatform platform();
    // The development build: the desktop game started with --dev.
    static bool isEditor() { return isEditor_; }
    static void set_isEditor(bool value) { isEditor_ = value; }
    static bool isMobilePlatform() {
        return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IPhonePlayer;
    }
    // The build's version, "major.minor.patch".
    static std::string version();

    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    // Asks the main loop to stop after the current frame.
    static void Quit();

    // Folder for saves and other files that must outlive the app; created on demand.
    // On the desktop: SDL's preference folder for "Ferrowin", unless overridden (--data-dir).
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // Folder for the log and other state that may be lost: $XDG_STATE_HOME/ferrowin or
    // ~/.local/state/ferrowin on the desktop.
    static std::filesystem::path stateFolder();

    // Name of the user's language as the localisation table names it ("English", "Korean").
    static std::string systemLanguage();

    // Opens a web address in the user's browser. The address is passed to the opener as
    // one argument, never through a shell; only http and https addresses are opened.
    static bool OpenURL(std::string_view url);

    // Whether the screen may dim and sleep while the game runs.
    static void SetScreenSleep(bool allowed);
    static bool screenSleepAllowed() { return screenSleepAllowed_; }

private:
    static inline bool isEditor_ = false;
    static inline bool screenSleepAllowed_ = true;
    static inline int targetFrameRateWithoutRuntime_ = 60;
};

}  // namespace Engine
