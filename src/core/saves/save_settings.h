#pragma once

#include <optional>
#include <string>
#include <string_view>

// The password the save file's key is derived from. It is configuration, not code:
// the shipped default can be replaced by the FERROWIN_SAVE_PASSWORD environment
// variable or, taking precedence, by SetPasswordOverride (the tools' --password).
// Files written with one password read only with the same one.
class SaveSettings {
public:
    static constexpr std::string_view kDefaultPassword = "wubregotmyncaxilpevqhzdorstuminbaglo";
    static constexpr const char* kPasswordVariable = "FERROWIN_SAVE_PASSWORD";

    // The override if set, else the environment variable if set and not empty, else
    // the default.
    static std::string Password();
    static void SetPasswordOverride(std::optional<std::string> password);

private:
    static std::optional<std::string>& Override();
};
