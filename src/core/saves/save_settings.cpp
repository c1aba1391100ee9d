/*
 * Resolves the password afresh at each call, so a new override applies from the next one.
 */
#include "core/saves/save_settings.h"

#include <cstdlib>

std::optional<std::string>& SaveSettings::Override() {
    static std::optional<std::string> password;
    return password;
}

std::string SaveSettings::Password() {
    // An override holding an empty string still counts as set, unlike an empty environment
    // variable.
    if (Override()) return *Override();
    const char* fromEnvironment = std::getenv(kPasswordVariable);
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return std::string(kDefaultPassword);
}

void SaveSettings::SetPasswordOverride(std::optional<std::string> password) { Override() = std::move(password); }
