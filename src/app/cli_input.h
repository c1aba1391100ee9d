#pragma once

#include <optional>
#include <string>

// Reads a whole input file for a command, or standard input for "-". On failure returns
// nullopt with a message for the user in *error.
std::optional<std::string> ReadCliInput(const std::string& path, std::string* error);
