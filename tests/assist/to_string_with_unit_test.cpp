/*
 * Compares two number-to-text functions with tables of exact expected strings. GetValueWithUnit
 * divides by 1000 until the value is below 1000 or 100 passes are done, then adds one cut decimal
 * digit and a letter unit. PlainText gives up to 15 significant digits. The rows also pin the
 * results that come from cutting digits and from inexact division. A separate fixture repeats a
 * few values under a locale with a decimal comma: the suite builds that locale once, and each test
 * switches to it and back.
 */
#include "assist/to_string_with_unit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace {

using Brannoc::Assist::ToStringWithUnit;

constexpr double kInf = std::numeric_limits<double>::infinity();
// About 1.797e308. A hundred divisions by 1000 leave about 1.797e8, still above 1000, so this
// value runs into the pass limit.
constexpr double kMax = std::numeric_limits<double>::max();

// The decimal digit comes from the text of the last quotient that had a '.'. For 123456789 the
// quotients are 123456.789 (digit 7) and then 123.456789 (digit 4), which gives 123.4B.
struct UnitCase {
    double value;
    const char* expected;
    // Printed when the row fails.
    const char* why;
};

// clang-format off
const UnitCase kUnitCases[] = {
    {0, "0", "zero"},
    {999.9, "999", "below 1000: floor, no unit"},
    {-999.5, "-1000", "negatives are never divided; floor, not truncation"},
    {1000, "1.0A", "1000 exactly: quotient 1 has no '.', digit defaults to 0"},
    {1.5e3, "1.5A", "one decimal digit"},
    {2.05e3, "2.0A", "the digit is cut: 2.05 -> 0"},
    {1e6 - 1, "999.9A", "cut, never rounded up to 1.0B"},
    {1e6, "1.0B", "second pass"},
    {1.25e6, "1.2B", "cut: 1.25 -> 2"},
    {123456789, "123.4B", "digit of the last quotient 123.456789"},
    {1e15, "1.0E", "five exact passes"},
    {2.5e78, "2.5Z", "unit 26"},
    {1e81, "999.0Z", "26 divisions leave just under 1000; no quotient had a '.'"},
    {1e33, "999.0J", "same cause as 1e81"},
    {1.5e23, "150.5G", "digit 5 kept from the exponent form 1.5E+20 of the first pass"},
    {kMax, "179769313.4CV", "the loop stops after 100 passes above 1000"},

    // Boundaries around 1000 and 10^6.
    {std::nextafter(1000.0, 0.0), "999", "largest value below 1000"},
    {999999.9999, "999.9A", "quotient 999.9999999"},
    {std::nextafter(1e6, 0.0), "999.0A",
     "quotient 999.9999999999999 reads '1000' at 15 digits: no '.', digit 0, floor 999"},
    {1000.5, "1.0A", "quotient 1.0005: first digit after '.' is 0"},

    // Unit letters, bijective base 26, through 1.5 x 1000^count.
    {1.5e78, "1.5Z", "26"},
    {1.5e81, "1.5AA", "27"},
    {1.5e156, "1.5AZ", "52"},
    {1.5e159, "1.5BA", "53"},
    {1.5e300, "1.5CV", "100"},
    {1.5e303, "1500.5CV", "101 passes needed, 100 done; digit kept from 1.5E+302"},
    {1e78, "999.0Y", "an exact power of 1000 lands just under 1000, one unit lower"},

    // Negatives and small values: never divided, floored.
    {-1, "-1", "negative whole"},
    {-0.5, "-1", "floor of a negative fraction"},
    {-1e6, "-1000000", "a million negative stays whole"},
    {-1e20, "-1E+20", "the whole part in exponent form"},
    {-kMax, "-1.79769313486232E+308", "the most negative double"},
    {0.5, "0", "floor"},
    {1e-300, "0", "tiny"},
    {-0.0, "0", "negative zero has no sign"},

    {std::nan(""), "NaN", "never divided"},
    {kInf, "Infinity.0CV", "100 passes; 'Infinity' has no '.'"},
    {-kInf, "-Infinity", "never divided"},
};

struct PlainCase {
    double value;
    const char* expected;
};

// Fixed notation ends on both sides: 999999999999999 and 0.0001 are still written out, 1e15 and
// 0.00001 are not.
const PlainCase kPlainCases[] = {
    {0, "0"},
    {-0.0, "0"},
    {0.1, "0.1"},
    {0.30000000000000004, "0.3"},              // 15 significant digits
    {2.05, "2.05"},
    {-999.5, "-999.5"},
    {100, "100"},                              // no trailing "." or zeros
    {999999999999999, "999999999999999"},      // 15 digits still fixed
    {1e15, "1E+15"},                           // exponent form from 10^15
    {1.5e20, "1.5E+20"},
    {123456789012345678.0, "1.23456789012346E+17"},
    {1e100, "1E+100"},
    {kMax, "1.79769313486232E+308"},
    {0.0001, "0.0001"},
    {0.00001, "1E-05"},                        // two exponent digits
    {-1.5e-7, "-1.5E-07"},
    {std::nan(""), "NaN"},
    {kInf, "Infinity"},
    {-kInf, "-Infinity"},
};
// clang-format on

TEST(ToStringWithUnitTest, ValueWithUnitTable) {
    for (const UnitCase& c : kUnitCases) {
        // A non-fatal check, so one failing row does not hide the rows after it.
        EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(c.value), c.expected) << c.value << ": " << c.why;
    }
}

TEST(ToStringWithUnitTest, PlainTextTable) {
    for (const PlainCase& c : kPlainCases) {
        EXPECT_EQ(ToStringWithUnit::PlainText(c.value), c.expected) << c.value;
    }
}

// A C library locale with "," as the decimal point, built from the system's locale
// sources into a temporary folder (the machine has only C and POSIX installed).
class CommaLocaleTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so what it builds is held in static members.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>("ferrowin-locale");
        // The / binds tighter than +, so the path is joined first and then placed in the command.
        const std::string command = "localedef -i de_DE -f UTF-8 " + *folder_ / "de_DE.UTF-8" + " >/dev/null 2>&1";
        // A missing localedef also ends in a non-zero status and so counts as not built.
        built_ = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        // Skipping here leaves SetUp and the test body does not run, but TearDown still does.
        if (!built_) GTEST_SKIP() << "localedef could not build de_DE.UTF-8";
        // glibc reads LOCPATH at each setlocale call.
        ::setenv("LOCPATH", folder_->str().c_str(), 1);
        // A null result means the locale did not load; the fatal check then keeps the test body
        // from running.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    }
    void TearDown() override {
        // The locale belongs to the whole process, so later tests would print decimal commas if it
        // stayed set.
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }

    static inline std::unique_ptr<TempFolder> folder_;
    static inline bool built_ = false;
};

TEST_F(CommaLocaleTest, TextsDoNotFollowTheProcessLocale) {
    // The locale is really in effect for the C library...
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    // Fatal, because with "1.5" here the checks below would pass without proving anything.
    ASSERT_STREQ(printed, "1,5");
    // ...and the amount texts still use ".".
    EXPECT_EQ(ToStringWithUnit::PlainText(1.5), "1.5");
    EXPECT_EQ(ToStringWithUnit::PlainText(1.5e20), "1.5E+20");
    // The digit is looked up after a '.', and a text without one gives 0, so a comma in the text
    // would turn this into 123.0B.
    EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(123456789), "123.4B");
    EXPECT_EQ(ToStringWithUnit::GetValueWithUnit(1.5e23), "150.5G");
}

}  // namespace
