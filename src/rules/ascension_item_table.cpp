/*
 * Parses the item table's text into rows and line-numbered errors. ReadItem checks the fields of
 * each row ReadTableText hands over and keeps the row only if nothing was wrong with it. Unknown
 * prerequisites and cycles are looked for after the last row, because an item may name one defined
 * further down. Two records feed those checks: lineOf_ knows each valid id met, while table_.items
 * holds only the good rows. A Reader serves a single parse, since Read moves its table out.
 */
#include "rules/ascension_item_table.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rules/table_text.h"

namespace Rules {

namespace {

constexpr std::string_view kHeader[] = {"id", "price", "prerequisites", "x", "y", "icon"};
// Far beyond any layout; keeps the geometry the scene derives from a position finite.
constexpr float kMaxCoordinate = 100000.0f;

bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        // Where char is signed, bytes from 0x80 up would compare as negative and every non-ASCII
        // path would seem to hold control bytes.
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f;
    });
}

// Ids separated by ';' or blanks.
std::vector<std::string_view> SplitIds(std::string_view text) {
    std::vector<std::string_view> ids;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ';' || IsTableBlank(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ';' && !IsTableBlank(text[i])) ++i;
        // Trailing separators leave an empty stretch, which is dropped: "a; b;" gives a and b.
        if (i > start) ids.push_back(text.substr(start, i - start));
    }
    return ids;
}

class Reader {
public:
    AscensionItemTable Read(std::string_view text) {
        ReadTableText(
            text, kHeader, [this](int line, std::string message) { Fail(line, std::move(message)); },
            [this](const TableRow& row) { ReadItem(row.fields, row.line); });
        CheckPrerequisites();
        CheckCycles();
        // The cross checks add their errors after those of the rows, so the list is put back in
        // line order; being stable, the sort keeps several faults of one line in the order they
        // were found.
        std::stable_sort(
            table_.errors.begin(), table_.errors.end(),
            [](const AscensionItemTableError& a, const AscensionItemTableError& b) { return a.line < b.line; });
        return std::move(table_);
    }

private:
    void Fail(int line, std::string message) { table_.errors.push_back({line, std::move(message)}); }

    void ReadItem(std::span<const std::string_view> fields, int lineNumber) {
        AscensionItemRow row;
        row.line = lineNumber;
        bool good = true;
        // Records the fault without leaving the function, so one pass reports the faults of the
        // later fields too.
        const auto bad = [&](std::string message) {
            Fail(lineNumber, std::move(message));
            good = false;
        };

        if (!IsTableId(fields[0])) {
            bad("id " + QuoteTableText(fields[0]) + " must be letters, digits or '_'");
        } else {
            row.id = std::string(fields[0]);
        }
        ReadPrice(fields[1], row.price, bad);
        for (const std::string_view id : SplitIds(fields[2])) {
            if (!IsTableId(id)) {
                bad("prerequisite " + QuoteTableText(id) + " must be letters, digits or '_'");
            } else if (id == row.id) {
                bad("item " + QuoteTableText(id) + " lists itself as a prerequisite");
            } else if (std::find(row.prerequisites.begin(), row.prerequisites.end(), id) != row.prerequisites.end()) {
                bad("prerequisite " + QuoteTableText(id) + " is listed twice");
            } else {
                row.prerequisites.emplace_back(id);
            }
        }
        ReadCoordinate("x", fields[3], row.position.x, bad);
        ReadCoordinate("y", fields[4], row.position.y, bad);
        if (fields[5].empty()) {
            bad("icon is empty");
        } else if (HasControlByte(fields[5])) {
            bad("icon " + QuoteTableText(fields[5]) + " holds a control byte");
        } else {
            row.icon = std::string(fields[5]);
        }
        // A malformed id left row.id empty, so it is neither compared with earlier ids nor
        // registered.
        if (!row.id.empty()) {
            if (const auto it = lineOf_.find(row.id); it != lineOf_.end()) {
                bad("item " + QuoteTableText(row.id) + " already defined on line " + std::to_string(it->second));
                return;
            }
            // Registered even when another field was bad, so that items requiring this one are not
            // also reported as naming an unknown item. The first definition keeps the entry, and
            // later duplicates point back to its line.
            lineOf_.emplace(row.id, lineNumber);
        }
        // Copying the id into lineOf_ had to come first, as the move empties the row.
        if (good) table_.items.push_back(std::move(row));
    }

    template <typename Bad>
    static void ReadPrice(std::string_view field, std::int32_t& price, const Bad& bad) {
        const TableWholeNumber number = ReadTableWholeNumber(field);
        if (!number.ok()) {
            bad("price " + QuoteTableText(field) + " " + std::string(number.fault));
        } else if (number.value < 0) {
            bad("price " + QuoteTableText(field) + " is negative");
        } else {
            price = number.value;
        }
    }

    template <typename Bad>
    static void ReadCoordinate(std::string_view name, std::string_view field, float& value, const Bad& bad) {
        const std::optional<float> number = ReadTableNumber(field);
        // The limits themselves are accepted: 100000 passes.
        if (!number || std::fabs(*number) > kMaxCoordinate) {
            bad(std::string(name) + " " + QuoteTableText(field) + " is not a number between -100000 and 100000");
        } else {
            value = *number;
        }
    }

    void CheckPrerequisites() {
        for (const AscensionItemRow& row : table_.items) {
            for (const std::string& id : row.prerequisites) {
                if (lineOf_.find(id) == lineOf_.end()) {
                    Fail(row.line, "item " + QuoteTableText(row.id) + " requires unknown item " + QuoteTableText(id));
                }
            }
        }
    }

    // An item is buyable once every known prerequisite is: settle them in waves, and what
    // never settles waits on a cycle.
    void CheckCycles() {
        // The keys are views into the ids held by table_.items, so that vector must not change
        // while this map is in use.
        std::unordered_map<std::string_view, std::size_t> indexOf;
        for (std::size_t i = 0; i < table_.items.size(); ++i) indexOf.emplace(table_.items[i].id, i);
        // waiting counts an item's unsettled prerequisites; dependents holds the same links
        // reversed, from a prerequisite to the items that need it.
        std::vector<std::size_t> waiting(table_.items.size(), 0);
        std::vector<std::vector<std::size_t>> dependents(table_.items.size());
        for (std::size_t i = 0; i < table_.items.size(); ++i) {
            for (const std::string& id : table_.items[i].prerequisites) {
                const auto it = indexOf.find(id);
                // This also covers an id whose own row was dropped for a fault. Counting it would
                // leave the dependent waiting forever and report a cycle that is not there.
                if (it == indexOf.end()) continue;  // reported as unknown
                ++waiting[i];
                dependents[it->second].push_back(i);
            }
        }
        std::vector<std::size_t> ready;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i] == 0) ready.push_back(i);
        }
        // With a free, b needing a, and c and d needing each other, a settles, which brings b to 0
        // and settles it too, while c and d stay at 1.
        while (!ready.empty()) {
            const std::size_t done = ready.back();
            ready.pop_back();
            for (const std::size_t next : dependents[done]) {
                // Prerequisites are unique within a row, so each count reaches zero at most once,
                // no item is queued twice and the loop ends.
                if (--waiting[next] == 0) ready.push_back(next);
            }
        }
        // Items that merely depend on a cycle are reported along with its members, as their counts
        // never reach zero either.
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i] == 0) continue;
            Fail(table_.items[i].line, "item " + QuoteTableText(table_.items[i].id) +
                                           " can never be bought: its prerequisites run in a cycle");
        }
    }

    AscensionItemTable table_;
    std::unordered_map<std::string, int> lineOf_;
};

}  // namespace

// The pointer refers into items, so it lasts only while that vector is left unchanged. The search
// is linear and the comparison exact, case included.
const AscensionItemRow* AscensionItemTable::Find(std::string_view id) const {
    const auto it = std::find_if(items.begin(), items.end(), [&](const AscensionItemRow& row) { return row.id == id; });
    return it == items.end() ? nullptr : &*it;
}

AscensionItemTable ParseAscensionItemTable(std::string_view text) { return Reader().Read(text); }

}  // namespace Rules
