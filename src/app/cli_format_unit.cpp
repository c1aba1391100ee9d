#include "app/cli_format_unit.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "assist/to_string_with_unit.h"

namespace {

// strtod in the C locale whatever the process locale is: "." is the decimal point, and
// the IEEE reading of out-of-range text (1e999 -> inf, 1e-999 -> 0) is kept.
std::optional<double> ReadDouble(const std::string& text) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // strtod skips leading blanks; a value given as " 5" is as suspicious as "5 ".
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double value = ::strtod_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

int Run(const std::vector<std::string>& values) {
    std::vector<double> numbers;
    numbers.reserve(values.size());
    bool allRead = true;
    for (const std::string& text : values) {
        const std::optional<double> value = ReadDouble(text);
        if (!value) {
            std::cerr << "ferrowin-cli: format-unit: not a number: \"" << text << "\"\n";
            allRead = false;
            continue;
        }
        numbers.push_back(*value);
    }
    if (!allRead) return 1;

    std::string out;
    for (const double value : numbers) {
        out += Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(value);
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::cerr << "ferrowin-cli: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace

void AddFormatUnitCommand(CLI::App& app, int* exitCode) {
    CLI::App* command = app.add_subcommand("format-unit", "print the amount text the game shows for each value");
    command->footer("VALUE...  numbers read as doubles in the C locale: 1.5e23, -999.5, inf, -inf, nan; one line each");
    // The values are taken as extras rather than a positional option, so that "-inf" and
    // "-5e3" are not read as short options and the order of the values is kept.
    command->allow_extras();
    command->callback([command, exitCode] {
        const std::vector<std::string> values = command->remaining();
        if (values.empty()) throw CLI::RequiredError("VALUE");
        *exitCode = Run(values);
    });
}
