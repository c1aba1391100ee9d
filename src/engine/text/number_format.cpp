#include "engine/text/number_format.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/log.h"

namespace Engine {

namespace {

using icu::number::LocalizedNumberFormatter;

struct FormatState {
    std::optional<std::string> culture;  // empty until first use
    std::array<std::optional<LocalizedNumberFormatter>, NumberFormat::kMaxDecimals + 1> formatters;
};

FormatState& State() {
    static FormatState state;
    return state;
}

const std::string& Culture() {
    FormatState& state = State();
    if (!state.culture) state.culture = NumberFormat::CultureFromEnvironment();
    return *state.culture;
}

// Building a formatter costs about 30 times a cached call.
const LocalizedNumberFormatter& Formatter(int decimals) {
    std::optional<LocalizedNumberFormatter>& slot = State().formatters[static_cast<std::size_t>(decimals)];
    if (!slot) {
        slot = icu::number::NumberFormatter::withLocale(icu::Locale(Culture().c_str()))
                   .precision(icu::number::Precision::fixedFraction(decimals))
                   // Always grouped, even where the culture leaves four-digit numbers alone.
                   .grouping(UNUM_GROUPING_ON_ALIGNED)
                   // ICU rounds half to even by default; the "N" formats round halves away from zero.
                   .roundingMode(UNUM_ROUND_HALFUP)
                   // No "-0" for a small negative value that rounds to zero.
                   .sign(UNUM_SIGN_NEGATIVE);
    }
    return *slot;
}

void SetCulture(std::string culture) {
    FormatState& state = State();
    state.culture = std::move(culture);
    for (std::optional<LocalizedNumberFormatter>& formatter : state.formatters) formatter.reset();
}

// significantDigits: 15 for doubles, 7 for floats. Formatting starts from that many
// significant digits, as every other number text of the game does: 0.125 stays a
// half-way case and 1e20 shows no binary noise digits.
std::string FormatRounded(double value, int decimals, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    decimals = std::clamp(decimals, 0, NumberFormat::kMaxDecimals);
    char digits[32];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, significantDigits - 1);
    const std::string_view decimal(digits, static_cast<std::size_t>(end.ptr - digits));
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = Formatter(decimals).formatDecimal(
        icu::StringPiece(decimal.data(), static_cast<int32_t>(decimal.size())), status);
    std::string text;
    if (U_SUCCESS(status)) formatted.toString(status).toUTF8String(text);
    if (U_FAILURE(status)) {
        Log::Error("Number format failed for {} ({}): {}", decimal, Culture(), u_errorName(status));
        return std::string(decimal);
    }
    return text;
}

}  // namespace

std::string NumberFormat::Format(double value, int decimals) { return FormatRounded(value, decimals, 15); }

std::string NumberFormat::Format(float value, int decimals) {
    return FormatRounded(static_cast<double>(value), decimals, 7);
}

void NumberFormat::SetLocale(std::string_view name) { SetCulture(CultureFromPosixName(name)); }

void NumberFormat::UseEnvironmentLocale() { SetCulture(CultureFromEnvironment()); }

std::string NumberFormat::LocaleName() { return Culture(); }

std::string NumberFormat::CultureFromPosixName(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en_US";
    return std::string(name);
}

std::string NumberFormat::CultureFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return CultureFromPosixName(value);
    }
    return "en_US";
}

}  // namespace Engine
