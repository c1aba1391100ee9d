// The three notations of the amount texts: known texts for a table of values in each,
// the process-wide choice that the one-argument form follows, and its listeners.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "assist/to_string_with_unit.h"

namespace {

using Brannoc::Assist::ToStringWithUnit;
using Notation = ToStringWithUnit::Notation;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

struct NotationCase {
    double value;
    const char* letters;
    const char* scientific;
    const char* engineering;
};

// clang-format off
const NotationCase kCases[] = {
    // Below 1000 every notation is the whole number, cut.
    {0.0,        "0",      "0",        "0"},
    {0.5,        "0",      "0",        "0"},
    {999.0,      "999",    "999",      "999"},
    {999.9,      "999",    "999",      "999"},
    // From 1000 the digits are cut, never rounded up.
    {1000.0,     "1.0A",   "1.00e3",   "1.00E3"},
    {12345.0,    "12.3A",  "1.23e4",   "12.34E3"},
    {123456.0,   "123.4A", "1.23e5",   "123.45E3"},
    {999999.0,   "999.9A", "9.99e5",   "999.99E3"},
    {1e6,        "1.0B",   "1.00e6",   "1.00E6"},
    {12345678.0, "12.3B",  "1.23e7",   "12.34E6"},
    {1.23e15,    "1.2E",   "1.23e15",  "1.23E15"},
    {9.99e99,    "9.9AG",  "9.99e99",  "9.99E99"},
    {1e100,      "10.0AG", "1.00e100", "10.00E99"},
    // Past the last letter unit (CV, 1e300) the letters pile up digits; the exponent forms
    // go on.
    {1e303,      "999.9CV",  "1.00e303", "1.00E303"},
    {1e305,      "99999.9CV", "1.00e305", "100.00E303"},
    {kMax,       "179769313.4CV", "1.79e308", "179.76E306"},
    {kInf,       "Infinity.0CV", "Infinity", "Infinity"},
    // Negatives (a debt never shown in play, but a formula may give one) are never divided.
    {-999.5,     "-1000",  "-1000",    "-1000"},
    {-12345.0,   "-12345", "-12345",   "-12345"},
};
// clang-format on

TEST(Notation, KnownTextsOfEachNotation) {
    for (const NotationCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(c.value, Notation::Letters), c.letters);
        EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(c.value, Notation::Scientific), c.scientific);
        EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(c.value, Notation::Engineering), c.engineering);
    }
}

TEST(Notation, TheProcessChoiceIsFollowedAndAnnounced) {
    ASSERT_EQ(ToStringWithUnit::GetNotation(), Notation::Letters) << "the letters are the default";
    std::vector<Notation> seen;
    const int id =
        ToStringWithUnit::AddNotationChangedListener([&] { seen.push_back(ToStringWithUnit::GetNotation()); });

    ToStringWithUnit::SetNotation(Notation::Scientific);
    EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(12345.0), "1.23e4");
    ToStringWithUnit::SetNotation(Notation::Scientific);  // no change: no announcement
    ToStringWithUnit::SetNotation(Notation::Engineering);
    EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(12345.0), "12.34E3");
    ToStringWithUnit::RemoveNotationChangedListener(id);
    ToStringWithUnit::SetNotation(Notation::Letters);
    EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(12345.0), "12.3A");

    EXPECT_EQ(seen, (std::vector<Notation>{Notation::Scientific, Notation::Engineering}));
}

TEST(Notation, NamesReadBackAndUnknownNamesAreTheLetters) {
    for (Notation n : {Notation::Letters, Notation::Scientific, Notation::Engineering}) {
        EXPECT_EQ(ToStringWithUnit::NotationFromName(ToStringWithUnit::NotationName(n)), n);
    }
    EXPECT_STREQ(ToStringWithUnit::NotationName(Notation::Engineering), "engineering");
    EXPECT_EQ(ToStringWithUnit::NotationFromName(""), Notation::Letters);
    EXPECT_EQ(ToStringWithUnit::NotationFromName("Scientific"), Notation::Letters);
}

}  // namespace
