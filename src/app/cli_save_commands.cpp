#include "app/cli_save_commands.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/cli_input.h"
#include "core/save_file.h"
#include "core/save_json.h"
#include "core/save_settings.h"
#include "platform/file_io.h"

namespace {

struct SaveCommandOptions {
    std::string input;
    std::string output;
    bool plain = false;
    std::optional<std::string> password;
};

void AddFormOptions(CLI::App& command, SaveCommandOptions& options) {
    command.add_flag("--plain", options.plain, "the unencoded development form (BOM + JSON)");
    command.add_option(
        "--password", options.password,
        fmt::format("the save password (default: ${} if set, else the built-in one)", SaveSettings::kPasswordVariable));
}

SaveFileOptions FileOptions(const SaveCommandOptions& options) {
    SaveSettings::SetPasswordOverride(options.password);
    return SaveFileOptions{.encoded = !options.plain, .password = SaveSettings::Password()};
}

int Fail(const std::string& message) {
    std::cerr << "ferrowin-cli: " << message << '\n';
    return 1;
}

int Decode(const SaveCommandOptions& options) {
    std::string error;
    const std::optional<std::string> bytes = ReadCliInput(options.input, &error);
    if (!bytes) return Fail(error);
    const SaveReadResult result = SaveFile::Decode(*bytes, FileOptions(options));
    if (!result.ok()) {
        // The file does not say which form it has; the usual mistake is the wrong flag.
        std::string hint;
        if (result.cause == SaveReadCause::NotBase64) hint = " (an unencoded file? try --plain)";
        if (result.cause == SaveReadCause::JsonSyntax && options.plain) hint = " (an encoded file? drop --plain)";
        return Fail(fmt::format("{}: {}: {}{}", options.input, SaveReadCauseName(result.cause), result.detail, hint));
    }
    const std::string json = SaveJson::Write(*result.record) + "\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    if (std::fflush(stdout) != 0) return Fail("cannot write to standard output");
    return 0;
}

int Encode(const SaveCommandOptions& options) {
    std::string error;
    const std::optional<std::string> text = ReadCliInput(options.input, &error);
    if (!text) return Fail(error);
    const SaveJsonResult parsed = SaveJson::Read(*text);
    if (!parsed.record) return Fail(fmt::format("{}: not a player record: {}", options.input, parsed.detail));
    const SaveWriteResult written = SaveFile::Write(options.output, *parsed.record, FileOptions(options));
    if (!written.ok) return Fail(fmt::format("cannot write {}: {}", options.output, written.error));
    return 0;
}

}  // namespace

void AddSaveCommands(CLI::App& app, int* exitCode) {
    auto options = std::make_shared<SaveCommandOptions>();
    CLI::App* save = app.add_subcommand("save", "decode and encode save files");
    save->require_subcommand(1);

    CLI::App* decode = save->add_subcommand("decode", "print the record in a save file as JSON");
    decode->add_option("FILE", options->input, "the save file (- for standard input)")->required();
    AddFormOptions(*decode, *options);
    decode->callback([options, exitCode] { *exitCode = Decode(*options); });

    CLI::App* encode = save->add_subcommand("encode", "write a save file for a record given as JSON");
    encode
        ->add_option("JSON_FILE", options->input,
                     "the record's JSON; members left out take new-record values (- for standard input)")
        ->required();
    encode->add_option("OUT_FILE", options->output, "the save file to write (replaced durably)")->required();
    AddFormOptions(*encode, *options);
    encode->callback([options, exitCode] { *exitCode = Encode(*options); });
}
