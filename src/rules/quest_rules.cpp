/*
 * Turns the quest chain's text into typed rows with line-numbered errors, and measures a player
 * record against one quest. Parsing runs through the shared ReadTableText, which hands rows of the
 * right width to Reader, and CheckQuestItems is a second pass over the parsed rows once the item
 * table is at hand. Progress keeps no state: it is worked out from the record at every call. Rows
 * keep their target as text, so GetQuestProgress reads a numeric target again.
 */
#include "rules/quest_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/player_data_class.h"
#include "rules/ascension_item_table.h"
#include "rules/table_text.h"

namespace Rules {

namespace {

// The order must follow QuestKind's values, because both lookups cast between index and kind. A
// missing entry would leave an empty name, which an empty kind field would then match.
constexpr std::array<std::string_view, kQuestKindCount> kKindNames = {
    "UpgradeWeapon", "UpgradeHammer", "EarnFragment", "Ascension", "AscensionItem", "SellWeapon", "ShareClip",
};

constexpr std::string_view kHeader[] = {"kind", "target", "reward"};

class Reader {
public:
    QuestTable Read(std::string_view text) {
        // Both callbacks append to the same error list while the lines are read, so the errors
        // come out in line order.
        const TableTextEnd end = ReadTableText(
            text, kHeader, [this](int line, std::string message) { Fail(line, std::move(message)); },
            [this](const TableRow& row) { ReadQuest(row.fields, row.line); });
        // A missing header has already been reported by then. Refused lines count as body lines,
        // so a chain of nothing but bad lines is not also called empty.
        if (end.headerSeen && end.bodyLines == 0) Fail(end.lastLine, "the chain holds no quest");
        // Moving the table out empties the reader, so a Reader serves one text.
        return std::move(table_);
    }

private:
    void Fail(int line, std::string message) { table_.errors.push_back({line, std::move(message)}); }

    void ReadQuest(std::span<const std::string_view> fields, int lineNumber) {
        QuestRow row;
        row.line = lineNumber;
        bool good = true;
        // Records the fault and lets the checks go on, so one line can report both its target and
        // its reward.
        const auto bad = [&](std::string message) {
            Fail(lineNumber, std::move(message));
            good = false;
        };

        const std::optional<QuestKind> kind = QuestKindFromName(fields[0]);
        const std::string_view target = fields[1];
        if (!kind) {
            bad("kind " + QuoteTableText(fields[0]) +
                " is not one of UpgradeWeapon, UpgradeHammer, EarnFragment, Ascension, AscensionItem, SellWeapon, "
                "ShareClip");
        } else {
            row.kind = *kind;
            if (QuestKindHasNumericTarget(*kind)) {
                const TableWholeNumber number = ReadTableCount(target);
                if (!number.ok()) {
                    // ReadTableCount has already refused signs, so 0 is the one readable value
                    // left for the next branch to reject.
                    bad("target " + QuoteTableText(target) + " of a " + std::string(fields[0]) + " quest " +
                        std::string(number.fault));
                } else if (number.value < 1) {
                    bad("target " + QuoteTableText(target) + " of a " + std::string(fields[0]) +
                        " quest must be 1 or more");
                }
            } else if (*kind == QuestKind::AscensionItem) {
                // Only the spelling is checked here; whether the item exists is left to
                // CheckQuestItems.
                if (!IsTableId(target))
                    bad("target " + QuoteTableText(target) + " must be an item id (letters, digits or '_')");
            } else if (!target.empty()) {
                bad("a " + std::string(fields[0]) + " quest takes no target, not " + QuoteTableText(target));
            }
            // Copied because the field views are valid only during this call.
            row.value = std::string(target);
        }
        const TableWholeNumber reward = ReadTableCount(fields[2]);
        if (reward.ok()) {
            row.reward = reward.value;
        } else {
            bad("reward " + QuoteTableText(fields[2]) + " " + std::string(reward.fault));
        }
        if (good) table_.quests.push_back(std::move(row));
    }

    QuestTable table_;
};

std::int32_t Flag(bool value) { return value ? 1 : 0; }

}  // namespace

std::string_view QuestKindName(QuestKind kind) {
    const auto index = static_cast<std::int32_t>(kind);
    // An enum can hold any 32-bit value through a cast, so both ends are checked before it becomes
    // an index.
    if (index < 0 || index >= kQuestKindCount) return {};
    return kKindNames[static_cast<std::size_t>(index)];
}

std::optional<QuestKind> QuestKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) return static_cast<QuestKind>(i);
    }
    return std::nullopt;
}

bool QuestKindHasNumericTarget(QuestKind kind) {
    return kind == QuestKind::UpgradeWeapon || kind == QuestKind::UpgradeHammer || kind == QuestKind::EarnFragment ||
           kind == QuestKind::Ascension;
}

std::optional<std::int32_t> ReadQuestTarget(std::string_view value) {
    // Looser than the chain's own check: "0" and "-5" read here, and a record holding 0 meets
    // either at once.
    const TableWholeNumber number = ReadTableWholeNumber(value);
    if (!number.ok()) return std::nullopt;
    return number.value;
}

QuestProgress GetQuestProgress(QuestKind kind, std::string_view questValue, const PlayerDataClass& data) {
    if (QuestKindHasNumericTarget(kind)) {
        const std::optional<std::int32_t> target = ReadQuestTarget(questValue);
        if (!target) return {};
        std::int32_t current = 0;
        switch (kind) {
            case QuestKind::UpgradeWeapon:
                current = data.preservedHighestSwordLevel;
                break;
            case QuestKind::UpgradeHammer:
                current = data.preservedHighestHammerLevel;
                break;
            case QuestKind::EarnFragment:
                current = data.weaponFragment;
                break;
            // Stands for Ascension, the one numeric kind left. A kind added to
            // QuestKindHasNumericTarget needs its own case here, or it would count ascensions.
            default:
                current = data.ascensionCount;
                break;
        }
        // The current value is not capped: level 12 against "10" gives completed, 12 of 10.
        return {current >= *target, current, *target};
    }
    std::int32_t current = 0;
    switch (kind) {
        case QuestKind::AscensionItem:
            current = Flag(data.GetAscensionItemEnabled(questValue));
            break;
        case QuestKind::SellWeapon:
            current = Flag(data.isSellTry);
            break;
        case QuestKind::ShareClip:
            current = Flag(!data.canShare);
            break;
        default:
            return {};
    }
    return {current >= 1, current, 1};
}

QuestTable ParseQuestTable(std::string_view text) { return Reader().Read(text); }

void CheckQuestItems(QuestTable& table, const AscensionItemTable& items) {
    for (const QuestRow& row : table.quests) {
        if (row.kind == QuestKind::AscensionItem && items.Find(row.value) == nullptr) {
            table.errors.push_back(
                {row.line, "item " + QuoteTableText(row.value) + " is not in the ascension item table"});
        }
    }
    std::stable_sort(table.errors.begin(), table.errors.end(),
                     [](const QuestTableError& a, const QuestTableError& b) { return a.line < b.line; });
}

}  // namespace Rules
