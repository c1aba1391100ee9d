#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>

#include "app/cli_format_unit.h"
#include "app/cli_formulas.h"
#include "app/cli_save_commands.h"

// Exit codes: 0 done, 1 bad input, 2 bad usage.
int main(int argc, char** argv) {
    CLI::App app{"ferrowin-cli: tools on Ferrowin save files and numbers"};
    app.require_subcommand(1);
    // Every misuse is one line on stderr, as the commands' own errors are; CLI11 would add a second.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        std::string message = e.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        return "ferrowin-cli: " + message + " (see --help)\n";
    });
    int exitCode = 0;
    AddSaveCommands(app, &exitCode);
    AddFormulasCommand(app, &exitCode);
    AddFormatUnitCommand(app, &exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests exit 0; every other parse error is a usage error.
        return app.exit(e) == 0 ? 0 : 2;
    } catch (const std::exception& e) {
        std::cerr << "ferrowin-cli: " << e.what() << '\n';
        return 1;
    }
    return exitCode;
}
