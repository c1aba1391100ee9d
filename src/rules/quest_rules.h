#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlayerDataClass;

// The guide quests as rules: how far the record has come toward a quest, and the chain of
// quests as data. A quest is a test of the record, never a count of events, so a goal met
// before its quest came up completes at once.
namespace Rules {

struct AscensionItemTable;

// The kinds of quest. Their names double as the quests' term suffixes ("QuestTitle" + name)
// and as the names of the tutorials that show how to do them.
enum class QuestKind : std::int32_t {
    UpgradeWeapon = 0,
    UpgradeHammer = 1,
    EarnFragment = 2,
    Ascension = 3,
    AscensionItem = 4,
    SellWeapon = 5,
    ShareClip = 6,
};
inline constexpr std::int32_t kQuestKindCount = 7;

// The kind's name; empty for a value outside the list.
std::string_view QuestKindName(QuestKind kind);
// The kind of that name (exact spelling), if any.
std::optional<QuestKind> QuestKindFromName(std::string_view name);
// Whether the kind's target is a number (the first four kinds).
bool QuestKindHasNumericTarget(QuestKind kind);

// Where a quest stands: what the record holds now against what the quest asks.
struct QuestProgress {
    bool completed = false;
    std::int32_t current = 0;
    std::int32_t target = 1;

    friend bool operator==(const QuestProgress&, const QuestProgress&) = default;
};

// A numeric target: a whole decimal number of 32 bits, an optional '-' and digits only.
std::optional<std::int32_t> ReadQuestTarget(std::string_view value);

// Progress of one quest, by kind:
//   UpgradeWeapon  preservedHighestSwordLevel  / value
//   UpgradeHammer  preservedHighestHammerLevel / value
//   EarnFragment   weaponFragment (held now)   / value
//   Ascension      ascensionCount              / value
//   AscensionItem  1 if item `value` is owned  / 1
//   SellWeapon     1 if isSellTry              / 1
//   ShareClip      1 if !canShare (shared today) / 1
// completed when current >= target. A kind outside the list, or a numeric kind whose value
// does not read as a number, stands at (0/1) and never completes.
QuestProgress GetQuestProgress(QuestKind kind, std::string_view questValue, const PlayerDataClass& data);

// --- The chain as data --------------------------------------------------------------------

// Where the chain lives under the asset root.
inline constexpr std::string_view kQuestTablePath = "data/quests.csv";

struct QuestRow {
    QuestKind kind = QuestKind::UpgradeWeapon;
    std::string value;        // the target: a number, an item id, or empty (sale, clip)
    std::int32_t reward = 0;  // gems paid
    int line = 0;             // line of the text it was read from, from 1
};

struct QuestTableError {
    int line = 0;  // from 1
    std::string message;
};

// What a chain's text says: its quests in file order, or why it cannot be used. With
// errors, quests holds the lines that read, for the messages' sake only.
struct QuestTable {
    std::vector<QuestRow> quests;
    std::vector<QuestTableError> errors;

    bool ok() const { return errors.empty(); }
};

// Reads the chain: comment lines ('#' first) and blank lines are skipped; the first other
// line is the header "kind,target,reward"; then one quest a line, three fields separated by
// commas, blanks around a field ignored, no quoting:
//   kind    a kind's name ("UpgradeWeapon" ... "ShareClip")
//   target  UpgradeWeapon, UpgradeHammer, EarnFragment, Ascension: a whole number from 1
//           to 2147483647; AscensionItem: an item id (letters, digits, '_');
//           SellWeapon, ShareClip: empty
//   reward  gems, a whole number from 0 to 2147483647
// A byte-order mark and CR line ends are accepted. A chain without quests is refused: the
// panel would vanish at once. Pure: it reads only the text, and reports every bad line with
// its number, so that a bad line is an error at load rather than a quest nobody can finish.
QuestTable ParseQuestTable(std::string_view text);

// Refuses, with their lines, the AscensionItem quests whose item the item table lacks (no
// one could ever own it). Keeps the errors in line order.
void CheckQuestItems(QuestTable& table, const AscensionItemTable& items);

}  // namespace Rules
