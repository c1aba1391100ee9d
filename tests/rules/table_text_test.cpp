// The text form the data tables share: lines with their numbers, fields, quoting in
// messages, ids, the number readers and the header and field-count checks.
#include "rules/table_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Rules::TableLine;
using Rules::TableLines;

// Each line that holds something as its number and text.
using LineList = std::vector<std::pair<int, std::string_view>>;

// The pairs hold views, not copies, so the text behind them must outlive the list. The tests meet
// this by comparing the list while the split result still exists.
LineList Lines(const TableLines& lines) {
    LineList out;
    for (const TableLine& line : lines.lines) out.emplace_back(line.number, line.text);
    return out;
}

TEST(TableTextTest, LinesKeepTheirNumbersPastCommentsBlanksBomAndCrlf) {
    const TableLines lines = Rules::SplitTableLines(
        "\xEF\xBB\xBF# a comment\r\n"
        "\r\n"
        " \t \n"
        "  first , line \t\r\n"
        "   # an indented comment\n"
        "second # not a comment\r\n"
        "last");
    EXPECT_EQ(Lines(lines), (LineList{{4, "first , line"}, {6, "second # not a comment"}, {7, "last"}}));
    EXPECT_EQ(lines.lastLine, 7);
}

TEST(TableTextTest, TheLastLineCountsTheEmptyLineAfterAFinalLineEnd) {
    EXPECT_EQ(Rules::SplitTableLines("").lastLine, 1);
    EXPECT_TRUE(Rules::SplitTableLines("").lines.empty());
    EXPECT_EQ(Rules::SplitTableLines("a").lastLine, 1);
    EXPECT_EQ(Rules::SplitTableLines("a\n").lastLine, 2);
    EXPECT_EQ(Rules::SplitTableLines("a\r\n").lastLine, 2);
    // Three line feeds give 4, although no line holds content: comments and empty lines count here
    // even though they never reach the list.
    EXPECT_EQ(Rules::SplitTableLines("# a\n\n# b\n").lastLine, 4);
    // A byte-order mark is no line of its own.
    EXPECT_EQ(Lines(Rules::SplitTableLines("\xEF\xBB\xBF"
                                           "a")),
              (LineList{{1, "a"}}));
}

// The literals break after the mark because a hex escape takes every hex digit that follows, and
// the letters a and b are hex digits: joined, they would become part of the escape.
TEST(TableTextTest, OnlyALeadingMarkAndOneCrBeforeTheLineEndAreDropped) {
    // A mark further on, a CR inside a line and a second CR are the line's own bytes.
    EXPECT_EQ(Lines(Rules::SplitTableLines("a\n\xEF\xBB\xBF"
                                           "b")),
              (LineList{{1, "a"},
                        {2,
                         "\xEF\xBB\xBF"
                         "b"}}));
    // In the second line the line feed and one CR go as the line end. The CR left over survives
    // the trimming too, since a CR is not a table blank.
    EXPECT_EQ(Lines(Rules::SplitTableLines("a\rb\r\nc\r\r\n")), (LineList{{1, "a\rb"}, {2, "c\r"}}));
    // A lone CR does not end a line.
    EXPECT_EQ(Lines(Rules::SplitTableLines("a\rb")), (LineList{{1, "a\rb"}}));
}

TEST(TableTextTest, FieldsSplitAtEveryCommaWithTheirBlanksTrimmed) {
    using Fields = std::vector<std::string_view>;
    EXPECT_EQ(Rules::SplitTableFields(" a , b ,\tc\t"), (Fields{"a", "b", "c"}));
    // A text with n commas gives n + 1 fields, here 4 for 3 commas. Empty fields keep their place,
    // so a missing value cannot shift the later ones into the wrong column.
    EXPECT_EQ(Rules::SplitTableFields("a,,b,"), (Fields{"a", "", "b", ""}));
    // Even an empty text gives one field, so the result is never an empty list.
    EXPECT_EQ(Rules::SplitTableFields(""), (Fields{""}));
    EXPECT_EQ(Rules::SplitTableFields(" , "), (Fields{"", ""}));
    // Blanks inside a field stay; quotes do not protect a comma.
    EXPECT_EQ(Rules::SplitTableFields("Icons/Other Item"), (Fields{"Icons/Other Item"}));
    EXPECT_EQ(Rules::SplitTableFields("\"a,b\""), (Fields{"\"a", "b\""}));
    EXPECT_TRUE(Rules::IsTableBlank(' '));
    EXPECT_TRUE(Rules::IsTableBlank('\t'));
    EXPECT_FALSE(Rules::IsTableBlank('\r'));
    EXPECT_FALSE(Rules::IsTableBlank('\v'));
}

TEST(TableTextTest, QuotedTextStaysOnOneLineAndIsCut) {
    EXPECT_EQ(Rules::QuoteTableText(""), "\"\"");
    EXPECT_EQ(Rules::QuoteTableText("Iron Ore"), "\"Iron Ore\"");
    EXPECT_EQ(Rules::QuoteTableText("a\"b\\c"), R"("a\"b\\c")");
    // Control bytes and 0x7f turn into a backslash, an x and two hex digits, which keeps a message
    // on one line. Bytes from 0x80 up pass unchanged, so UTF-8 letters stay readable.
    EXPECT_EQ(Rules::QuoteTableText("a\x01\n\x7f\xc3\xa9"), "\"a\\x01\\x0a\\x7f\xc3\xa9\"");
    const std::string forty(40, 'x');
    EXPECT_EQ(Rules::QuoteTableText(forty), "\"" + forty + "\"");
    // The 42 characters are cut to the first 40, and the three dots stand inside the closing
    // quote. Exactly 40 characters stay whole.
    EXPECT_EQ(Rules::QuoteTableText(forty + "yz"), "\"" + forty + "...\"");
}

TEST(TableTextTest, IdsAreLettersDigitsAndUnderscores) {
    // A digit may come first or stand alone. Letters outside ASCII are refused, as the accented
    // word below shows.
    for (const char* id : {"IronOre", "Iron_Ore2", "_", "7"}) EXPECT_TRUE(Rules::IsTableId(id)) << id;
    for (const char* id : {"", "Iron Ore", "B-2", "a;b", "\xc3\xa9t\xc3\xa9"}) {
        EXPECT_FALSE(Rules::IsTableId(id)) << id;
    }
}

constexpr std::string_view kNotWhole = "is not a whole number";
constexpr std::string_view kOutOfRange = "is out of range";

// For a refused field the value is a filler 0 that the loops never compare.
struct WholeCase {
    const char* field;
    std::int32_t value;      // when it reads
    std::string_view fault;  // empty when it reads
};

// The smallest value is written as a subtraction because the literal 2147483648 does not fit a
// 32-bit int.
TEST(TableTextTest, WholeNumbersAreAnOptionalMinusAndDigitsOf32Bits) {
    const WholeCase cases[] = {
        {"0", 0, {}},
        {"-0", 0, {}},
        {"007", 7, {}},
        {"2147483647", 2147483647, {}},
        {"-2147483648", -2147483647 - 1, {}},
        {"2147483648", 0, kOutOfRange},
        {"-2147483649", 0, kOutOfRange},
        {"99999999999999999999", 0, kOutOfRange},
        {"", 0, kNotWhole},
        {"-", 0, kNotWhole},
        {"+1", 0, kNotWhole},
        {" 12", 0, kNotWhole},
        {"12 ", 0, kNotWhole},
        {"12abc", 0, kNotWhole},
        {"1.5", 0, kNotWhole},
        {"1e3", 0, kNotWhole},
        {"0x10", 0, kNotWhole},
        {"nan", 0, kNotWhole},
        // Past the range and then not a number: the text's shape is the fault.
        {"99999999999x", 0, kNotWhole},
    };
    for (const WholeCase& c : cases) {
        const Rules::TableWholeNumber read = Rules::ReadTableWholeNumber(c.field);
        EXPECT_EQ(read.fault, c.fault) << '"' << c.field << '"';
        EXPECT_EQ(read.ok(), c.fault.empty()) << '"' << c.field << '"';
        if (read.ok()) {
            EXPECT_EQ(read.value, c.value) << '"' << c.field << '"';
        }
    }
}

// A minus is a fault of shape here, so -2147483649 is reported as not a whole number, while the
// signed reader calls it out of range. Even -0 is refused.
TEST(TableTextTest, CountsAreDigitsOnly) {
    const WholeCase cases[] = {
        {"0", 0, {}},
        {"007", 7, {}},
        {"2147483647", 2147483647, {}},
        {"2147483648", 0, kOutOfRange},
        {"99999999999999999999", 0, kOutOfRange},
        {"-0", 0, kNotWhole},
        {"-1", 0, kNotWhole},
        {"+1", 0, kNotWhole},
        {"", 0, kNotWhole},
        {" 12", 0, kNotWhole},
        {"12abc", 0, kNotWhole},
        {"1e3", 0, kNotWhole},
        {"-2147483649", 0, kNotWhole},
    };
    for (const WholeCase& c : cases) {
        const Rules::TableWholeNumber read = Rules::ReadTableCount(c.field);
        EXPECT_EQ(read.fault, c.fault) << '"' << c.field << '"';
        if (read.ok()) {
            EXPECT_EQ(read.value, c.value) << '"' << c.field << '"';
        }
    }
}

TEST(TableTextTest, NumbersAreFiniteAndTakeTheWholeField) {
    const std::pair<const char*, float> good[] = {
        {"12", 12.0f},
        {"-12.5", -12.5f},
        {"1e3", 1000.0f},
        {"1E3", 1000.0f},
        {"1e+3", 1000.0f},
        {".5", 0.5f},
        {"1.", 1.0f},
        {"1.5e-3", 0.0015f},
        {"007", 7.0f},
        {"-100000", -100000.0f},
        {"3.4028235e38", 3.4028235e38f},
    };
    for (const auto& [field, value] : good) {
        const std::optional<float> read = Rules::ReadTableNumber(field);
        // The assertion ends the test on an empty result, so the dereference below never touches
        // an optional without a value.
        ASSERT_TRUE(read.has_value()) << '"' << field << '"';
        EXPECT_FLOAT_EQ(*read, value) << '"' << field << '"';
    }
    const std::optional<float> minusZero = Rules::ReadTableNumber("-0");
    ASSERT_TRUE(minusZero.has_value());
    EXPECT_EQ(*minusZero, 0.0f);
    // Negative zero compares equal to 0.0f, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(*minusZero));

    // Too large and too small for a float are refused alike, rather than read as infinity or 0.
    for (const char* field : {"", "-", "nan", "-nan", "inf", "-inf", "infinity", "1e39", "-1e39", "1e-50", " 12", "12 ",
                              "12abc", "12px", "+1", "0x10", "1e", "1,5", "left"}) {
        EXPECT_EQ(Rules::ReadTableNumber(field), std::nullopt) << '"' << field << '"';
    }
}

// What ReadTableText reports, rows and faults in the order they came.
struct Reading {
    // Both callbacks append to this one list, so a test can check how faults and rows interleave,
    // which two lists would lose.
    std::vector<std::string> events;
    Rules::TableTextEnd end;
};

Reading Read(std::string_view text) {
    static constexpr std::string_view kHeader[] = {"name", "count"};
    Reading out;
    out.end = Rules::ReadTableText(
        text, kHeader,
        [&](int line, const std::string& message) { out.events.push_back(std::to_string(line) + ": " + message); },
        [&](const Rules::TableRow& row) {
            // Brackets around each field make an empty one visible as [] in the event.
            std::string event = std::to_string(row.line) + " row";
            for (const std::string_view field : row.fields) event += " [" + std::string(field) + "]";
            out.events.push_back(event);
        });
    return out;
}

using Events = std::vector<std::string>;

TEST(TableTextTest, RowsFollowTheHeaderWithTheirLinesAndFields) {
    const Reading r = Read(
        "\xEF\xBB\xBF# the table\r\n"
        " name , count \r\n"
        "\r\n"
        "a , 1\r\n"
        "# c\n"
        "b c,\r\n");
    EXPECT_EQ(r.events, (Events{"4 row [a] [1]", "6 row [b c] []"}));
    EXPECT_TRUE(r.end.headerSeen);
    // The header, comments and empty lines are left out of this count.
    EXPECT_EQ(r.end.bodyLines, 2);
    EXPECT_EQ(r.end.lastLine, 7);
}

// A wrong field count drops only its own line. Reading goes on, so one pass reports every such
// line.
TEST(TableTextTest, FaultsComeWithTheirLinesInOrderAmongTheRows) {
    const Reading r = Read(
        "name,count\n"
        "a\n"
        "b,2\n"
        "c,3,4\n"
        "d,4");
    EXPECT_EQ(r.events, (Events{
                            "2: expected 2 fields separated by commas, found 1",
                            "3 row [b] [2]",
                            "4: expected 2 fields separated by commas, found 3",
                            "5 row [d] [4]",
                        }));
    // Refused lines are body lines too.
    EXPECT_EQ(r.end.bodyLines, 4);
}

TEST(TableTextTest, AMissingHeaderIsReportedAtTheLastLine) {
    const Reading empty = Read("");
    EXPECT_EQ(empty.events, (Events{"1: no header line: expected \"name,count\""}));
    EXPECT_FALSE(empty.end.headerSeen);
    EXPECT_EQ(empty.end.bodyLines, 0);

    EXPECT_EQ(Read("# a\n\n# b\n").events, (Events{"4: no header line: expected \"name,count\""}));
}

TEST(TableTextTest, AWrongHeaderIsReportedAndTheLinesBelowStillRead) {
    EXPECT_EQ(Read("# c\ncount,name\na,1\n").events,
              (Events{"2: header must be \"name,count\", not \"count,name\"", "3 row [a] [1]"}));
    // A header with too few or too many names gets the header message, not the field-count one.
    EXPECT_EQ(Read("name\n").events, (Events{"1: header must be \"name,count\", not \"name\""}));
    EXPECT_EQ(Read("name,count,extra\n").events,
              (Events{"1: header must be \"name,count\", not \"name,count,extra\""}));
    EXPECT_EQ(Read("Name,count\n").events, (Events{"1: header must be \"name,count\", not \"Name,count\""}));

    // The header is compared field by field after trimming, so blanks around the comma do no harm.
    // A table without rows is no error here; a body line count of 0 with the header seen lets a
    // caller tell this case apart.
    const Reading headerOnly = Read("name , count\n# no rows\n");
    EXPECT_TRUE(headerOnly.events.empty());
    EXPECT_TRUE(headerOnly.end.headerSeen);
    EXPECT_EQ(headerOnly.end.bodyLines, 0);
    EXPECT_EQ(headerOnly.end.lastLine, 3);
}

}  // namespace
