#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// What every data table's fuzz target asks of any reading: errors name lines of the text
// in line order, each with a one-line message. A failed check traps, for libFuzzer and the
// corpus replay alike.
namespace fuzz_tables {

inline void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The text's lines as the readers number them: an empty line follows a final line end.
inline int LineCount(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

template <typename Errors>
void CheckErrors(const Errors& errors, int lines) {
    int previous = 1;
    for (const auto& e : errors) {
        Check(e.line >= previous && e.line <= lines);
        previous = e.line;
        Check(!e.message.empty() && e.message.find('\n') == std::string::npos);
    }
}

}  // namespace fuzz_tables
