/*
 * Runs console lines against a plain player record, with no scene. Record() supplies known values,
 * GetByStackStringManager turns a dotted path into the value's save text, and Console feeds lines
 * to ConsoleCommands and keeps the replies. A line is split at blanks, its first word picks the
 * operation, and that operation reads or sets the record Console owns. Refused lines are checked
 * both by their reply and by comparing the record with an earlier copy.
 */
#include "services/console/console_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/player_data_class.h"
#include "core/saves/save_repair.h"
#include "services/console/get_by_stack_string_manager.h"

namespace {

// A record in the shape loading gives it, with a few known values.
PlayerDataClass Record() {
    PlayerDataClass r;
    // Repair comes before the assignments so that it cannot alter them, and the at() calls need
    // lists that already hold those elements. costumeUnlocked.0 is never set here, yet the path
    // test expects "true" for it.
    SaveRepair::Repair(r);
    r.gem = 120;
    r.money = 2500.5;
    r.hammerLevel = 3;
    r.costumeUnlocked.at(1) = true;
    r.abilityList.at(0) = AbilitySlot{4, 2, true};
    r.abilityList.at(1) = AbilitySlot{1, 7, false};
    r.constellationPoint.Set("Lamb", 5);
    r.constellationBought.Add("Lamb_1");
    return r;
}

TEST(GetByStackStringManager, WalksFieldsListElementsAndMapEntries) {
    const PlayerDataClass r = Record();
    // Expected values are JSON text, so a string keeps its quotes and an ability slot becomes an
    // object. abilityList.1.Item2 goes to the list, its element 1, then the member Item2, giving
    // the 7 set in Record. A path leading nowhere gives nullopt, which differs from empty text.
    const struct {
        const char* path;
        std::optional<std::string> value;
    } cases[] = {
        {"gem", "120"},
        {"money", "2500.5"},
        {"costumeUnlocked.1", "true"},
        {"costumeUnlocked.0", "true"},
        {"abilityList.0", R"({"Item1":4,"Item2":2,"Item3":true})"},
        {"abilityList.1.Item2", "7"},
        {"constellationPoint.Lamb", "5"},
        {"constellationBought.0", R"("Lamb_1")"},
        // Nothing there:
        {"nothing", std::nullopt},
        {"", std::nullopt},
        {"gem.0", std::nullopt},               // a plain value has no parts
        {"costumeUnlocked.-1", std::nullopt},  // outside the list
        {"costumeUnlocked.999", std::nullopt},
        {"costumeUnlocked.1x", std::nullopt},  // no whole index
        {"costumeUnlocked. 1", std::nullopt},
        {"abilityList.0.Item9", std::nullopt},      // no such member
        {"constellationPoint.Bear", std::nullopt},  // no such key
        {"constellationPoint.Lamb.0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetByStackStringManager::GetValue(r, c.path), c.value);
    }
}

// Runs lines on a record and keeps what the console prints.
struct Console {
    // Must stay declared above commands: members are built in declaration order, and commands is
    // handed this record and changes it in place. The callbacks capture this, so a copied Console
    // would still print into the original.
    PlayerDataClass record = Record();
    std::vector<std::string> printed;
    int hides = 0;
    ConsoleCommands commands{record, [this](const std::string& line) { printed.push_back(line); }};

    Console() {
        commands.onHide = [this] { ++hides; };
    }
    // Clears earlier output first, so the result is the last line this call printed, or an empty
    // string if it printed none.
    std::string Run(const std::string& line) {
        printed.clear();
        commands.ProcessConsole(line);
        return printed.empty() ? std::string() : printed.back();
    }
};

TEST(ConsoleCommands, RunsTheOperationItsFirstWordNamesWithTheFirstLetterRaised) {
    Console c;
    EXPECT_EQ(c.Run("echo hello"), "hello");
    EXPECT_EQ(c.Run("Echo hello world"), "hello") << "echo logs the second word only";
    EXPECT_EQ(c.commands.words, (std::vector<std::string>{"Echo", "hello", "world"}));
    EXPECT_EQ(c.Run("getSaveValue gem"), "120");
    EXPECT_EQ(c.Run("GetSaveValue abilityList.1.Item1"), "1");
    EXPECT_EQ(c.Run("hidePopup"), "");
    EXPECT_EQ(c.hides, 1);
    // Only the first letter is raised: other letters stay as typed.
    EXPECT_NE(c.Run("getsavevalue gem"), "120");
    EXPECT_EQ(c.Run("ECHO hi").find("unknown command \"ECHO\""), 0u);
}

TEST(ConsoleCommands, AnswersUnknownFieldsAndShortLinesWithoutChangingAnything) {
    Console c;
    const PlayerDataClass before = c.record;
    // The replies show the order of the checks: "setSaveValue nothing" also lacks a value, but the
    // unknown field is answered first, while "setSaveValue gem" gets the usage text. An empty line
    // still yields one empty word, hence the empty quotes.
    const struct {
        const char* line;
        const char* reply;
    } cases[] = {
        {"getSaveValue nothing", "field is not exists!"},
        {"setSaveValue nothing 5", "field is not exists!"},
        {"setSaveValue nothing", "field is not exists!"},
        {"getSaveValue", "usage: getSaveValue FIELD (a path: abilityList.0.Item1)"},
        {"setSaveValue gem", "usage: setSaveValue FIELD VALUE"},
        {"echo", "usage: echo WORD"},
        {"", "unknown command \"\" (Echo, GetSaveValue, SetSaveValue, HidePopup)"},
        {"processConsole echo", "unknown command \"processConsole\" (Echo, GetSaveValue, SetSaveValue, HidePopup)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(c.Run(k.line), k.reply);
    }
    EXPECT_EQ(c.record, before);
}

TEST(ConsoleCommands, SetsAFieldInTheRecordFromItsSaveText) {
    Console c;
    const struct {
        const char* line;
        const char* field;
        const char* value;
    } cases[] = {
        {"setSaveValue gem 5000", "gem", "5000"},
        {"setSaveValue money 1e6", "money", "1000000.0"},
        {"setSaveValue isSellTry true", "isSellTry", "true"},
        {"setSaveValue hammerLevel 0", "hammerLevel", "0"},
        {"setSaveValue constellationPoint {\"Bear\":-3}", "constellationPoint.Bear", "-3"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        c.Run(k.line);
        EXPECT_EQ(GetByStackStringManager::GetValue(c.record, k.field), k.value);
    }
    EXPECT_EQ(c.record.gem, 5000);
    EXPECT_EQ(c.record.money, 1e6);
}

TEST(ConsoleCommands, RefusesValuesNotWholeOrOutOfReachAndKeepsTheRecord) {
    // A value is first read as the field's type, then checked against its range. 3000000000
    // exceeds the int32 maximum of 2147483647 and fails as unreadable; -1000 reads as an int32 and
    // fails on range. NaN and Infinity can be read for money, so the range check has to stop them.
    const struct {
        const char* line;
        const char* reply;  // the start of it
    } cases[] = {
        {"setSaveValue gem 12abc", "12abc cannot be read as int32"},
        {"setSaveValue gem 1.5", "1.5 cannot be read as int32"},
        {"setSaveValue gem 3000000000", "3000000000 cannot be read as int32"},
        {"setSaveValue gem \"12\"", "\"12\" cannot be read as int32"},
        {"setSaveValue gem  12", " cannot be read as int32"},  // two blanks: the value is empty
        {"setSaveValue isSellTry 1", "1 cannot be read as bool"},
        {"setSaveValue gem -1000", "-1000 is out of range for gem"},
        {"setSaveValue hammerLevel 100000", "100000 is out of range for hammerLevel"},
        {"setSaveValue swordDurability 0", "0 is out of range for swordDurability"},
        {"setSaveValue money NaN", "NaN is out of range for money"},
        {"setSaveValue money Infinity", "Infinity is out of range for money"},
        {"setSaveValue costumeUnlocked [false]", "[false] is out of range for costumeUnlocked"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        // A new Console for each line keeps a value accepted by mistake from affecting the lines
        // after it.
        Console c;
        const PlayerDataClass before = c.record;
        const std::string reply = c.Run(k.line);
        EXPECT_EQ(reply.rfind(k.reply, 0), 0u) << reply;
        EXPECT_EQ(c.record, before);
    }
}

TEST(ConsoleCommands, SplitsAtEveryBlank) {
    // Each blank ends a word, so three blanks make four words, two of them empty. This is how "gem
    // 12" above comes to have an empty value.
    EXPECT_EQ(ConsoleCommands::SplitWords("a  b "), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(ConsoleCommands::SplitWords(""), (std::vector<std::string>{""}));
    EXPECT_EQ(ConsoleCommands::CommandName("ëcho"), "ëcho");
}

}  // namespace
