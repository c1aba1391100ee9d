/*
 * Turns the text of the star table into charts plus a list of errors. ReadTableText drives a
 * Reader: each row goes to ReadStar, which checks the fields, gets the chart from ChartFor and
 * appends the star, while messages about the text go to Fail. A bad row is recorded and left out,
 * and reading goes on, so one pass can report several lines. The Reader's state carries over from
 * row to row, which is how it notices a constellation that is split up.
 */
#include "rules/constellation_chart_table.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/table_text.h"

namespace Rules {

namespace {

constexpr std::string_view kHeader[] = {"constellation", "x", "y"};

bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// all_of is true for an empty range, so the empty id has to be refused separately.
bool IsValidId(std::string_view id) { return !id.empty() && std::all_of(id.begin(), id.end(), IsIdChar); }

std::string Number(float value) {
    // The chart's bounds are whole numbers; print them without a fraction.
    return std::to_string(static_cast<int>(value));
}

class Reader {
public:
    // Moves the table out and leaves current_ pointing at charts the Reader no longer holds, so a
    // Reader serves one text only.
    ConstellationChartTable Read(std::string_view text) {
        ReadTableText(
            text, kHeader, [this](int line, std::string message) { Fail(line, std::move(message)); },
            [this](const TableRow& row) { ReadStar(row.fields, row.line); });
        return std::move(table_);
    }

private:
    void Fail(int line, std::string message) { table_.errors.push_back({line, std::move(message)}); }

    // Indexes three fields directly, so a row must carry at least that many.
    void ReadStar(std::span<const std::string_view> fields, int lineNumber) {
        bool good = true;
        // Records the error and lets the checks go on: "a_b,-1,2000" yields three messages, one
        // per field.
        const auto bad = [&](std::string message) {
            Fail(lineNumber, std::move(message));
            good = false;
        };
        const std::string_view id = fields[0];
        if (!IsValidId(id)) bad("constellation " + QuoteTableText(id) + " must be letters or digits");
        Engine::Vector2 at;
        ReadCoordinate("x", fields[1], kConstellationChartSize.x, at.x, bad);
        ReadCoordinate("y", fields[2], kConstellationChartSize.y, at.y, bad);
        // An unreadable id must neither open a chart nor end the current one. Bad coordinates
        // under a valid id still reach ChartFor, so the run of consecutive lines stays known.
        if (!IsValidId(id)) return;

        ConstellationChart* chart = ChartFor(id, lineNumber, bad);
        if (chart == nullptr || !good) return;
        if (static_cast<int>(chart->nodes.size()) >= kMaxConstellationNodes) {
            // Only the first star too many is reported, the 65th; later ones of the same chart are
            // dropped silently.
            if (!overfull_) {
                bad("constellation " + QuoteTableText(id) + " has more than " + std::to_string(kMaxConstellationNodes) +
                    " stars");
            }
            overfull_ = true;
            return;
        }
        // Compares the parsed coordinates exactly, not their text.
        const auto same = std::find_if(chart->nodes.begin(), chart->nodes.end(),
                                       [&](const Engine::Vector2& node) { return node.x == at.x && node.y == at.y; });
        if (same != chart->nodes.end()) {
            const auto index = static_cast<std::size_t>(same - chart->nodes.begin());
            bad("star at the same place as the star on line " + std::to_string(chart->lines[index]));
            return;
        }
        // nodes and lines grow together: the duplicate message above finds a star's line by its
        // index in nodes.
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
        // For rows A, B, A the third is refused, and current_ stays on B, so a further B row still
        // joins its chart.
        for (const auto& [seen, endLine] : ended_) {
            if (seen == id) {
                bad("the stars of " + QuoteTableText(id) + " must be consecutive lines: its chart ended on line " +
                    std::to_string(endLine));
                return nullptr;
            }
        }
        // Must come before the push_back, which may reallocate charts and leave current_ dangling;
        // it is pointed at the new last element right after.
        if (current_ != nullptr) ended_.emplace_back(current_->id, lastLine_);
        table_.charts.push_back({std::string(id), {}, {}});
        current_ = &table_.charts.back();
        overfull_ = false;
        lastLine_ = lineNumber;
        return current_;
    }

    // Both bounds are allowed. On failure value is left alone, and the caller drops the star
    // because bad has cleared its flag.
    template <typename Bad>
    static void ReadCoordinate(std::string_view name, std::string_view field, float limit, float& value,
                               const Bad& bad) {
        const std::optional<float> number = ReadTableNumber(field);
        if (!number || *number < 0.0f || *number > limit) {
            bad(std::string(name) + " " + QuoteTableText(field) + " is not a number from 0 to " + Number(limit));
        } else {
            value = *number;
        }
    }

    ConstellationChartTable table_;
    ConstellationChart* current_ = nullptr;  // into table_.charts, which grows only at its end
    std::vector<std::pair<std::string, int>> ended_;
    int lastLine_ = 0;  // the current chart's last line so far
    bool overfull_ = false;
};

}  // namespace

// The pointer leads into charts, so it holds only while the table lives and charts is not changed.
const ConstellationChart* ConstellationChartTable::Find(std::string_view id) const {
    const auto it =
        std::find_if(charts.begin(), charts.end(), [&](const ConstellationChart& chart) { return chart.id == id; });
    return it == charts.end() ? nullptr : &*it;
}

ConstellationChartTable ParseConstellationChartTable(std::string_view text) { return Reader().Read(text); }

}  // namespace Rules
