/*
 * Turns a player record given as JSON into one line of formula results. The command's callback
 * passes the input name to Run, which reads, parses and repairs the record and hands it to
 * FormulasJson, where the rules are called and the object is built as text. Nothing goes to
 * standard output until that text is complete, so a refused input leaves only a message on
 * standard error.
 */
#include "app/cli_formulas.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/cli_input.h"
#include "core/player_data_class.h"
#include "core/saves/save_json.h"
#include "core/saves/save_repair.h"
#include "platform/file_io.h"
#include "rules/ability_rules.h"
#include "rules/ascension_rules.h"
#include "rules/forging_chances.h"
#include "rules/forging_rules.h"
#include "rules/hammer_rules.h"
#include "rules/transcendence_rules.h"

namespace {

// The fragment table has one entry per draw from L to 2L; a level far past the last
// weapon (154) can only come from an edited record and would print millions of numbers.
constexpr std::int32_t kMaxTableLevel = 100000;

// The shortest text that reads back to the same value; the bare words for the values
// JSON has no number for, as the save file writes them.
template <class T>
std::string Number(T value) {
    // std::to_chars would spell these values "nan" and "inf", so they must be caught before it
    // runs.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // T stays the formula's own type, because the shortest text depends on it: 0.1f gives 0.1, but
    // the same value widened to double gives 0.10000000149011612.
    const std::to_chars_result result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return {buffer, result.ptr};
}

int Run(const std::string& input) {
    std::string error;
    const std::optional<std::string> text = ReadCliInput(input, &error);
    if (!text) {
        std::cerr << "ferrowin-cli: " << error << '\n';
        return 1;
    }
    SaveJsonResult parsed = SaveJson::Read(*text);
    if (!parsed.record) {
        std::cerr << "ferrowin-cli: " << input << ": not a player record: " << parsed.detail << '\n';
        return 1;
    }
    // Repair changes the record in place and must come before the formulas, which expect a
    // repaired record.
    SaveRepair::Repair(*parsed.record);
    const std::string json = FormulasJson(*parsed.record, &error);
    // A finished object has at least its braces, so empty text can only mean the refused level.
    if (json.empty()) {
        std::cerr << "ferrowin-cli: " << input << ": " << error << '\n';
        return 1;
    }
    const std::string line = json + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Output is buffered, so a failed write, such as one to a full disk, may show only at the
    // flush.
    if (std::fflush(stdout) != 0) {
        std::cerr << "ferrowin-cli: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace

std::string FormulasJson(const PlayerDataClass& data, std::string* error) {
    const std::int32_t level = data.swordLevel;
    // The limit also keeps 2 * level at 200000 or less, well inside 32 bits.
    if (level < 0 || level > kMaxTableLevel) {
        *error = fmt::format("swordLevel {} is outside 0 to {}, the levels the fragment table covers", level,
                             kMaxTableLevel);
        return {};
    }
    std::string payouts = "[";
    // Both ends are included, so level L gives L + 1 entries: level 3 lists draws 3, 4, 5 and 6,
    // and level 0 lists draw 0 alone. A reader finds draw n at index n - L.
    for (std::int32_t n = level; n <= 2 * level; ++n) {
        if (n != level) payouts += ',';
        payouts += std::to_string(ForgingChances::GetFragmentPayout(data, n));
    }
    payouts += ']';

    // No reroll with all six slots locked: JSON's null, not the table's 0.
    const std::int32_t locks = Rules::AbilityLockedCount(data.abilityList);
    const std::optional<std::int32_t> rerollPrice = Rules::AbilityRerollPrice(locks);
    const std::string rerollPriceText = rerollPrice ? std::to_string(*rerollPrice) : "null";

    // Doubled braces print as single ones. Values are matched to names by position alone, so a new
    // member needs its placeholder and its argument at the same place in both lists; two swapped
    // numbers would still compile.
    return fmt::format(
        "{{\"upgradeMinPercent\":{},\"upgradePercentFullCharge\":{},\"costSwordPrice\":{},\"sellSwordPrice\":{},"
        "\"hammerSuccessRateBonus\":{},\"weaponUpgradeRateByHammerTransLevel\":{},\"protectionChance\":{},"
        "\"fragmentOnSuccessChance\":{},\"fragmentPayoutByDraw\":{},\"swordMaxDurability\":{},"
        "\"hammerUpgradeCost\":{},\"fragmentCountForAscension\":{},\"hammerTransAltagraPrice\":{},"
        "\"hammerTransGemPrice\":{},\"hammerTransRate\":{},\"abilityRerollPrice\":{},\"abilityRerollUsesGems\":{}}}",
        Number(Rules::UpgradeMinPercent(data, data.swordLevel)), Number(Rules::UpgradePercent(data, 100.0f)),
        Number(Rules::AttemptPrice(data)), Number(Rules::SalePrice(data, data.swordLevel)),
        Number(Rules::HammerSuccessRateBonus(data.hammerLevel)),
        Number(Rules::TranscendenceFactor(data.hammerTransLevel)), Number(ForgingChances::GetProtectionChance(data)),
        Number(ForgingChances::GetFragmentOnSuccessChance(data)), payouts, Rules::MaxDurability(data),
        Number(Rules::HammerUpgradeCost(data)), Rules::FragmentCountForAscension(data),
        Rules::TranscendenceAltagraPrice(data.hammerTransLevel), Rules::TranscendenceGemPrice(data.hammerTransLevel),
        Number(Rules::TranscendenceAltagraChance(data.hammerTransLevel)), rerollPriceText,
        Rules::AbilityRerollUsesGems(locks) ? "true" : "false");
}

void AddFormulasCommand(CLI::App& app, int* exitCode) {
    // The callback runs during parsing, after this function has returned; its copy of the shared
    // pointer keeps the string alive until then.
    auto input = std::make_shared<std::string>();
    CLI::App* formulas = app.add_subcommand(
        "formulas", "print the forging formulas for a record given as JSON (repaired as the game loads it)");
    formulas
        ->add_option("STATE_JSON", *input,
                     "the record's JSON; members left out take new-record values (- for standard input)")
        ->required();
    formulas->callback([input, exitCode] { *exitCode = Run(*input); });
}
