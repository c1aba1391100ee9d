#include "rules/ascension_item_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Rules {

namespace {

constexpr std::string_view kHeader[] = {"id", "price", "prerequisites", "x", "y", "icon"};
constexpr std::size_t kFieldCount = std::size(kHeader);
// Far beyond any layout; keeps the geometry the scene derives from a position finite.
constexpr float kMaxCoordinate = 100000.0f;
constexpr std::size_t kMaxQuoted = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Text for a one-line message: in double quotes, control bytes escaped, long text cut.
std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kMaxQuoted; ++i) {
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

bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

bool IsValidId(std::string_view id) { return !id.empty() && std::all_of(id.begin(), id.end(), IsIdChar); }

bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f;
    });
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(Trim(line.substr(start)));
            return fields;
        }
        fields.push_back(Trim(line.substr(start, comma - start)));
        start = comma + 1;
    }
}

// Ids separated by ';' or blanks.
std::vector<std::string_view> SplitIds(std::string_view text) {
    std::vector<std::string_view> ids;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ';' || IsBlank(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ';' && !IsBlank(text[i])) ++i;
        if (i > start) ids.push_back(text.substr(start, i - start));
    }
    return ids;
}

class Reader {
public:
    AscensionItemTable Read(std::string_view text) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        bool headerSeen = false;
        int lineNumber = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            ++lineNumber;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::string_view content = Trim(line);
            if (content.empty() || content.front() == '#') continue;
            if (!headerSeen) {
                headerSeen = true;
                ReadHeader(content, lineNumber);
            } else {
                ReadItem(content, lineNumber);
            }
        }
        if (!headerSeen) Fail(lineNumber, "no header line: expected \"id,price,prerequisites,x,y,icon\"");
        CheckPrerequisites();
        CheckCycles();
        std::stable_sort(
            table_.errors.begin(), table_.errors.end(),
            [](const AscensionItemTableError& a, const AscensionItemTableError& b) { return a.line < b.line; });
        return std::move(table_);
    }

private:
    void Fail(int line, std::string message) { table_.errors.push_back({line, std::move(message)}); }

    void ReadHeader(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (!std::equal(fields.begin(), fields.end(), std::begin(kHeader), std::end(kHeader))) {
            Fail(lineNumber, "header must be \"id,price,prerequisites,x,y,icon\", not " + Quoted(line));
        }
    }

    void ReadItem(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() != kFieldCount) {
            Fail(lineNumber, "expected 6 fields separated by commas, found " + std::to_string(fields.size()));
            return;
        }
        AscensionItemRow row;
        row.line = lineNumber;
        bool good = true;
        const auto bad = [&](std::string message) {
            Fail(lineNumber, std::move(message));
            good = false;
        };

        if (!IsValidId(fields[0])) {
            bad("id " + Quoted(fields[0]) + " must be letters, digits or '_'");
        } else {
            row.id = std::string(fields[0]);
        }
        ReadPrice(fields[1], row.price, bad);
        for (const std::string_view id : SplitIds(fields[2])) {
            if (!IsValidId(id)) {
                bad("prerequisite " + Quoted(id) + " must be letters, digits or '_'");
            } else if (id == row.id) {
                bad("item " + Quoted(id) + " lists itself as a prerequisite");
            } else if (std::find(row.prerequisites.begin(), row.prerequisites.end(), id) != row.prerequisites.end()) {
                bad("prerequisite " + Quoted(id) + " is listed twice");
            } else {
                row.prerequisites.emplace_back(id);
            }
        }
        ReadCoordinate("x", fields[3], row.position.x, bad);
        ReadCoordinate("y", fields[4], row.position.y, bad);
        if (fields[5].empty()) {
            bad("icon is empty");
        } else if (HasControlByte(fields[5])) {
            bad("icon " + Quoted(fields[5]) + " holds a control byte");
        } else {
            row.icon = std::string(fields[5]);
        }
        if (!row.id.empty()) {
            if (const auto it = lineOf_.find(row.id); it != lineOf_.end()) {
                bad("item " + Quoted(row.id) + " already defined on line " + std::to_string(it->second));
                return;
            }
            lineOf_.emplace(row.id, lineNumber);
        }
        if (good) table_.items.push_back(std::move(row));
    }

    template <typename Bad>
    static void ReadPrice(std::string_view field, std::int32_t& price, const Bad& bad) {
        const char* first = field.data();
        const char* last = first + field.size();
        const auto [end, error] = std::from_chars(first, last, price);
        if (field.empty() || error == std::errc::invalid_argument || end != last) {
            bad("price " + Quoted(field) + " is not a whole number");
        } else if (error == std::errc::result_out_of_range) {
            bad("price " + Quoted(field) + " is out of range");
        } else if (price < 0) {
            bad("price " + Quoted(field) + " is negative");
        }
    }

    template <typename Bad>
    static void ReadCoordinate(std::string_view name, std::string_view field, float& value, const Bad& bad) {
        const char* first = field.data();
        const char* last = first + field.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (field.empty() || error != std::errc() || end != last || !std::isfinite(value) ||
            std::fabs(value) > kMaxCoordinate) {
            bad(std::string(name) + " " + Quoted(field) + " is not a number between -100000 and 100000");
        }
    }

    void CheckPrerequisites() {
        for (const AscensionItemRow& row : table_.items) {
            for (const std::string& id : row.prerequisites) {
                if (lineOf_.find(id) == lineOf_.end()) {
                    Fail(row.line, "item " + Quoted(row.id) + " requires unknown item " + Quoted(id));
                }
            }
        }
    }

    // An item is buyable once every known prerequisite is: settle them in waves, and what
    // never settles waits on a cycle.
    void CheckCycles() {
        std::unordered_map<std::string_view, std::size_t> indexOf;
        for (std::size_t i = 0; i < table_.items.size(); ++i) indexOf.emplace(table_.items[i].id, i);
        std::vector<std::size_t> waiting(table_.items.size(), 0);
        std::vector<std::vector<std::size_t>> dependents(table_.items.size());
        for (std::size_t i = 0; i < table_.items.size(); ++i) {
            for (const std::string& id : table_.items[i].prerequisites) {
                const auto it = indexOf.find(id);
                if (it == indexOf.end()) continue;  // reported as unknown
                ++waiting[i];
                dependents[it->second].push_back(i);
            }
        }
        std::vector<std::size_t> ready;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i] == 0) ready.push_back(i);
        }
        while (!ready.empty()) {
            const std::size_t done = ready.back();
            ready.pop_back();
            for (const std::size_t next : dependents[done]) {
                if (--waiting[next] == 0) ready.push_back(next);
            }
        }
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i] == 0) continue;
            Fail(table_.items[i].line,
                 "item " + Quoted(table_.items[i].id) + " can never be bought: its prerequisites run in a cycle");
        }
    }

    AscensionItemTable table_;
    std::unordered_map<std::string, int> lineOf_;
};

}  // namespace

const AscensionItemRow* AscensionItemTable::Find(std::string_view id) const {
    const auto it = std::find_if(items.begin(), items.end(), [&](const AscensionItemRow& row) { return row.id == id; });
    return it == items.end() ? nullptr : &*it;
}

AscensionItemTable ParseAscensionItemTable(std::string_view text) { return Reader().Read(text); }

}  // namespace Rules
