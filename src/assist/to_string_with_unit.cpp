#include "assist/to_string_with_unit.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace Brannoc::Assist {

namespace {

constexpr int kMaxUnitSteps = 100;

// Room for "-1.23456789012345E-308" and the words.
constexpr std::size_t kPlainTextCapacity = 32;

// Writes the plain text into buffer and returns its length. to_chars is printf's
// "%.15g" in the C locale whatever the process locale is, so the decimal point is
// always "."; the amounts are formatted every fixed step, hence no allocation here.
std::size_t WritePlainText(double value, char* buffer) {
    const auto copy = [buffer](std::string_view word) { return word.copy(buffer, word.size()); };
    if (std::isnan(value)) return copy("NaN");
    if (std::isinf(value)) return copy(value > 0 ? "Infinity" : "-Infinity");
    // A zero has no sign for the player: -0 (floor of -0, or a product with a negative
    // factor) reads "0".
    if (value == 0.0) return copy("0");
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + kPlainTextCapacity, value, std::chars_format::general, 15);
    const auto length = static_cast<std::size_t>(end.ptr - buffer);
    for (std::size_t i = 0; i < length; ++i) {
        if (buffer[i] == 'e') buffer[i] = 'E';
    }
    return length;
}

ToStringWithUnit::Notation gNotation = ToStringWithUnit::Notation::Letters;
std::vector<std::pair<int, std::function<void()>>> gListeners;
int gNextListenerId = 1;

// 1000 and more in scientific or engineering form: the 15-digit scientific text of the
// value (the same rounding the letter units start from), cut to three significant digits
// (engineering: up to five, two after the point).
std::string ExponentText(double val, bool engineering) {
    char buffer[kPlainTextCapacity];
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + kPlainTextCapacity, val, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(end.ptr - buffer));
    // "d.dddddddddddddde+XX"
    const std::size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, e - 2));
    // The value is at least 1000, so the exponent is at least 3 and the shift 0 to 2.
    const int shift = engineering ? exponent % 3 : 0;
    const std::size_t whole = 1 + static_cast<std::size_t>(shift);
    std::string result = digits.substr(0, whole);
    result += '.';
    result += digits.substr(whole, 2);
    result += engineering ? 'E' : 'e';
    result += std::to_string(exponent - shift);
    return result;
}

}  // namespace

ToStringWithUnit::Notation ToStringWithUnit::GetNotation() { return gNotation; }

void ToStringWithUnit::SetNotation(Notation notation) {
    if (notation == gNotation) return;
    gNotation = notation;
    // A copy: a listener may add or remove listeners.
    const auto listeners = gListeners;
    for (const auto& [id, listener] : listeners) {
        if (listener) listener();
    }
}

ToStringWithUnit::Notation ToStringWithUnit::NotationFromName(std::string_view name) {
    if (name == "scientific") return Notation::Scientific;
    if (name == "engineering") return Notation::Engineering;
    return Notation::Letters;
}

const char* ToStringWithUnit::NotationName(Notation notation) {
    switch (notation) {
        case Notation::Scientific:
            return "scientific";
        case Notation::Engineering:
            return "engineering";
        case Notation::Letters:
            break;
    }
    return "letters";
}

int ToStringWithUnit::AddNotationChangedListener(std::function<void()> listener) {
    const int id = gNextListenerId++;
    gListeners.emplace_back(id, std::move(listener));
    return id;
}

void ToStringWithUnit::RemoveNotationChangedListener(int id) {
    std::erase_if(gListeners, [id](const auto& entry) { return entry.first == id; });
}

std::string ToStringWithUnit::GetValueWithUnit(double val) { return GetValueWithUnit(val, gNotation); }

std::string ToStringWithUnit::PlainText(double value) {
    char buffer[kPlainTextCapacity];
    return {buffer, WritePlainText(value, buffer)};
}

std::string ToStringWithUnit::GetValueWithUnit(double val, Notation notation) {
    if (notation != Notation::Letters && val >= 1000) {
        // Infinity has no digits to show.
        if (std::isinf(val)) return PlainText(val);
        return ExponentText(val, notation == Notation::Engineering);
    }
    int count = 0;
    char digit = '\0';
    char buffer[kPlainTextCapacity];
    // One division per pass on the running value: the rounding of each quotient is part
    // of the result (1e33 shows as 999.0J, not 1.0K).
    while (val >= 1000 && count < kMaxUnitSteps) {
        val = val / 1000;
        ++count;
        const std::size_t length = WritePlainText(val, buffer);
        const char* point = static_cast<const char*>(std::memchr(buffer, '.', length));
        // A "." is never the last character of a plain text, so a digit follows it.
        if (point != nullptr) digit = point[1];
    }

    // Bijective base 26: 1 -> A, 26 -> Z, 27 -> AA, 100 -> CV.
    char unit[4];
    std::size_t unitLength = 0;
    char* unitEnd = unit + sizeof unit;
    while (count > 0) {
        const int n = count - 1;
        *--unitEnd = static_cast<char>('A' + n % 26);
        ++unitLength;
        count = n / 26;
    }

    const std::size_t wholeLength = WritePlainText(std::floor(val), buffer);
    std::string result(buffer, wholeLength);
    if (unitLength == 0) return result;
    result += '.';
    result += digit != '\0' ? digit : '0';
    result.append(unitEnd, unitLength);
    return result;
}

}  // namespace Brannoc::Assist
