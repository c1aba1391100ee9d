#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class PlayerDataClass;

// The debug console's command line: a typed line is split at " " into words, the first
// word with its first letter in upper case names the operation (so "echo hi" runs Echo),
// and the operation reads its arguments from the words. Pure of the scene: it works on
// the record it is given and reports through `print`.
class ConsoleCommands {
public:
    static constexpr std::string_view kNoField = "field is not exists!";

    ConsoleCommands(PlayerDataClass& record, std::function<void(const std::string&)> print);

    // The line's words: split at every " " (two blanks make an empty word, as typed).
    static std::vector<std::string> SplitWords(std::string_view text);
    // The operation a word names: its first letter in upper case.
    static std::string CommandName(std::string_view word);

    // Runs the line's command; false when no operation has that name.
    bool ProcessConsole(std::string_view text);

    // The operations, called by name with the last line's words.
    void Echo();
    void GetSaveValue();
    // Sets the record's field from its save file text, only when the text is one whole
    // value of the field's type that loading would keep as it is; nothing is saved.
    void SetSaveValue();
    void HidePopup();

    // What HidePopup does (closing the console's dialog).
    std::function<void()> onHide;
    std::vector<std::string> words;

private:
    bool NeedWords(std::size_t count, std::string_view usage);

    PlayerDataClass& record_;
    std::function<void(const std::string&)> print_;
};
