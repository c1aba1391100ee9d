/*
 * Checks the way from CSV bytes to the string a label shows. Parsing and placeholder replacement
 * are called directly and need no table; the fixture tests load a table, then look terms up,
 * switch language or reload. The table and its language are state shared through static functions,
 * so the fixtures unload it around their tests. The label tests need that table in place before
 * their scene is built and unloaded after the scene is gone. The last test holds the asset table
 * itself to the rules its translations have to keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "platform/application.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every test starts and ends without a table, so that none leaks its language to another.
class LocalizationTest : public ::testing::Test {
protected:
    // Unloads here too because tests outside this fixture also load tables. A test that wants a
    // table has to load one, or set resource roots, after this point.
    void SetUp() override { Localization::Unload(); }
    void TearDown() override {
        // The roots go as well as the table: a root left behind would let the next test's first
        // lookup load a table, and MissingTableLogsOnceAndShowsKeys relies on none being found.
        Localization::Unload();
        Resources::Clear(true);
        Resources::SetRoots({});
    }

public:
    // Public because LocalizedTextTest loads it without deriving from this fixture. OnlyEnglish
    // has an empty Korean field for the fallback test, and Level puts a comma and three parameters
    // into one quoted field.
    static constexpr const char* kTable =
        "Key,English,Korean\n"
        "Hello,\"Hello, world\",안녕하세요\n"
        "OnlyEnglish,Only English,\n"
        "Level,\"Lv. {[level]}, {[prev]} to {[next]}\",\"레벨 {[level]}: {[prev]}에서 {[next]}\"\n";
};

}  // namespace

TEST(CsvParsing, SplitsRecordsAndFieldsAsRfc4180) {
    struct Case {
        const char* name;
        std::string csv;
        Rows rows;
    };
    // Three pairs are easy to break. A CRLF inside quotes comes out as a plain \n. A blank line
    // yields no row, but a line holding just "" yields a row with one empty field. "A," has two
    // fields even where the input ends right after the comma.
    const Case cases[] = {
        {"plain rows", "Key,English\nA,b\n", {{"Key", "English"}, {"A", "b"}}},
        {"byte order mark and CRLF, no final line break",
         "\xEF\xBB\xBFKey,English\r\nA,b",
         {{"Key", "English"}, {"A", "b"}}},
        {"comma inside quotes", "A,\"x, y\",z\n", {{"A", "x, y", "z"}}},
        {"doubled quotes", "A,\"say \"\"hi\"\"\"\n", {{"A", "say \"hi\""}}},
        {"line breaks inside quotes", "A,\"one\r\ntwo\nthree\"\nB,c\n", {{"A", "one\ntwo\nthree"}, {"B", "c"}}},
        {"empty and quoted empty fields", "A,,\"\"\n", {{"A", "", ""}}},
        {"blank lines are skipped", "\n\r\nA,b\n\n", {{"A", "b"}}},
        {"trailing comma keeps an empty last field", "A,", {{"A", ""}}},
        {"a quoted empty line is a row", "\"\"\n", {{""}}},
        {"stray quote inside a plain field is kept", "A,5\" blade\n", {{"A", "5\" blade"}}},
        {"unclosed quote reads to the end", "A,\"open,\nstill", {{"A", "open,\nstill"}}},
        {"UTF-8 passes through", "키,\"값, 둘\"\n", {{"키", "값, 둘"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::ParseCsv(c.csv), c.rows) << c.name;
    }
}

TEST_F(LocalizationTest, StartsInTheSystemLanguageOrElseEnglishOrElseTheFirstColumn) {
    // The first choice depends on the machine running the test, so the headers and expectations
    // below are built from its answer.
    const std::string system = Application::systemLanguage();
    struct Case {
        std::string header;
        std::string expected;
    };
    // The first header puts the system language behind Klingon, so simply taking the first column
    // would normally fail. The second tests English as the next choice, the third the first
    // language column. The conditionals allow for a system language that equals one of the column
    // names.
    const Case cases[] = {
        {"Key,Klingon," + system, system},
        {"Key,Klingon,English,Vulcan", system == "Klingon" ? "Klingon" : "English"},
        {"Key,Klingon,Vulcan", system == "Vulcan" ? "Vulcan" : "Klingon"},
    };
    for (const Case& c : cases) {
        // A reload may keep an earlier language, as the reloading test shows, so the start-up
        // choice has to begin without a table.
        Localization::Unload();
        // The row has four fields although two of the headers have three columns; the load still
        // has to succeed.
        ASSERT_TRUE(Localization::LoadFromCsv(c.header + "\nA,a,b,c\n"));
        EXPECT_EQ(Localization::currentLanguage(), c.expected) << c.header;
    }
}

TEST_F(LocalizationTest, LoadsTheTableResourceOnFirstUse) {
    GameHost host;
    std::filesystem::create_directories(host.dataDir() / "localization");
    // The mark and the CRLF must not leak into the data: a leftover \r would end the Korean text,
    // the last field of its line, and the comparison below would fail.
    std::ofstream(host.dataDir() / "localization" / "terms.csv", std::ios::binary)
        << "\xEF\xBB\xBFKey,English,Korean\r\nHello,Hello,안녕하세요\r\n";
    Resources::SetRoots({host.dataDir()});
    // No LoadFromCsv() comes before this. Setting the language has to load the table from the root
    // by itself, or "Korean" would be refused as unknown.
    EXPECT_TRUE(Localization::SetLanguage("Korean"));
    EXPECT_EQ(Localization::GetTerm("Hello"), "안녕하세요");
    // The languages keep the header's order, and the key column is not one of them.
    EXPECT_EQ(Localization::languages(), (std::vector<std::string>{"English", "Korean"}));
}

TEST_F(LocalizationTest, FindsTheShippedTableInTheAssetFolder) {
    Resources::SetRoots({std::filesystem::path(FERROWIN_SOURCE_DIR) / "assets"});
    LogCapture log;
    // True here means the table was found and has a Korean column; the term check then shows that
    // its rows arrived too.
    EXPECT_TRUE(Localization::SetLanguage("Korean"));
    EXPECT_TRUE(Localization::HasTerm("DemoTitle"));
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(LocalizationTest, MissingTableLogsOnceAndShowsKeys) {
    // Capturing starts before the first lookup, since the load error is logged during it. The
    // second lookup must repeat neither that error nor the warning about the key.
    LogCapture log;
    EXPECT_EQ(Localization::GetTerm("Hello"), "Hello");
    EXPECT_EQ(Localization::GetTerm("Hello"), "Hello");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Hello\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "localization/terms"), 1);
}

TEST_F(LocalizationTest, MissingTermShowsItsKeyAndIsLoggedOncePerKey) {
    ASSERT_TRUE(Localization::LoadFromCsv(kTable));
    LogCapture log;
    // Stands for code that asks for its terms in each frame, where a warning per call would flood
    // the log.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(Localization::GetTerm("NoSuchTerm"), "NoSuchTerm");
        EXPECT_EQ(Localization::GetTermWithParams("OtherMissing", {{"value", "1"}}), "OtherMissing");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"NoSuchTerm\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"OtherMissing\""), 1);
    // Looking up a missing key must not add it to the table.
    EXPECT_FALSE(Localization::HasTerm("NoSuchTerm"));
    EXPECT_TRUE(Localization::HasTerm("Hello"));
}

TEST_F(LocalizationTest, MissingTranslationFallsBackToEnglishAndIsLoggedOnce) {
    ASSERT_TRUE(Localization::LoadFromCsv(kTable));
    ASSERT_TRUE(Localization::SetLanguage("Korean"));
    LogCapture log;
    EXPECT_EQ(Localization::GetTerm("Hello"), "안녕하세요");
    EXPECT_EQ(Localization::GetTerm("OnlyEnglish"), "Only English");
    EXPECT_EQ(Localization::GetTerm("OnlyEnglish"), "Only English");
    EXPECT_EQ(log.Count(LogLevel::Warning, "OnlyEnglish"), 1);
    // GetTranslation() returns the field as it stands, without the English fallback, so an empty
    // result tells a caller that the translation is missing.
    EXPECT_EQ(Localization::GetTranslation("OnlyEnglish", "Korean"), "");

    ASSERT_TRUE(Localization::SetLanguage("English"));
    EXPECT_EQ(Localization::GetTerm("OnlyEnglish"), "Only English");
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 1) << "only the one fallback; English needs none";
}

TEST_F(LocalizationTest, UnknownLanguageChangesNothing) {
    ASSERT_TRUE(Localization::LoadFromCsv(kTable));
    ASSERT_TRUE(Localization::SetLanguage("Korean"));
    int notified = 0;
    // Added after the switch to Korean so that this switch is not counted. The listener refers to
    // a local variable, so it has to be removed by its id before the test ends.
    const int id = Localization::AddLanguageChangedListener([&] { ++notified; });
    LogCapture log;
    EXPECT_FALSE(Localization::SetLanguage("French"));
    EXPECT_EQ(Localization::currentLanguage(), "Korean");
    EXPECT_EQ(log.Count(LogLevel::Warning, "French"), 1);
    // The result says whether the table has the language, not whether anything changed: setting
    // Korean again returns true and still notifies nobody.
    EXPECT_TRUE(Localization::SetLanguage("Korean"));
    EXPECT_EQ(notified, 0) << "neither a refused name nor the same language is a change";
    EXPECT_TRUE(Localization::SetLanguage("English"));
    EXPECT_EQ(notified, 1);
    Localization::RemoveLanguageChangedListener(id);
    Localization::SetLanguage("Korean");
    EXPECT_EQ(notified, 1);
}

TEST_F(LocalizationTest, ReloadingKeepsAChosenLanguageTheNewTableHas) {
    ASSERT_TRUE(Localization::LoadFromCsv(kTable));
    ASSERT_TRUE(Localization::SetLanguage("Korean"));
    // The columns are swapped: Korean moves from the second language column to the first. The
    // choice must be kept by name, since keeping the column position would give "Hi".
    ASSERT_TRUE(Localization::LoadFromCsv("Key,Korean,English\nHello,여보세요,Hi\n"));
    EXPECT_EQ(Localization::GetTerm("Hello"), "여보세요");
    // Korean is gone from this table, so the start-up choice applies again and English is the one
    // language left.
    ASSERT_TRUE(Localization::LoadFromCsv("Key,English\nHello,Hi\n"));
    EXPECT_EQ(Localization::currentLanguage(), "English");
}

TEST_F(LocalizationTest, DuplicateKeysKeepTheFirstRow) {
    LogCapture log;
    // The last line has three empty fields under a two-column header. It is dropped without a
    // warning, and terms() lists A once.
    ASSERT_TRUE(Localization::LoadFromCsv("Key,English\nA,first\nA,second\n,,\n"));
    EXPECT_EQ(Localization::GetTerm("A"), "first");
    EXPECT_EQ(Localization::terms(), std::vector<std::string>{"A"});
    EXPECT_EQ(log.Count(LogLevel::Warning, "twice"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no key"), 0) << "a line of commas is an empty row, not a fault";
}

TEST(TermParameters, ReplaceNamedPlaceholders) {
    struct Case {
        const char* text;
        TermParams params;
        const char* expected;
    };
    // The text is read once from left to right, and inserted values are not read again: with a =
    // "{[b]}" and b = "2", "{[a]} {[b]}" becomes "{[b]} 2". An opening "{[" that meets another one
    // before its "]}" stays as plain text, so "open {[value and {[value]}" replaces just the
    // second. An empty name is no placeholder, even with a parameter of that name.
    const Case cases[] = {
        {"Lv. {[level]}", {{"level", "12"}}, "Lv. 12"},
        {"{[prev]} → {[next]}", {{"next", "3"}, {"prev", "2"}}, "2 → 3"},
        {"{[value]} and {[value]} again", {{"value", "x"}}, "x and x again"},
        {"{[value]}{[value]}", {{"value", "ab"}}, "abab"},
        {"missing {[value]} stays", {{"level", "1"}}, "missing {[value]} stays"},
        {"no placeholders", {{"value", "1"}}, "no placeholders"},
        {"{[value]}", {{"value", "{[value]}"}}, "{[value]}"},  // values are not expanded again
        {"{[a]} {[b]}", {{"a", "{[b]}"}, {"b", "2"}}, "{[b]} 2"},
        {"open {[value and {[value]}", {{"value", "1"}}, "open {[value and 1"},
        {"empty {[]} name", {{"", "x"}}, "empty {[]} name"},
        {"{[레벨]}", {{"레벨", "5"}}, "5"},
        {"unclosed {[value", {{"value", "1"}}, "unclosed {[value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::ApplyParams(c.text, c.params), c.expected) << c.text;
    }
    // Names come in order of first appearance without repeats; the empty and the unclosed
    // placeholder are left out.
    EXPECT_EQ(Localization::ParameterNames("{[b]} {[a]} {[b]} {[]} {[x"), (std::vector<std::string>{"b", "a"}));
}

TEST_F(LocalizationTest, TermsWithParametersInEachLanguage) {
    ASSERT_TRUE(Localization::LoadFromCsv(kTable));
    const TermParams params{{"level", "7"}, {"prev", "x1.0"}, {"next", "x1.5"}};
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::GetTermWithParams("Level", params), "Lv. 7, x1.0 to x1.5");
    Localization::SetLanguage("Korean");
    EXPECT_EQ(Localization::GetTermWithParams("Level", params), "레벨 7: x1.0에서 x1.5");
    // Parameters that are not given stay visible as placeholders instead of turning into empty
    // text.
    EXPECT_EQ(Localization::GetTermWithParams("Level", {{"level", "7"}}), "레벨 7: {[prev]}에서 {[next]}");
}

// A LocalizedText beside a Text in a small scene, over the test table in English.
class LocalizedTextTest : public ::testing::Test {
protected:
    // Ties the table's lifetime to a member. Members are built in declaration order and destroyed
    // in reverse, so the scene is gone before the destructor unloads the table.
    struct TableLoaded {
        TableLoaded() {
            Localization::Unload();
            Localization::LoadFromCsv(LocalizationTest::kTable);
            Localization::SetLanguage("English");
        }
        ~TableLoaded() { Localization::Unload(); }
    };
    TableLoaded table;  // before the scene, which looks its term up while it is built
    GameHost host{[] {
        GameObject* label = GameObject::CreateUI("Label");
        label->AddComponent<Text>();
        // The Text is added first, and SetTerm() runs inside the scene builder, so the label
        // already shows "Hello, world" when a test body starts.
        label->AddComponent<LocalizedText>()->SetTerm("Hello");
    }};
    Text* text() { return host.Find("Label")->GetComponent<Text>(); }
    LocalizedText* localized() { return host.Find("Label")->GetComponent<LocalizedText>(); }
};

TEST_F(LocalizedTextTest, FollowsTheLanguage) {
    EXPECT_EQ(text()->text(), "Hello, world");
    // No frame is stepped between the switch and the check: the label has to be updated within the
    // SetLanguage() call.
    Localization::SetLanguage("Korean");
    EXPECT_EQ(text()->text(), "안녕하세요");
    Localization::SetLanguage("English");
    EXPECT_EQ(text()->text(), "Hello, world");
}

TEST_F(LocalizedTextTest, ParametersRefreshTheText) {
    localized()->SetTerm("Level", {{"level", "3"}, {"prev", "a"}, {"next", "b"}});
    EXPECT_EQ(text()->text(), "Lv. 3, a to b");
    // Replaces one value and keeps the other two, a and b.
    localized()->SetParam("level", "4");
    EXPECT_EQ(text()->text(), "Lv. 4, a to b");
    EXPECT_EQ(localized()->GetParam("level"), "4");
    Localization::SetLanguage("Korean");
    EXPECT_EQ(text()->text(), "레벨 4: a에서 b");
    // Drops the values but keeps the term, so its placeholders show up in the current language.
    localized()->ClearParams();
    EXPECT_EQ(text()->text(), "레벨 {[level]}: {[prev]}에서 {[next]}");
}

TEST_F(LocalizedTextTest, ADisabledTextCatchesUpWhenEnabledAgain) {
    host.Find("Label")->SetActive(false);
    // The label misses this change while inactive and keeps its old string. Activating it must
    // look the term up again, as no second notification follows.
    Localization::SetLanguage("Korean");
    EXPECT_EQ(text()->text(), "Hello, world");
    host.Find("Label")->SetActive(true);
    EXPECT_EQ(text()->text(), "안녕하세요");
}

TEST_F(LocalizedTextTest, ADestroyedTextStopsListening) {
    DestroyImmediate(localized());
    Localization::SetLanguage("Korean");  // would touch freed memory if still registered
    // The Text outlives the component and keeps the last string it was given.
    EXPECT_EQ(text()->text(), "Hello, world");
    DestroyImmediate(host.Find("Label"));
    Localization::SetLanguage("English");
}

TEST_F(LocalizedTextTest, ReloadingTheTableRefreshes) {
    // The language stays English, so this refresh cannot come from a language switch; loading a
    // table has to notify the labels too.
    Localization::LoadFromCsv("Key,English\nHello,Good day\n");
    EXPECT_EQ(text()->text(), "Good day");
}

// The shipped table: every term is translated into every language, and no translation
// drops, adds or renames a parameter (a dropped "{[value]}" hides a number from the player).
TEST(TermsTable, EveryRowHasEveryLanguageWithTheSameParameters) {
    const std::filesystem::path file = std::filesystem::path(FERROWIN_SOURCE_DIR) / "assets/localization/terms.csv";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    const Rows rows = Localization::ParseCsv(text.str());
    // A header and at least one term. This and the other ASSERTs stop the test before the code
    // below indexes into rows or columns that are not there.
    ASSERT_GE(rows.size(), 2u);
    const auto& header = rows.front();
    ASSERT_EQ(header.front(), "Key");
    const auto english = std::find(header.begin(), header.end(), "English");
    ASSERT_NE(english, header.end());
    ASSERT_NE(std::find(header.begin(), header.end(), "Korean"), header.end());
    const std::size_t englishColumn = static_cast<std::size_t>(english - header.begin());

    std::set<std::string> keys;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const std::string& key = row.front();
        EXPECT_FALSE(key.empty()) << "row " << r + 1 << " has no key";
        EXPECT_TRUE(keys.insert(key).second) << key << " appears twice";
        EXPECT_EQ(key.find_first_of(" \t\r\n"), std::string::npos) << "key with white space: \"" << key << "\"";
        // Fatal because the lines below index the row by the header's columns. An unquoted comma
        // in a text splits it into one field too many.
        ASSERT_EQ(row.size(), header.size())
            << key << ": " << row.size() << " fields for " << header.size() << " columns (an unquoted comma?)";
        std::vector<std::string> expected = Localization::ParameterNames(row[englishColumn]);
        // Sorted because a translation may name its parameters in another order, while
        // ParameterNames() reports them as they appear.
        std::sort(expected.begin(), expected.end());
        // Starts at 1 to skip the key column. A field of white space alone counts as missing.
        for (std::size_t c = 1; c < header.size(); ++c) {
            EXPECT_NE(row[c].find_first_not_of(" \t\r\n"), std::string::npos)
                << key << " has no " << header[c] << " text";
            std::vector<std::string> names = Localization::ParameterNames(row[c]);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, expected) << key << " in " << header[c] << ": " << row[c];
        }
    }

    // And the engine reads it as the same table.
    Localization::Unload();
    ASSERT_TRUE(Localization::LoadFromCsv(text.str()));
    // The header is the one row that is no term. A duplicate or dropped key would make the
    // engine's count smaller.
    EXPECT_EQ(Localization::terms().size(), rows.size() - 1);
    Localization::Unload();
}
