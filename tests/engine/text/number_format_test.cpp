/*
 * Checks how numbers are turned into grouped decimal text for a culture, and how that culture is
 * chosen from POSIX locale variables. The culture is state shared through static functions, and
 * the variables belong to the whole process, so the fixture saves the variables, restores them and
 * then has the culture read again. Formatting is driven by a table that sets the culture before
 * each value. The remaining tests cover floats, locale names, the precedence of the variables and
 * switching cultures after formatters have been used.
 */
#include "engine/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

using Engine::NumberFormat;

// Keeps the locale variables and the chosen culture of one test away from the others.
class NumberFormatTest : public ::testing::Test {
protected:
    // The order has to match the parameters of SetEnvironment() and the slots of saved_, which use
    // the same index.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            // The value is copied into a string because a later setenv() may invalidate the
            // pointer that getenv() returned. A variable that is not set leaves its slot empty.
            if (const char* value = std::getenv(kVariables[i])) saved_[i] = value;
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i]) {
                ::setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
        // Comes after the variables are restored, or the culture would be taken from the values of
        // the test that just ended.
        NumberFormat::UseEnvironmentLocale();
    }

    // A null pointer removes the variable, while "" sets it to an empty value. The precedence test
    // needs both.
    static void SetEnvironment(const char* lcAll, const char* lcNumeric, const char* lang) {
        const char* values[] = {lcAll, lcNumeric, lang};
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (values[i]) {
                ::setenv(kVariables[i], values[i], 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }

    // An optional keeps "not set" apart from "set to an empty string", so that both can be
    // restored as they were.
    std::optional<std::string> saved_[std::size(kVariables)];
};

// One row of the formatting table. A value is first taken to 15 significant digits and then
// rounded to its decimals: 1.005 is stored slightly low but reads 1.00500000000000, so two
// decimals give 1.01. For the same reason 123456789012345678 becomes 123456789012346 followed by
// three zeros. Decimals are clamped to 0 to 15, so -1 acts as 0 and 20 prints 15 places.
struct FormatCase {
    const char* locale;
    double value;
    int decimals;
    const char* expected;
};

// clang-format off
const FormatCase kFormatCases[] = {
    // The four formats and the locale's separators.
    {"en_US", 1234567.891, 0, "1,234,568"},
    {"en_US", 1234567.891, 1, "1,234,567.9"},
    {"en_US", 1234567.891, 2, "1,234,567.89"},
    {"en_US", 1234567.891, 3, "1,234,567.891"},
    {"de_DE", 1234567.891, 0, "1.234.568"},
    {"de_DE", 1234567.891, 1, "1.234.567,9"},
    {"de_DE", 1234567.891, 2, "1.234.567,89"},
    {"de_DE", 1234567.891, 3, "1.234.567,891"},
    {"ko_KR", 1234567.891, 0, "1,234,568"},
    {"ko_KR", 1234567.891, 1, "1,234,567.9"},
    {"ko_KR", 1234567.891, 2, "1,234,567.89"},
    {"ko_KR", 1234567.891, 3, "1,234,567.891"},
    {"fr_FR", 1234567.891, 1, "1\u202f234\u202f567,9"},  // narrow no-break space
    {"es_ES", 1234, 0, "1.234"},             // grouped although Spanish leaves 4 digits alone
    {"en_US", 1234, 0, "1,234"},
    {"en_US", 999, 0, "999"},
    {"en_US", 0, 3, "0.000"},
    {"en_US", 85.4, 1, "85.4"},
    {"en_US", -1234.5, 1, "-1,234.5"},
    {"de_DE", -1234.5, 2, "-1.234,50"},

    // Halves go away from zero, in both signs and every culture.
    {"en_US", 0.5, 0, "1"},
    {"en_US", 1.5, 0, "2"},
    {"en_US", 2.5, 0, "3"},                  // half-even would give 2
    {"en_US", -2.5, 0, "-3"},
    {"en_US", -0.5, 0, "-1"},
    {"de_DE", 2.5, 0, "3"},
    {"ko_KR", -2.5, 0, "-3"},
    {"en_US", 0.25, 1, "0.3"},
    {"en_US", -0.25, 1, "-0.3"},
    {"en_US", 0.125, 2, "0.13"},
    {"de_DE", -0.125, 2, "-0,13"},
    {"en_US", 0.0625, 3, "0.063"},
    // Binary values just below a half are halves at 15 significant digits.
    {"en_US", 1.005, 2, "1.01"},             // 1.00499999999999989...
    {"en_US", 2.675, 2, "2.68"},             // 2.67499999999999982...
    {"en_US", 0.0005, 3, "0.001"},
    {"en_US", 0.4999999999999999, 0, "1"},   // 0.500000000000000 at 15 digits
    {"en_US", 0.49999999999999, 0, "0"},     // a real non-half stays below

    // A negative value that rounds to zero shows no minus sign.
    {"en_US", -0.4, 0, "0"},
    {"en_US", -0.004, 2, "0.00"},
    {"en_US", -0.0, 1, "0.0"},

    // Large values: 15 significant digits, then zeros.
    {"en_US", 1e20, 0, "100,000,000,000,000,000,000"},
    {"en_US", 123456789012345678.0, 0, "123,456,789,012,346,000"},
    {"de_DE", 2147483647, 0, "2.147.483.647"},

    {"en_US", std::nan(""), 1, "NaN"},
    {"de_DE", std::numeric_limits<double>::infinity(), 0, "Infinity"},
    {"en_US", -std::numeric_limits<double>::infinity(), 2, "-Infinity"},

    // Decimals outside the supported range are clamped.
    {"en_US", 2.5, -1, "3"},
    {"en_US", 0.5, 20, "0.500000000000000"},
};
// clang-format on

TEST_F(NumberFormatTest, FormatsTable) {
    for (const FormatCase& c : kFormatCases) {
        // Set for each row because the cultures are mixed; a row must not depend on the one before
        // it.
        NumberFormat::SetLocale(c.locale);
        EXPECT_EQ(NumberFormat::Format(c.value, c.decimals), c.expected)
            << c.locale << " N" << c.decimals << " of " << c.value;
    }
}

// The argument's type picks the precision. Integers must not take the float way: 2147483648 cut to
// seven digits would print as 2,147,484,000.
TEST_F(NumberFormatTest, FloatsStartFromSevenDigits) {
    NumberFormat::SetLocale("en_US");
    // 2.55f is 2.54999995231628...: a half at 7 digits, below one at 15.
    EXPECT_EQ(NumberFormat::Format(2.55f, 1), "2.6");
    // The cast keeps the float's stored value but asks for double precision: at 15 digits it is
    // 2.54999995231628, which is below the half and gives 2.5.
    EXPECT_EQ(NumberFormat::Format(static_cast<double>(2.55f), 1), "2.5");
    EXPECT_EQ(NumberFormat::Format(85.4f, 1), "85.4");
    EXPECT_EQ(NumberFormat::Format(0.125f, 2), "0.13");
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<float>::infinity(), 1), "Infinity");
    // int32 amounts (gems, fragments) are exact.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<std::int32_t>::min(), 0), "-2,147,483,648");
}

TEST_F(NumberFormatTest, CultureFromPosixNames) {
    struct Case {
        const char* name;
        const char* culture;
    };
    // The encoding after "." and the modifier after "@" are dropped. An empty name, C and POSIX
    // stand for en_US, with or without an encoding, and a language without a country is kept as it
    // is.
    const Case cases[] = {
        {"", "en_US"},
        {"C", "en_US"},
        {"POSIX", "en_US"},
        {"C.UTF-8", "en_US"},
        {"C.utf8", "en_US"},
        {"de_DE", "de_DE"},
        {"de_DE.UTF-8", "de_DE"},
        {"de_DE@euro", "de_DE"},
        {"ko_KR.eucKR", "ko_KR"},
        {"fr", "fr"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::CultureFromPosixName(c.name), c.culture) << c.name;
}

TEST_F(NumberFormatTest, CultureFromEnvironmentByPrecedence) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* culture;
    };
    // The first variable that is not empty decides, in the order LC_ALL, LC_NUMERIC, LANG. It
    // decides even when it names no country: LC_ALL=C gives en_US and the German LC_NUMERIC behind
    // it is not asked.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en_US"},
        {nullptr, nullptr, "ko_KR.UTF-8", "ko_KR"},
        {nullptr, "de_DE.UTF-8", "ko_KR.UTF-8", "de_DE"},
        {"fr_FR.UTF-8", "de_DE.UTF-8", "ko_KR.UTF-8", "fr_FR"},
        {"", "", "de_DE.UTF-8", "de_DE"},  // empty counts as unset
        {"C", "de_DE.UTF-8", nullptr, "en_US"},
        {nullptr, "POSIX", "de_DE.UTF-8", "en_US"},
    };
    for (const Case& c : cases) {
        SetEnvironment(c.lcAll, c.lcNumeric, c.lang);
        // The message prints "-" for a variable that is not set, since a null char pointer must
        // not be streamed.
        EXPECT_EQ(NumberFormat::CultureFromEnvironment(), c.culture)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcNumeric ? c.lcNumeric : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(NumberFormatTest, EnvironmentCultureIsUsedAndCachedFormattersFollowChanges) {
    // The variables have to change before UseEnvironmentLocale(), which reads them.
    SetEnvironment(nullptr, nullptr, "de_DE.UTF-8");
    NumberFormat::UseEnvironmentLocale();
    EXPECT_EQ(NumberFormat::LocaleName(), "de_DE");
    // 12345.65 is a half at one decimal and goes up to 12345.7. The call also puts a German
    // formatter for one decimal to use, which the next culture must not be given.
    EXPECT_EQ(NumberFormat::Format(12345.65, 1), "12.345,7");

    // A culture set later replaces the cached formatters of every decimal count.
    NumberFormat::SetLocale("POSIX");
    // SetLocale() takes POSIX names too and reports the culture they stand for.
    EXPECT_EQ(NumberFormat::LocaleName(), "en_US");
    EXPECT_EQ(NumberFormat::Format(12345.65, 1), "12,345.7");
    // Another decimal count after the switch: it has to follow the new culture too, and pads with
    // a zero.
    EXPECT_EQ(NumberFormat::Format(12345.65, 3), "12,345.650");

    SetEnvironment("C", nullptr, nullptr);
    NumberFormat::UseEnvironmentLocale();
    // A half again: away from zero gives 1,235, where half-even would give 1,234.
    EXPECT_EQ(NumberFormat::Format(1234.5, 0), "1,235");
}

}  // namespace
