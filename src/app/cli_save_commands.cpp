#include "app/cli_save_commands.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/cli_input.h"
#include "core/saves/save_file.h"
#include "core/saves/save_json.h"
#include "core/saves/save_settings.h"
#include "platform/folder_lock.h"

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

// Whether the text starts as the unencoded form does: a '{' after an optional byte-order
// mark and JSON white space. An encoded file starts with Base64, never with a brace.
bool StartsLikeJson(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

int Decode(const SaveCommandOptions& options) {
    std::string error;
    const std::optional<std::string> bytes = ReadCliInput(options.input, &error);
    if (!bytes) return Fail(error);
    const SaveReadResult result = SaveFile::Decode(*bytes, FileOptions(options));
    if (!result.ok()) {
        // The file does not say which form it has; the usual mistake is the wrong flag.
        std::string hint;
        const bool json = StartsLikeJson(*bytes);
        if (!options.plain && json) hint = " (an unencoded file? try --plain)";
        if (options.plain && !json && result.cause == SaveReadCause::JsonSyntax) {
            hint = " (an encoded file? drop --plain)";
        }
        return Fail(fmt::format("{}: {}: {}{}", options.input, SaveReadCauseName(result.cause), result.detail, hint));
    }
    const std::string json = SaveJson::Write(*result.record) + "\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    if (std::fflush(stdout) != 0) return Fail("cannot write to standard output");
    return 0;
}

// The file a write to path lands on: the end of its chain of links, so that a link stays
// a link and its target is replaced. The target may not exist yet.
std::optional<std::filesystem::path> ResolveOutput(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    constexpr int kMaxLinks = 40;  // as the kernel's own limit, so that a loop ends
    std::error_code ec;
    fs::path at = fs::absolute(path, ec);
    for (int hops = 0; !ec; ++hops) {
        // A missing entry sets ec too, but is no error: the file is simply new.
        std::error_code statusError;
        if (!fs::is_symlink(fs::symlink_status(at, statusError))) break;
        if (hops == kMaxLinks) {
            *error = "too many levels of links";
            return std::nullopt;
        }
        const fs::path target = fs::read_symlink(at, ec);
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    if (!ec) at = fs::weakly_canonical(at, ec);
    if (ec) {
        *error = ec.message();
        return std::nullopt;
    }
    return at;
}

int Encode(const SaveCommandOptions& options) {
    namespace fs = std::filesystem;
    std::string error;
    const std::optional<std::string> text = ReadCliInput(options.input, &error);
    if (!text) return Fail(error);
    const SaveJsonResult parsed = SaveJson::Read(*text);
    if (!parsed.record) return Fail(fmt::format("{}: not a player record: {}", options.input, parsed.detail));

    const std::optional<fs::path> out = ResolveOutput(options.output, &error);
    if (!out) return Fail(fmt::format("cannot write {}: {}", options.output, error));
    // A replace by rename would swap a device, a pipe or a folder for a save file.
    std::error_code ec;
    if (const fs::file_status status = fs::symlink_status(*out, ec);
        fs::exists(status) && !fs::is_regular_file(status)) {
        return Fail(fmt::format("cannot write {}: {} exists and is not a regular file", options.output, out->string()));
    }
    const fs::path folder = out->parent_path();
    fs::create_directories(folder, ec);
    if (ec) {
        return Fail(fmt::format("cannot write {}: cannot make the folder {}: {}", options.output, folder.string(),
                                ec.message()));
    }
    // The game holds its data folder's lock while it runs and would write its own record
    // over ours; held through the write so that it cannot start meanwhile.
    const Engine::FolderLock::Result lock = Engine::FolderLock::TryAcquire(folder);
    if (lock.heldByOther) return Fail(fmt::format("the game is running on {}; quit it first", folder.string()));
    if (!lock.lock) return Fail(fmt::format("cannot write {}: {}", options.output, lock.error));

    const SaveWriteResult written = SaveFile::Write(out->string(), *parsed.record, FileOptions(options));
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
