#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/objects/component.h"

namespace Engine {
class Button;
}  // namespace Engine
namespace Brannoc::Reflection::UI {
class ToastNotice;
}  // namespace Brannoc::Reflection::UI

// The desktop's keys for the forging screen's buttons: S sells, G takes the daily gems, A
// turns auto on or off, 1-5 open the tab bar's tabs in order, F12 saves a screenshot into
// the user's Pictures folder. A key presses its button the way a click does (a button that
// would not take a click does not take the key). Space holding the hammer and Escape are
// the event system's and the popups' own. While a dialog is open or a text field is typed
// into, only F12 answers.
class Hotkeys : public Engine::Component {
public:
    // Writes the next drawn frame to a PNG file and says whether it was written; the app
    // wires it to its presenter. Unset, F12 tells the player there is nothing to take.
    using ScreenshotRequest = std::function<void(std::filesystem::path file, std::function<void(bool written)> done)>;
    static inline ScreenshotRequest requestScreenshot;

    // Set by the scene.
    Engine::Button* sellButton = nullptr;
    Engine::Button* gemButton = nullptr;
    Engine::Button* autoButton = nullptr;
    std::array<Engine::Button*, 5> tabButtons{};  // hammer, ascension, collection, shop, event shop
    Brannoc::Reflection::UI::ToastNotice* notice = nullptr;
    // The user's Pictures folder, for tests; unset, the clip sharing's own lookup.
    std::optional<std::filesystem::path> picturesFolder;

    // Saves a screenshot now (what F12 does).
    void TakeScreenshot();
    // The first of Ferrowin-screenshot.png, Ferrowin-screenshot-2.png, ... in folder that does not
    // exist yet, created empty and exclusively so that a screenshot never replaces a file;
    // nothing when the folder cannot be made or written.
    static std::optional<std::filesystem::path> ReserveFile(const std::filesystem::path& folder, std::string* error);

protected:
    void Update() override;

private:
    void Show(const std::string& text);
};
