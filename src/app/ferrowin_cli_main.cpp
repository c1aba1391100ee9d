#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"ferrowin-cli: tools on Ferrowin save files and numbers"};
    app.require_subcommand(1);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
