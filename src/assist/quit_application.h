#pragma once

#include <functional>

namespace Brannoc::Assist {

// Ends the app: what the player's "yes" to leaving the game calls.
class QuitApplication {
public:
    // Runs first, on the main thread, and returns when what must outlive the app is safe
    // (the scene wires it to the save store's flush, so a save asked for just before
    // leaving is on the disk). The helpers cannot see the store themselves.
    static std::function<void()> beforeQuit;

    // Waits for beforeQuit, then asks the application to quit after the current frame.
    static void Quit();
};

}  // namespace Brannoc::Assist
