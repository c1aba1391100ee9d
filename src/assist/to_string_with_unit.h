#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Brannoc::Assist {

// The short amount texts the game shows: below 1000 a whole number, above it a number
// below 1000 with one decimal digit and a unit of capital letters, each unit a factor of
// 1000 (A = thousand, B = million, ... Z, AA, AB, ... CV). The texts never depend on the
// device's language.
class ToStringWithUnit {
public:
    // How GetValueWithUnit writes an amount of 1000 and more, one choice for the whole
    // process: the letter units, scientific "1.23e15" or engineering "1.23E15" (the
    // exponent a multiple of three: 12345 -> "12.34E3"). The digits are cut, not rounded,
    // as the letter units' digit is; below 1000 and negatives every notation reads the same.
    enum class Notation { Letters, Scientific, Engineering };

    static Notation GetNotation();
    // Calls the listeners when the choice changes, so that every shown amount is redrawn.
    static void SetNotation(Notation notation);
    // The settings file's names "letters", "scientific", "engineering"; an unknown name
    // reads as the letters.
    static Notation NotationFromName(std::string_view name);
    static const char* NotationName(Notation notation);
    // Called on the main thread after each change; the id removes it.
    static int AddNotationChangedListener(std::function<void()> listener);
    static void RemoveNotationChangedListener(int id);

    // 999.9 -> "999", 1500 -> "1.5A", 999999 -> "999.9A" (the digit is cut, not rounded),
    // 1.25e6 -> "1.2B". Negative values are never divided: -999.5 -> "-1000". At most 100
    // unit steps happen, so huge values and infinity end in "CV"; NaN gives "NaN".
    static std::string GetValueWithUnit(double val);
    // The same text in a given notation, whatever the process' choice.
    static std::string GetValueWithUnit(double val, Notation notation);

    // The culture-invariant text of a double: rounded to 15 significant digits, trailing
    // zeros and a trailing "." dropped, "." as the decimal point; exponent form with a sign
    // and at least two digits from 1e15 up and below 1e-4 ("1E+15", "1.5E+20", "1E-05");
    // "NaN", "Infinity", "-Infinity". Negative zero reads "0".
    static std::string PlainText(double value);
};

}  // namespace Brannoc::Assist
