// libFuzzer target for the guide quests' chain table: any bytes as the table must read to
// quests or to errors, never a crash, a hang or a sanitizer report; errors come in line
// order with one-line messages, and every quest that reads is one the rules can judge
// (a known kind, a target of its kind's form, a reward from 0).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/player_data_class.h"
#include "rules/ascension_item_table.h"
#include "rules/quest_rules.h"
#include "table_text_checks.h"

using fuzz_tables::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Rules::QuestTable table = Rules::ParseQuestTable(text);
    const int lines = fuzz_tables::LineCount(text);

    const PlayerDataClass record;
    int previous = 0;
    for (const Rules::QuestRow& row : table.quests) {
        Check(row.line > previous && row.line <= lines);
        previous = row.line;
        Check(!Rules::QuestKindName(row.kind).empty());
        Check(row.reward >= 0);
        if (Rules::QuestKindHasNumericTarget(row.kind)) {
            const auto target = Rules::ReadQuestTarget(row.value);
            Check(target.has_value() && *target >= 1);
            const Rules::QuestProgress progress = Rules::GetQuestProgress(row.kind, row.value, record);
            Check(progress.target == *target && progress.current == 0 && !progress.completed);
        } else if (row.kind == Rules::QuestKind::AscensionItem) {
            Check(!row.value.empty());
        } else {
            Check(row.value.empty());
        }
    }
    // Checking the items keeps every error and the line order.
    const std::size_t before = table.errors.size();
    Rules::CheckQuestItems(table, Rules::AscensionItemTable{});
    Check(table.errors.size() >= before);
    fuzz_tables::CheckErrors(table.errors, lines);
    return 0;
}
