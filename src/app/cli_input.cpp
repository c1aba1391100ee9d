/*
 * Loads a command's whole input into memory under one size cap, from standard input or a named
 * file, and turns each failure into a message for the caller to print.
 */
#include "app/cli_input.h"

#include <fmt/format.h>

#include <iostream>

#include "core/saves/save_file.h"
#include "platform/file_io.h"

namespace {

std::string TooLarge(const std::string& what) {
    return fmt::format("{} is larger than {} bytes, the most a save file may have", what, SaveFile::kMaxFileBytes);
}

}  // namespace

std::optional<std::string> ReadCliInput(const std::string& path, std::string* error) {
    if (path == "-") {
        // One byte past the cap tells "exactly at the cap" from "over it" without reading on.
        std::string text(SaveFile::kMaxFileBytes + 1, '\0');
        std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Input shorter than the buffer sets the end and fail bits, which is normal here; only
        // bad() means a real read error.
        if (std::cin.bad()) {
            *error = "cannot read standard input";
            return std::nullopt;
        }
        // Cuts off the unused zero bytes, leaving exactly what was read.
        text.resize(static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > SaveFile::kMaxFileBytes) {
            *error = TooLarge("standard input");
            return std::nullopt;
        }
        return text;
    }
    Engine::FileReadResult file = Engine::ReadFile(path, SaveFile::kMaxFileBytes);
    switch (file.status) {
        case Engine::FileReadStatus::Ok:
            return std::move(file.bytes);
        case Engine::FileReadStatus::Missing:
            *error = "no such file: " + path;
            break;
        case Engine::FileReadStatus::Error:
            *error = file.tooLarge ? TooLarge(path) : file.error;
            break;
    }
    // Both failure cases break to here with *error already set.
    return std::nullopt;
}
