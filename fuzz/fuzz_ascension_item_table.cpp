// libFuzzer target for the ascension item table: any bytes as the table must read to
// items or to errors, never a crash, a hang or a sanitizer report; errors come in line
// order with one-line messages, and a table that reads is sound (unique ids, known
// prerequisites, prices from 0, finite positions, icons named).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "rules/ascension_item_table.h"
#include "table_text_checks.h"

using fuzz_tables::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Rules::AscensionItemTable table = Rules::ParseAscensionItemTable(text);
    const int lines = fuzz_tables::LineCount(text);

    fuzz_tables::CheckErrors(table.errors, lines);
    std::set<std::string_view> ids;
    int previous = 0;
    for (const Rules::AscensionItemRow& row : table.items) {
        Check(row.line > previous && row.line <= lines);
        previous = row.line;
        Check(!row.id.empty() && ids.insert(row.id).second);
        Check(row.price >= 0 && !row.icon.empty());
        Check(std::isfinite(row.position.x) && std::isfinite(row.position.y));
        Check(table.Find(row.id) == &row);
    }
    if (table.ok()) {
        for (const Rules::AscensionItemRow& row : table.items) {
            for (const std::string& id : row.prerequisites) Check(id != row.id && table.Find(id) != nullptr);
        }
    }
    Check(table.Find("") == nullptr);
    return 0;
}
