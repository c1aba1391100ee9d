/*
 * Connects the console's input field and log view to ConsoleCommands. A submitted line is printed,
 * then passed through ProcessConsole to Run, which builds a ConsoleCommands for that one call and
 * sends its output back to Print. The popup keeps the words and the log between calls; whether it
 * is open is asked of PopupManager.
 */
#include "services/console/console_popup.h"

#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/text/text.h"
#include "engine/widgets/input.h"
#include "engine/widgets/input_field.h"
#include "services/console/console_commands.h"
#include "ui/popup_manager.h"

using Engine::Input;
using Engine::KeyCode;

namespace {

// The log keeps this many lines; older ones are dropped.
constexpr std::size_t kKeptLines = 200;

}  // namespace

void Console_Popup::Awake() {
    if (!inputField) {
        Engine::Log::Error("Console_Popup has no input field; set inputField in the scene");
        return;
    }
    inputField->onSubmit.AddListener([this](const std::string& line) { Submit(line); });
}

void Console_Popup::Update() {
    // While the console is closed, Escape is left unused for whoever else reads it.
    if (!IsOpen()) return;
    // Taken before the popup manager's back key reads it: the press closes the console only.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Input::UseKeyDown(KeyCode::Escape);
        HidePopup();
    }
}

void Console_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    if (inputField) inputField->ActivateInputField();
}

void Console_Popup::PopupDestoryed() {
    PopupObjectParent::PopupDestoryed();
    if (inputField) inputField->DeactivateInputField();
}

bool Console_Popup::IsOpen() const {
    return PopupManager::instance != nullptr && PopupManager::instance->IsOpen(GameScenePopupIndex::Console_Popup);
}

void Console_Popup::Submit(const std::string& line) {
    Print("> " + line);
    ProcessConsole(line);
}

void Console_Popup::Print(const std::string& line) {
    Engine::Log::Info("Console: {}", line);
    lines_.push_back(line);
    while (lines_.size() > kKeptLines) lines_.pop_front();
    if (!logText) return;
    std::string shown;
    const std::size_t first = lines_.size() > shownLines ? lines_.size() - shownLines : 0;
    for (std::size_t i = first; i < lines_.size(); ++i) {
        if (!shown.empty()) shown += '\n';
        shown += lines_[i];
    }
    logText->set_text(shown);
}

// The record is chosen at each call, so a change of record takes effect with the next command.
// words is copied in for operations called directly, such as Echo, and copied back because
// ProcessConsole replaces it.
template <class Operation>
void Console_Popup::Run(Operation operation) {
    ConsoleCommands commands(record != nullptr ? *record : SaveManager::data,
                             [this](const std::string& line) { Print(line); });
    commands.onHide = [this] { HidePopup(); };
    commands.words = words;
    operation(commands);
    words = commands.words;
}

void Console_Popup::Echo() {
    Run([](ConsoleCommands& c) { c.Echo(); });
}

void Console_Popup::GetSaveValue() {
    Run([](ConsoleCommands& c) { c.GetSaveValue(); });
}

void Console_Popup::SetSaveValue() {
    Run([](ConsoleCommands& c) { c.SetSaveValue(); });
}

void Console_Popup::HidePopup() {
    if (PopupManager::instance != nullptr) PopupManager::instance->HidePopup(GameScenePopupIndex::Console_Popup, true);
}

void Console_Popup::ProcessConsole(std::string_view text) {
    Run([text](ConsoleCommands& c) { c.ProcessConsole(text); });
}
