#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"
#include "ui/popup_object_parent.h"

class PlayerDataClass;

namespace Engine {
class InputField;
class Text;
}  // namespace Engine

// The development console: a dialog with a log and a one-line input. Return logs the line
// and runs it (ConsoleCommands: echo, getSaveValue, setSaveValue, hidePopup); Escape closes
// the console and only it, so the same press does not also ask the exit question.
class Console_Popup : public PopupObjectParent {
public:
    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<Engine::Text> logText;
    // The record the commands read and write; the running game's when unset.
    PlayerDataClass* record = nullptr;
    // Lines the log view shows, the latest at the bottom.
    std::size_t shownLines = 14;
    // The words of the last command.
    std::vector<std::string> words;

    const std::deque<std::string>& lines() const { return lines_; }

    void Echo();
    void GetSaveValue();
    void SetSaveValue();
    void HidePopup();
    void ProcessConsole(std::string_view text);

    void PopupStart() override;
    void PopupDestoryed() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Submit(const std::string& line);
    void Print(const std::string& line);
    bool IsOpen() const;
    template <class Operation>
    void Run(Operation operation);

    std::deque<std::string> lines_;
};
