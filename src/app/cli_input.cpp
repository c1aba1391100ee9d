#include "app/cli_input.h"

#include <iostream>
#include <iterator>

#include "platform/file_io.h"

std::optional<std::string> ReadCliInput(const std::string& path, std::string* error) {
    if (path == "-") {
        std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            *error = "cannot read standard input";
            return std::nullopt;
        }
        return text;
    }
    Engine::FileReadResult file = Engine::ReadFile(path);
    switch (file.status) {
        case Engine::FileReadStatus::Ok:
            return std::move(file.bytes);
        case Engine::FileReadStatus::Missing:
            *error = "no such file: " + path;
            break;
        case Engine::FileReadStatus::Error:
            *error = file.error;
            break;
    }
    return std::nullopt;
}
