#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The standard "N" number formats ("N0" to "N3": that many decimals, the culture's group
// and decimal separators) in the device's culture. The desktop build takes the culture
// from the environment (LC_ALL, then LC_NUMERIC, then LANG); a C or POSIX locale, or none,
// counts as US English. Main thread only: the formatters are cached per decimal count.
class NumberFormat {
public:
    static constexpr int kMaxDecimals = 15;

    // 12345.65 with 1 decimal -> "12,345.7" (en_US), "12.345,7" (de_DE). The value is first
    // rounded to 15 significant digits, then to the decimals, halves away from zero
    // (2.5 -> "3", -2.5 -> "-3", 1.005 -> "1.01"); a negative value that rounds to zero
    // has no minus sign. decimals is clamped to [0, kMaxDecimals]. NaN and the infinities
    // read "NaN", "Infinity" and "-Infinity".
    static std::string Format(double value, int decimals);
    // A single-precision value starts from its 7 significant digits instead, as a chance
    // shown as a float does: 2.55f (2.5499999523...) -> "2.6" with 1 decimal.
    static std::string Format(float value, int decimals);
    // Counters: exact, and no overload ambiguity for int32 amounts.
    static std::string Format(std::int32_t value, int decimals) { return Format(static_cast<double>(value), decimals); }

    // Formats in this culture from now on ("de_DE", "ko_KR.UTF-8", "C"), as if the
    // environment named it; for tests and a language setting.
    static void SetLocale(std::string_view name);
    // Back to the culture the environment names (read again now).
    static void UseEnvironmentLocale();
    // The culture in use, as an ICU locale name ("en_US", "de_DE").
    static std::string LocaleName();

    // The culture a POSIX locale name stands for: codeset and modifier dropped
    // ("de_DE.UTF-8@euro" -> "de_DE"); "", "C", "C.UTF-8" and "POSIX" -> "en_US".
    static std::string CultureFromPosixName(std::string_view name);
    // The culture the environment names, by POSIX precedence: the first of LC_ALL,
    // LC_NUMERIC and LANG that is set and not empty.
    static std::string CultureFromEnvironment();
};

}  // namespace Engine
