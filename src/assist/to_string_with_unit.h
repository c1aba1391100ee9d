#pragma once

#include <string>

namespace Brannoc::Assist {

// The short amount texts the game shows: below 1000 a whole number, above it a number
// below 1000 with one decimal digit and a unit of capital letters, each unit a factor of
// 1000 (A = thousand, B = million, ... Z, AA, AB, ... CV). The texts never depend on the
// device's language.
class ToStringWithUnit {
public:
    // 999.9 -> "999", 1500 -> "1.5A", 999999 -> "999.9A" (the digit is cut, not rounded),
    // 1.25e6 -> "1.2B". Negative values are never divided: -999.5 -> "-1000". At most 100
    // unit steps happen, so huge values and infinity end in "CV"; NaN gives "NaN".
    static std::string GetValueWithUnit(double val);

    // The culture-invariant text of a double: rounded to 15 significant digits, trailing
    // zeros and a trailing "." dropped, "." as the decimal point; exponent form with a sign
    // and at least two digits from 1e15 up and below 1e-4 ("1E+15", "1.5E+20", "1E-05");
    // "NaN", "Infinity", "-Infinity". Negative zero reads "0".
    static std::string PlainText(double value);
};

}  // namespace Brannoc::Assist
