#include "rules/quest_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/player_data_class.h"
#include "rules/ascension_item_table.h"

namespace Rules {

namespace {

constexpr std::array<std::string_view, kQuestKindCount> kKindNames = {
    "UpgradeWeapon", "UpgradeHammer", "EarnFragment", "Ascension", "AscensionItem", "SellWeapon", "ShareClip",
};

constexpr std::string_view kHeader[] = {"kind", "target", "reward"};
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

bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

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

// A whole number from 0 up, digits only; why not, otherwise.
std::optional<std::string> ReadCount(std::string_view field, std::int32_t& value) {
    const bool digits =
        !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return "is not a whole number";
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error == std::errc::result_out_of_range) return "is out of range";
    if (error != std::errc() || end != field.data() + field.size()) return "is not a whole number";
    return std::nullopt;
}

class Reader {
public:
    QuestTable Read(std::string_view text) {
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
                ReadQuest(content, lineNumber);
                ++rows_;
            }
        }
        if (!headerSeen) {
            Fail(lineNumber, "no header line: expected \"kind,target,reward\"");
        } else if (rows_ == 0) {
            Fail(lineNumber, "the chain holds no quest");
        }
        return std::move(table_);
    }

private:
    void Fail(int line, std::string message) { table_.errors.push_back({line, std::move(message)}); }

    void ReadHeader(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (!std::equal(fields.begin(), fields.end(), std::begin(kHeader), std::end(kHeader))) {
            Fail(lineNumber, "header must be \"kind,target,reward\", not " + Quoted(line));
        }
    }

    void ReadQuest(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() != kFieldCount) {
            Fail(lineNumber, "expected 3 fields separated by commas, found " + std::to_string(fields.size()));
            return;
        }
        QuestRow row;
        row.line = lineNumber;
        bool good = true;
        const auto bad = [&](std::string message) {
            Fail(lineNumber, std::move(message));
            good = false;
        };

        const std::optional<QuestKind> kind = QuestKindFromName(fields[0]);
        const std::string_view target = fields[1];
        if (!kind) {
            bad("kind " + Quoted(fields[0]) +
                " is not one of UpgradeWeapon, UpgradeHammer, EarnFragment, Ascension, AscensionItem, SellWeapon, "
                "ShareClip");
        } else {
            row.kind = *kind;
            if (QuestKindHasNumericTarget(*kind)) {
                std::int32_t number = 0;
                if (const auto why = ReadCount(target, number)) {
                    bad("target " + Quoted(target) + " of a " + std::string(fields[0]) + " quest " + *why);
                } else if (number < 1) {
                    bad("target " + Quoted(target) + " of a " + std::string(fields[0]) + " quest must be 1 or more");
                }
            } else if (*kind == QuestKind::AscensionItem) {
                if (!IsValidId(target))
                    bad("target " + Quoted(target) + " must be an item id (letters, digits or '_')");
            } else if (!target.empty()) {
                bad("a " + std::string(fields[0]) + " quest takes no target, not " + Quoted(target));
            }
            row.value = std::string(target);
        }
        if (const auto why = ReadCount(fields[2], row.reward)) bad("reward " + Quoted(fields[2]) + " " + *why);
        if (good) table_.quests.push_back(std::move(row));
    }

    QuestTable table_;
    int rows_ = 0;
};

std::int32_t Flag(bool value) { return value ? 1 : 0; }

}  // namespace

std::string_view QuestKindName(QuestKind kind) {
    const auto index = static_cast<std::int32_t>(kind);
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
    std::int32_t number = 0;
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(value.data(), last, number);
    if (value.empty() || error != std::errc() || end != last) return std::nullopt;
    return number;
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
            default:
                current = data.ascensionCount;
                break;
        }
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
            table.errors.push_back({row.line, "item " + Quoted(row.value) + " is not in the ascension item table"});
        }
    }
    std::stable_sort(table.errors.begin(), table.errors.end(),
                     [](const QuestTableError& a, const QuestTableError& b) { return a.line < b.line; });
}

}  // namespace Rules
