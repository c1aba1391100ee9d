/*
 * Turns one typed line into a call on the player record and reports the outcome through print_.
 * ProcessConsole splits the line into words, which the operations then read as shared state, so
 * words must be filled before an operation is called directly. Reading goes through
 * GetByStackStringManager with a path, while writing takes a top-level field name and tries the
 * value on copies before touching the live record.
 */
#include "services/console/console_commands.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "core/player_data_class.h"
#include "core/player_data_fields.h"
#include "core/saves/save_repair.h"
#include "services/console/get_by_stack_string_manager.h"

namespace {

// Typed text shown back is cut, so one pasted flood cannot fill the log.
std::string Shown(std::string_view text) {
    constexpr std::size_t kMaxShown = 200;
    if (text.size() <= kMaxShown) return std::string(text);
    // When the byte after the cut continues a UTF-8 character, the cut moves back to that
    // character's first byte. A three-byte character at 199 to 201 makes n go from 200 to 199, so
    // it is dropped whole.
    std::size_t n = kMaxShown;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    return std::string(text.substr(0, n)) + "...";
}

}  // namespace

ConsoleCommands::ConsoleCommands(PlayerDataClass& record, std::function<void(const std::string&)> print)
    : record_(record), print_(std::move(print)) {}

// The result has at least one word, since the text after the last blank is added even when empty;
// ProcessConsole relies on this for words.front().
std::vector<std::string> ConsoleCommands::SplitWords(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, blank - start));
        start = blank + 1;
    }
}

std::string ConsoleCommands::CommandName(std::string_view word) {
    std::string name(word);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

bool ConsoleCommands::ProcessConsole(std::string_view text) {
    words = SplitWords(text);
    using Operation = void (ConsoleCommands::*)();
    static constexpr std::array<std::pair<std::string_view, Operation>, 4> kOperations = {{
        {"Echo", &ConsoleCommands::Echo},
        {"GetSaveValue", &ConsoleCommands::GetSaveValue},
        {"SetSaveValue", &ConsoleCommands::SetSaveValue},
        {"HidePopup", &ConsoleCommands::HidePopup},
    }};
    const std::string name = CommandName(words.front());
    for (const auto& [operation, call] : kOperations) {
        if (operation == name) {
            (this->*call)();
            return true;
        }
    }
    print_(fmt::format("unknown command \"{}\" (Echo, GetSaveValue, SetSaveValue, HidePopup)", Shown(words.front())));
    return false;
}

// count includes the command word, so 2 asks for one argument. Extra words are ignored.
bool ConsoleCommands::NeedWords(std::size_t count, std::string_view usage) {
    if (words.size() >= count) return true;
    print_(fmt::format("usage: {}", usage));
    return false;
}

void ConsoleCommands::Echo() {
    if (NeedWords(2, "echo WORD")) print_(Shown(words[1]));
}

void ConsoleCommands::GetSaveValue() {
    if (!NeedWords(2, "getSaveValue FIELD (a path: abilityList.0.Item1)")) return;
    const std::optional<std::string> value = GetByStackStringManager::GetValue(record_, words[1]);
    print_(value ? Shown(*value) : std::string(kNoField));
}

void ConsoleCommands::SetSaveValue() {
    if (!NeedWords(2, "setSaveValue FIELD VALUE")) return;
    const PlayerDataField* field = PlayerDataFields::Find(words[1]);
    if (field == nullptr) {
        print_(std::string(kNoField));
        return;
    }
    // Checked after the field, so a wrong name is reported even when no value was typed. The value
    // is a single word and so cannot contain a blank.
    if (!NeedWords(3, "setSaveValue FIELD VALUE")) return;
    PlayerDataClass candidate = record_;
    std::string error;
    if (!PlayerDataFields::FromText(candidate, *field, words[2], &error)) {
        print_(fmt::format("{} cannot be read as {} ({}); unchanged", Shown(words[2]),
                           PlayerDataFieldTypeName(field->type()), error));
        return;
    }
    // A value that loading would put back in range is one no play can reach.
    PlayerDataClass repaired = candidate;
    SaveRepair::Repair(repaired);
    const std::string wanted = PlayerDataFields::ToText(candidate, *field);
    // Only this field's text is compared, so a repair of some other field does not block the
    // change.
    if (PlayerDataFields::ToText(repaired, *field) != wanted) {
        print_(fmt::format("{} is out of range for {}; unchanged", Shown(words[2]), field->name));
        return;
    }
    // Only the one field changes in the live record; what holds on to the others keeps them.
    PlayerDataFields::FromText(record_, *field, words[2], &error);
    print_(fmt::format("{} = {}", field->name, Shown(wanted)));
}

void ConsoleCommands::HidePopup() {
    if (onHide) onHide();
}
