#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text form the game's data tables share (the ascension items, the star charts, the
// quest chain): lines of comma-separated fields under a header line, with '#' comments and
// blank lines. Each table's reader adds its own columns and checks on top of this one, so
// every table reads its lines, fields and numbers by the same rules.
namespace Rules {

// A line of a table text that holds something: neither blank nor a comment.
struct TableLine {
    int number = 0;         // from 1
    std::string_view text;  // without its line end, blanks around it trimmed
};

// A table text cut into lines. A byte-order mark at the start and a CR before each LF are
// dropped; a line whose first byte past its blanks is '#' is a comment.
struct TableLines {
    std::vector<TableLine> lines;  // the lines that hold something, in order
    int lastLine = 1;              // the number of the text's last line (an empty text has one)
};
TableLines SplitTableLines(std::string_view text);

// Whether the byte is a blank: a space or a tab.
bool IsTableBlank(char c);

// The fields of a line, split at every comma (there is no quoting), each with the blanks
// around it trimmed. A line always has at least one field.
std::vector<std::string_view> SplitTableFields(std::string_view line);

// Text for a one-line message: in double quotes, quotes and backslashes escaped, control
// bytes as \xNN, cut after 40 bytes with "...".
std::string QuoteTableText(std::string_view text);

// Whether the text is an id: one or more letters, digits or '_'.
bool IsTableId(std::string_view text);

// A whole number read from a field, or why it does not read.
struct TableWholeNumber {
    std::int32_t value = 0;
    std::string_view fault;  // empty once read; else "is not a whole number" or "is out of range"

    bool ok() const { return fault.empty(); }
};
// A whole decimal number of 32 bits: an optional '-' and digits, nothing else (no '+', no
// blanks, no fraction or exponent).
TableWholeNumber ReadTableWholeNumber(std::string_view field);
// A count: digits only, so no sign at all; from 0 to 2147483647.
TableWholeNumber ReadTableCount(std::string_view field);

// A finite number: an optional '-', digits with an optional fraction and exponent, the
// whole field and nothing else. Refuses "nan", "inf" and what a float cannot hold.
std::optional<float> ReadTableNumber(std::string_view field);

// A body line of a table, cut into as many fields as its header names.
struct TableRow {
    int line = 0;                              // from 1
    std::span<const std::string_view> fields;  // trimmed, valid during the call only
};

// What a reader's checks of the whole table need once every line is read.
struct TableTextEnd {
    bool headerSeen = false;
    int lastLine = 1;   // where a fault of the whole text is reported
    int bodyLines = 0;  // the lines after the header, read or refused
};

using TableFault = std::function<void(int line, std::string message)>;
using TableRowReader = std::function<void(const TableRow& row)>;

// Reads a table text: the first line that holds something must be the header, the names
// in `header` separated by commas; each later line goes to `readRow` when it has that many
// fields. Every fault (no header, a wrong header, a line with another count of fields) goes
// to `fault` with its line, in line order together with what readRow reports.
TableTextEnd ReadTableText(std::string_view text, std::span<const std::string_view> header, const TableFault& fault,
                           const TableRowReader& readRow);

}  // namespace Rules
