/*
 * Polls the keyboard on each Update and turns keys into clicks on the wired buttons, or into a
 * screenshot. A screenshot first reserves a file name on disk, then passes that path to
 * requestScreenshot, whose callback reports the outcome through the notice and removes the
 * reserved file on failure.
 */
#include "services/hotkeys/hotkeys.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/log.h"
#include "base/object.h"
#include "engine/text/localization.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input.h"
#include "platform/share_sheet.h"
#include "ui/popup_manager.h"
#include "ui/toast_notice.h"

using Engine::Input;
using Engine::KeyCode;

namespace {

// Presses button as a click would: only when it takes clicks now.
void Press(Engine::Button* button) {
    // A button that is not set is skipped like one that takes no clicks, so Update passes its
    // pointers unchecked.
    if (button == nullptr || !button->IsInteractable()) return;
    button->OnPointerClick(Engine::PointerEventData{});
}

}  // namespace

void Hotkeys::Update() {
    // Read before the checks below, so a screenshot can also be taken while typing or with a
    // dialog open.
    if (Input::GetKeyDown(KeyCode::F12)) TakeScreenshot();

    // Keys typed into a text field are its text; an open dialog owns the screen.
    if (Input::textInputWanted()) return;
    if (PopupManager::instance != nullptr && PopupManager::instance->PopupActiveCount() > 0) return;

    if (Input::GetKeyDown(KeyCode::S)) Press(sellButton);
    if (Input::GetKeyDown(KeyCode::G)) Press(gemButton);
    if (Input::GetKeyDown(KeyCode::A)) Press(autoButton);
    constexpr std::array<KeyCode, 5> kTabKeys = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4,
                                                 KeyCode::Digit5};
    for (std::size_t i = 0; i < kTabKeys.size(); ++i) {
        if (Input::GetKeyDown(kTabKeys[i])) Press(tabButtons[i]);
    }
}

std::optional<std::filesystem::path> Hotkeys::ReserveFile(const std::filesystem::path& folder, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::filesystem::path> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
    const std::string stem = "Ferrowin-screenshot";
    for (int n = 1; n <= 10000; ++n) {
        const std::filesystem::path target =
            folder / (n == 1 ? stem + ".png" : stem + "-" + std::to_string(n) + ".png");
        // O_EXCL makes the existence test and the creation one step, so two processes cannot
        // reserve the same name. A taken name moves on to the next (.png, then -2.png, -3.png),
        // while any other error ends the search.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail("cannot create " + target.string() + ": " + std::strerror(errno));
        }
        ::close(fd);
        return target;
    }
    return fail("no free screenshot name in " + folder.string());
}

void Hotkeys::TakeScreenshot() {
    if (!requestScreenshot) {
        Show(Engine::Localization::GetTerm("HotkeyScreenshotFailed"));
        return;
    }
    const std::filesystem::path folder = Engine::DesktopShareSheet(picturesFolder).ShareFolder();
    std::string error;
    const std::optional<std::filesystem::path> file = ReserveFile(folder, &error);
    if (!file) {
        Engine::Log::Warning("screenshot not saved: {}", error);
        Show(Engine::Localization::GetTerm("HotkeyScreenshotFailed"));
        return;
    }
    // The callback may run after this component is gone, so it holds a Ref and checks it. A failed
    // capture's file is removed before that check, so the cleanup does not depend on the
    // component.
    const Engine::Ref<Hotkeys> self(this);
    requestScreenshot(*file, [self, saved = *file](bool written) {
        Hotkeys* live = self.get();
        if (!written) {
            std::error_code ec;
            std::filesystem::remove(saved, ec);  // the empty reservation is no screenshot
        }
        if (live == nullptr) return;
        live->Show(written
                       ? Engine::Localization::GetTermWithParams("HotkeyScreenshotSaved", {{"path", saved.string()}})
                       : Engine::Localization::GetTerm("HotkeyScreenshotFailed"));
    });
}

// Without a notice the text is dropped.
void Hotkeys::Show(const std::string& text) {
    if (notice != nullptr) notice->Show(text);
}
