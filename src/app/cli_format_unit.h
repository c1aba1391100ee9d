#pragma once

namespace CLI {
class App;
}

// Adds "format-unit VALUE...": prints the amount text the game shows for each value
// (Brannoc::Assist::ToStringWithUnit::GetValueWithUnit), one per line. Values are read as
// doubles in the C locale; "inf", "-inf", "nan" and negative values need no "--".
// Exit code in *exitCode: 0 done, 1 a value is not a number (nothing is printed then);
// no values at all is a usage error.
void AddFormatUnitCommand(CLI::App& app, int* exitCode);
