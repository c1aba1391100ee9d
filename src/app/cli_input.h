#pragma once

#include <optional>
#include <string>

// Reads a whole input file for a command, or standard input for "-". Every input is a
// record or a save file, so anything over the save size cap (SaveFile::kMaxFileBytes) is
// refused rather than read on. On failure returns nullopt with a message for the user in
// *error.
std::optional<std::string> ReadCliInput(const std::string& path, std::string* error);
