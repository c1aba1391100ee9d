#include "rules/constellation_chart_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace Rules {

namespace {

constexpr std::string_view kHeader[] = {"constellation", "x", "y"};
constexpr std::size_t kFieldCount = std::size(kHeader);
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

bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsValidId(std::string_view id) { return !id.empty() && std::all_of(id.begin(), id.end(), IsIdChar); }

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

std::string Number(float value) {
    // The chart's bounds are whole numbers; print them without a fraction.
    return std::to_string(static_cast<int>(value));
}

class Reader {
public:
    ConstellationChartTable Read(std::string_view text) {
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
                ReadStar(content, lineNumber);
            }
        }
        if (!headerSeen) Fail(lineNumber, "no header line: expected \"constellation,x,y\"");
        return std::move(table_);
    }

private:
    void Fail(int line, std::string message) { table_.errors.push_back({line, std::move(message)}); }

    void ReadHeader(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (!std::equal(fields.begin(), fields.end(), std::begin(kHeader), std::end(kHeader))) {
            Fail(lineNumber, "header must be \"constellation,x,y\", not " + Quoted(line));
        }
    }

    void ReadStar(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() != kFieldCount) {
            Fail(lineNumber, "expected 3 fields separated by commas, found " + std::to_string(fields.size()));
            return;
        }
        bool good = true;
        const auto bad = [&](std::string message) {
            Fail(lineNumber, std::move(message));
            good = false;
        };
        const std::string_view id = fields[0];
        if (!IsValidId(id)) bad("constellation " + Quoted(id) + " must be letters or digits");
        Engine::Vector2 at;
        ReadCoordinate("x", fields[1], kConstellationChartSize.x, at.x, bad);
        ReadCoordinate("y", fields[2], kConstellationChartSize.y, at.y, bad);
        if (!IsValidId(id)) return;

        ConstellationChart* chart = ChartFor(id, lineNumber, bad);
        if (chart == nullptr || !good) return;
        if (static_cast<int>(chart->nodes.size()) >= kMaxConstellationNodes) {
            if (!overfull_) {
                bad("constellation " + Quoted(id) + " has more than " + std::to_string(kMaxConstellationNodes) +
                    " stars");
            }
            overfull_ = true;
            return;
        }
        const auto same = std::find_if(chart->nodes.begin(), chart->nodes.end(),
                                       [&](const Engine::Vector2& node) { return node.x == at.x && node.y == at.y; });
        if (same != chart->nodes.end()) {
            const auto index = static_cast<std::size_t>(same - chart->nodes.begin());
            bad("star at the same place as the star on line " + std::to_string(chart->lines[index]));
            return;
        }
        chart->nodes.push_back(at);
        chart->lines.push_back(lineNumber);
    }

    // The chart this line's star joins: the current one, or a new one. A constellation that
    // comes back after another began is refused, since its order would be ambiguous.
    template <typename Bad>
    ConstellationChart* ChartFor(std::string_view id, int lineNumber, const Bad& bad) {
        if (current_ != nullptr && current_->id == id) {
            lastLine_ = lineNumber;
            return current_;
        }
        for (const auto& [seen, endLine] : ended_) {
            if (seen == id) {
                bad("the stars of " + Quoted(id) + " must be consecutive lines: its chart ended on line " +
                    std::to_string(endLine));
                return nullptr;
            }
        }
        if (current_ != nullptr) ended_.emplace_back(current_->id, lastLine_);
        table_.charts.push_back({std::string(id), {}, {}});
        current_ = &table_.charts.back();
        overfull_ = false;
        lastLine_ = lineNumber;
        return current_;
    }

    template <typename Bad>
    static void ReadCoordinate(std::string_view name, std::string_view field, float limit, float& value,
                               const Bad& bad) {
        const char* first = field.data();
        const char* last = first + field.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (field.empty() || error != std::errc() || end != last || !std::isfinite(value) || value < 0.0f ||
            value > limit) {
            bad(std::string(name) + " " + Quoted(field) + " is not a number from 0 to " + Number(limit));
        }
    }

    ConstellationChartTable table_;
    ConstellationChart* current_ = nullptr;  // into table_.charts, which grows only at its end
    std::vector<std::pair<std::string, int>> ended_;
    int lastLine_ = 0;  // the current chart's last line so far
    bool overfull_ = false;
};

}  // namespace

const ConstellationChart* ConstellationChartTable::Find(std::string_view id) const {
    const auto it =
        std::find_if(charts.begin(), charts.end(), [&](const ConstellationChart& chart) { return chart.id == id; });
    return it == charts.end() ? nullptr : &*it;
}

ConstellationChartTable ParseConstellationChartTable(std::string_view text) { return Reader().Read(text); }

}  // namespace Rules
