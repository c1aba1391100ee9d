#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Checks shared by the data tables' tests: their errors as text, a table of bad lines each
// refused with its line number, and the shipped table's text.
namespace rules_test {

// Every error of a table as "line: message", one a line, for a failure's output.
template <typename Table>
std::string TableMessages(const Table& table) {
    std::string out;
    for (const auto& e : table.errors) out += std::to_string(e.line) + ": " + e.message + "\n";
    return out;
}

// The lines the errors of a table name, in their order.
template <typename Table>
std::vector<int> ErrorLines(const Table& table) {
    std::vector<int> lines;
    for (const auto& e : table.errors) lines.push_back(e.line);
    return lines;
}

// A text that must be refused, with the line an error names and a part of its message.
struct BadTableLine {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

// Each case's text reads to errors, one of them on the case's line with its message.
template <typename Parse>
void ExpectBadTableLines(std::span<const BadTableLine> cases, const Parse& parse) {
    for (const BadTableLine& c : cases) {
        const auto table = parse(c.text);
        EXPECT_FALSE(table.ok()) << c.name;
        bool found = false;
        for (const auto& e : table.errors) {
            found = found || (e.line == c.line && e.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << c.name << ": wanted line " << c.line << " with \"" << c.message << "\", got\n"
                           << TableMessages(table);
    }
}

// The text of a file under the built assets (FERROWIN_ASSET_ROOT when set), empty with a
// failure when it cannot be opened.
inline std::string ReadAssetText(std::string_view path) {
    const char* env = std::getenv("FERROWIN_ASSET_ROOT");
    const std::filesystem::path root =
        env != nullptr && *env != '\0' ? std::filesystem::path(env) : std::filesystem::path(FERROWIN_TEST_ASSET_ROOT);
    const std::filesystem::path file = root / path;
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace rules_test
