/*
 * Cuts a table's text into lines, fields and numbers, and drives a table's own reader over the
 * rows. ReadTableText splits the text, holds the first line with content against the header, and
 * passes on the later lines that have the right number of fields. Reading continues after a fault,
 * so one pass reports them all. Lines and fields are views into the caller's text, which must
 * outlive them.
 */
#include "rules/table_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Rules {

namespace {

// Counts source bytes before escaping, so the quoted result can be longer.
constexpr std::size_t kMaxQuoted = 40;
constexpr std::string_view kNotWhole = "is not a whole number";
constexpr std::string_view kOutOfRange = "is out of range";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTableBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTableBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

std::string JoinedHeader(std::span<const std::string_view> header) {
    std::string out;
    for (const std::string_view name : header) {
        if (!out.empty()) out += ',';
        out += name;
    }
    return out;
}

}  // namespace

bool IsTableBlank(char c) { return c == ' ' || c == '\t'; }

TableLines SplitTableLines(std::string_view text) {
    // Left in place, the mark would become part of the first header name and the header would not
    // match.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    TableLines out;
    int number = 0;
    std::size_t start = 0;
    // The <= gives the text after the last LF a turn even when it is empty: "a\n" has two lines,
    // and an empty text has one.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Has to go before Trim, which strips only spaces and tabs and would stop at the CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = Trim(line);
        if (content.empty() || content.front() == '#') continue;
        out.lines.push_back({number, content});
    }
    out.lastLine = number;
    return out;
}

std::vector<std::string_view> SplitTableFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // The rest of the line is a field even when empty: "a," gives two fields and "a,,b" gives
        // three.
        if (comma == std::string_view::npos) {
            fields.push_back(Trim(line.substr(start)));
            return fields;
        }
        fields.push_back(Trim(line.substr(start, comma - start)));
        start = comma + 1;
    }
}

std::string QuoteTableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kMaxQuoted; ++i) {
        // Unsigned, so that bytes from 0x80 up are not negative: they pass the control test and
        // are copied as they are.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > kMaxQuoted) out += "...";
    out += '"';
    return out;
}

bool IsTableId(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsIdChar); }

TableWholeNumber ReadTableWholeNumber(std::string_view field) {
    TableWholeNumber out;
    const char* last = field.data() + field.size();
    const auto [end, error] = std::from_chars(field.data(), last, out.value);
    // Leftover characters are tested before the range, so "99999999999x" is not a whole number,
    // while "99999999999" is out of range.
    if (field.empty() || error == std::errc::invalid_argument || end != last) {
        out = {0, kNotWhole};
    } else if (error == std::errc::result_out_of_range) {
        out = {0, kOutOfRange};
    }
    return out;
}

TableWholeNumber ReadTableCount(std::string_view field) {
    // An empty field passes this test, as all_of holds for no characters, and is refused by
    // ReadTableWholeNumber.
    if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) return {0, kNotWhole};
    return ReadTableWholeNumber(field);
}

std::optional<float> ReadTableNumber(std::string_view field) {
    float value = 0.0f;
    const char* last = field.data() + field.size();
    const auto [end, error] = std::from_chars(field.data(), last, value);
    // from_chars itself accepts "inf" and "nan", so a successful read still needs the finite
    // check.
    if (field.empty() || error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

TableTextEnd ReadTableText(std::string_view text, std::span<const std::string_view> header, const TableFault& fault,
                           const TableRowReader& readRow) {
    const TableLines lines = SplitTableLines(text);
    TableTextEnd end;
    end.lastLine = lines.lastLine;
    for (const TableLine& line : lines.lines) {
        const std::vector<std::string_view> fields = SplitTableFields(line.text);
        if (!end.headerSeen) {
            // Set before the comparison, so a wrong header is reported once and the lines below it
            // are still read as rows.
            end.headerSeen = true;
            if (!std::equal(fields.begin(), fields.end(), header.begin(), header.end())) {
                fault(line.number, "header must be \"" + JoinedHeader(header) + "\", not " + QuoteTableText(line.text));
            }
            continue;
        }
        // Counted before the width check, so refused lines are included.
        ++end.bodyLines;
        if (fields.size() != header.size()) {
            fault(line.number, "expected " + std::to_string(header.size()) + " fields separated by commas, found " +
                                   std::to_string(fields.size()));
            continue;
        }
        // The span points into this iteration's vector, so a reader that keeps a field must copy
        // it.
        readRow({line.number, fields});
    }
    if (!end.headerSeen) fault(end.lastLine, "no header line: expected \"" + JoinedHeader(header) + "\"");
    return end;
}

}  // namespace Rules
