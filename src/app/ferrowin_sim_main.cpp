/*
 * Turns a command line into one or two calls of Sim::Run and writes the results as CSV text, an
 * optional SVG sheet and a summary on standard error. Parsing fills a Settings, Resolve turns that
 * into final run options with the item table loaded and repriced, and only then does a simulation
 * start. With --compare, a second Settings begins as a copy of the parsed first one and a second
 * parser lays the extra flags over it. Results go through the Sim report functions, which return
 * whole strings that are written in one piece.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "rules/ascension_item_table.h"
#include "sim/report.h"
#include "sim/simulator.h"

namespace {

// Printed under the option list by --help. The wording repeats flag names, ranges of behaviour and
// exit codes that live in the code below, so a change there needs the same change here.
constexpr const char* kFooter = R"(Strategy: before every press a simulated player
  ascends once the ascension's requirement is met (--no-ascend: never),
  upgrades the hammer when the money pays for it (--no-hammer: never),
  sells once the next chance, without charge, is below --sell-below per cent (--no-sell: never);
then presses, releasing at --charge, or with a full gauge for a --perfect share of the presses,
and takes the restore a break offers (--no-restore: never).
When altagra or gems come in (an ascension, a new day) it spends, in this order:
  the cheapest open item of the ascension tree, while the altagra pays (--no-items: none);
  the cheapest costume not owned, while the gems pay (--no-costumes: none);
  with HammerTransRuby owned, the hammer's transcendence with spare gems, else spare altagra
  (--no-transcend: never);
  with AbilitySpellBook owned, one ability reroll with the spare altagra left (--no-rerolls: never);
spare meaning beyond the price of the cheapest item or costume still to buy.
Each calendar day begins with the attendance and the daily gem bonus (--no-daily-gems: no bonus);
--minutes-per-day of play make a day, and play time counts the presses at --pace presses a
minute plus the game's own waits.

Reports (--report, to --csv or standard output):
  levels      level,attempts,successes,quick_passes,success_rate: one row per weapon level over all players.
  progress    one row per player (the end state), then p10, p50 and p90 at each checkpoint: attempts,
              money, fragments, altagra, weapon level, record, hammer level, ascensions, sales money,
              play hours, days, gems, items, costumes, rerolls, transcendence.
  milestones  one row per player: attempts to reach levels 10, 20 and 30, attempts and play hours of
              each ascension (empty: never); then "reached" (how many players got there) and p10, p50,
              p90 (empty when the percentile falls among the players who never got there).
--compare "FLAGS" runs a second setting B on the same seeds: FLAGS are strategy and item options
applied over the others (e.g. --compare "--item-price IronOre=200"); B shares --players, --attempts,
--seed and --checkpoints with A. The CSV then has, instead of a --report, per checkpoint the
medians of A and B and B minus A (record, money, ascensions, altagra, play hours), and --plot
overlays both.
The item table: --items FILE, else data/ascension_items.csv under FERROWIN_ASSET_ROOT or the build's assets.
Exit codes: 0 done, 1 an output could not be written, 2 bad usage or a bad item table.
)";

// Replaces an existing file, and binary mode keeps line ends as they are in the text. The explicit
// flush brings out late write errors, such as a full disk, which the destructor would swallow.
bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    return static_cast<bool>(file.flush());
}

// Nothing is returned when the file cannot be opened or a read fails. An empty file is no failure
// and gives an empty string, because only the input stream is checked, not the string stream.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return text.str();
}

// What one run is set to; --compare starts from a copy of the first run's.
struct Settings {
    Sim::RunOptions options;
    // These switches are stored in the negative, as typed; Resolve inverts them into the strategy,
    // overwriting whatever the strategy held for them.
    bool noSell = false;
    bool noHammer = false;
    bool noAscend = false;
    bool noRestore = false;
    bool noItems = false;
    bool noRerolls = false;
    bool noCostumes = false;
    bool noDailyGems = false;
    bool noTranscend = false;
    // Empty means the default table, which also decides whether a read failure gets the longer
    // hint.
    std::string itemsPath;
    std::vector<std::string> itemPrices;  // ID=PRICE, applied in order
};

// The options that make a setting; --compare takes only these, so the players, their seeds
// and the checkpoints stay those of the first run.
void AddSettingOptions(CLI::App& app, Settings& s, std::vector<std::string>& itemPrices) {
    // The parser keeps references to these fields and to itemPrices, so both must outlive the
    // parse. A field whose option is not given keeps its value, which is how the second setting
    // inherits from the first.
    Sim::Strategy& st = s.options.strategy;
    app.add_option("--charge", st.charge, "Gauge reached on a normal release, 0 to 100")
        ->check(CLI::Range(0.0f, 100.0f));
    app.add_option("--perfect", st.perfectShare, "Share of releases with a full gauge, 0 to 1")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--sell-below", st.sellBelow, "Sell once the next chance (no charge) is below this per cent")
        ->check(CLI::Range(0.0f, 100.0f));
    app.add_option("--pace", st.pressesPerMinute, "Presses per minute; the game's own waits come on top")
        ->check(CLI::Range(0.01, 100000.0));
    app.add_option("--minutes-per-day", st.minutesPerDay, "Minutes of play per calendar day")
        ->check(CLI::Range(0.01, 1440.0));
    app.add_flag("--no-sell", s.noSell, "Never sell (money only from the start and the break sales)");
    app.add_flag("--no-hammer", s.noHammer, "Never upgrade the hammer");
    app.add_flag("--no-ascend", s.noAscend, "Never ascend");
    app.add_flag("--no-restore", s.noRestore, "Never take the restore a break offers");
    app.add_flag("--no-items", s.noItems, "Buy no ascension items (and read no item table)");
    app.add_flag("--no-rerolls", s.noRerolls, "Never reroll the abilities");
    app.add_flag("--no-costumes", s.noCostumes, "Buy no costumes");
    app.add_flag("--no-daily-gems", s.noDailyGems, "Never take the daily gem bonus");
    app.add_flag("--no-transcend", s.noTranscend, "Never try the hammer's transcendence");
    // The path is not checked while parsing; a file that cannot be read is reported by Resolve.
    app.add_option("--items", s.itemsPath, "Read the ascension item table from FILE instead of the shipped one")
        ->type_name("FILE");
    // Goes to the caller's vector instead of s.itemPrices, since parsing replaces a vector's
    // contents: the second setting would otherwise lose the prices it inherited.
    app.add_option("--item-price", itemPrices, "ID=PRICE: set an item's price in altagra (repeatable)")
        ->type_name("ID=PRICE")
        ->take_all();
}

std::filesystem::path DefaultItemTable() {
    std::filesystem::path root = FERROWIN_DEFAULT_ASSET_ROOT;
    // The environment variable replaces the built-in root only when it is set and not empty.
    if (const char* env = std::getenv("FERROWIN_ASSET_ROOT"); env != nullptr && *env != '\0') root = env;
    return root / std::string(Rules::kAscensionItemTablePath);
}

// Sets an item's price from "ID=PRICE", or says why it cannot.
std::optional<std::string> ApplyItemPrice(std::vector<Rules::AscensionItemRow>& items, const std::string& text) {
    // Splits at the first equals sign: "IronOre=200" gives the id "IronOre" and the price "200",
    // while "IronOre=2=3" leaves "2=3", which fails the number check.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return "--item-price " + text + ": expected ID=PRICE";
    const std::string id = text.substr(0, equals);
    const std::string_view price = std::string_view(text).substr(equals + 1);
    // Parsed in 64 bits so that 2147483648 is read whole and then refused by the range check.
    std::int64_t value = -1;
    const auto [end, ec] = std::from_chars(price.data(), price.data() + price.size(), value);
    // The end pointer must reach the end of the text, so "12x" is refused although 12 parses.
    // from_chars also takes no leading space or plus sign.
    if (price.empty() || ec != std::errc() || end != price.data() + price.size() || value < 0 ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return "--item-price " + text + ": the price must be a whole number from 0 to 2147483647";
    }
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const Rules::AscensionItemRow& r) { return r.id == id; });
    if (it == items.end()) return "--item-price " + text + ": no item \"" + id + "\" in the item table";
    // The range check above makes this narrowing lossless.
    it->price = static_cast<std::int32_t>(value);
    return std::nullopt;
}

// The run options a setting asks for, or the lines that say why it cannot run.
std::optional<std::string> Resolve(Settings& s) {
    Sim::Strategy& st = s.options.strategy;
    st.sell = !s.noSell;
    st.hammer = !s.noHammer;
    st.ascend = !s.noAscend;
    st.restore = !s.noRestore;
    st.items = !s.noItems;
    st.rerolls = !s.noRerolls;
    st.costumes = !s.noCostumes;
    st.dailyGems = !s.noDailyGems;
    st.transcend = !s.noTranscend;
    // Leaves the items empty on each early return, and for --no-items.
    s.options.items.clear();
    // With --no-items the table is normally left unread. If prices were given it is still loaded,
    // so that a misspelt id or bad price is reported even though the items are then dropped.
    if (s.noItems && s.itemPrices.empty()) return std::nullopt;
    const std::filesystem::path path = s.itemsPath.empty() ? DefaultItemTable() : std::filesystem::path(s.itemsPath);
    const std::optional<std::string> text = ReadText(path);
    if (!text) {
        return "cannot read the item table " + path.string() +
               (s.itemsPath.empty() ? " (build the assets, set FERROWIN_ASSET_ROOT, or give --items or --no-items)"
                                    : "");
    }
    Rules::AscensionItemTable table = Rules::ParseAscensionItemTable(*text);
    if (!table.ok()) {
        std::string lines;
        for (const Rules::AscensionItemTableError& e : table.errors) {
            // Fail puts the program name before the first line only, so later lines get it here.
            if (!lines.empty()) lines += "\nferrowin-sim: ";
            lines += path.string() + ":" + std::to_string(e.line) + ": " + e.message;
        }
        return lines;
    }
    // A later price for the same id wins, and the first bad one ends the run.
    for (const std::string& price : s.itemPrices) {
        if (auto error = ApplyItemPrice(table.items, price)) return error;
    }
    if (!s.noItems) s.options.items = std::move(table.items);
    return std::nullopt;
}

// The flags that made the first run, for the legends: the command line without its outputs.
std::string SettingFlags(int argc, char** argv) {
    // Options left out of the legend, each taking one value. A new option that does not shape the
    // setting belongs here too.
    static const std::vector<std::string> outputs = {"--csv", "--plot", "--report", "--compare", "--threads"};
    std::string flags;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Without an equals sign find gives npos and the name is the whole argument;
        // "--csv=out.csv" is cut to "--csv".
        const std::string name = arg.substr(0, arg.find('='));
        if (std::find(outputs.begin(), outputs.end(), name) != outputs.end()) {
            // "--csv out.csv --seed 7" thus gives "--seed 7", while the form with an equals sign
            // carries its value along and skips nothing more.
            if (name == arg) ++i;  // its value is the next argument
            continue;
        }
        flags += (flags.empty() ? "" : " ") + arg;
    }
    return flags.empty() ? "defaults" : flags;
}

// Returns the exit code for bad usage, so main can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "ferrowin-sim: " << message << '\n';
    return 2;
}

}  // namespace

// Exit codes: 0 done, 1 an output could not be written, 2 bad usage or a bad item table.
int main(int argc, char** argv) {
    CLI::App app{"ferrowin-sim: seeded players forging on the game's rules, for balance"};
    app.footer(kFooter);
    // Folds a message of several lines into one, with the same prefix as the program's other
    // errors.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        std::string message = e.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        return "ferrowin-sim: " + message + " (see --help)\n";
    });
    Settings a;
    Sim::RunOptions& options = a.options;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    options.threads = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    std::string report = "levels";
    std::string csvPath;
    std::string plotPath;
    std::string compare;
    app.add_option("--players", options.players, "Simulated players")->check(CLI::Range(1LL, 100000000LL));
    app.add_option("--attempts", options.attempts, "Forge presses per player")->check(CLI::Range(1LL, 1000000000000LL));
    app.add_option("--seed", options.seed, "Seed; each player's generator comes from (seed, player index)");
    app.add_option("--threads", options.threads, "Worker threads (default: all cores); the results do not change")
        ->check(CLI::Range(1, 1024));
    app.add_option("--checkpoints", options.checkpoints, "Progression snapshots per player, evenly spaced")
        ->check(CLI::Range(1, 100000));
    AddSettingOptions(app, a, a.itemPrices);
    // Kept so that --compare can exclude it: the comparison has its own CSV, and giving both is a
    // usage error. The default "levels" does not count as given.
    CLI::Option* reportOption =
        app.add_option("--report", report, "levels, progress or milestones (below); default levels")
            ->check(CLI::IsMember({"levels", "progress", "milestones"}));
    app.add_option("--csv", csvPath, "Write the CSV here (standard output by default)")->type_name("FILE");
    app.add_option("--plot", plotPath, "Write the plot sheet (SVG): record, money, ascensions, levels 10/20/30")
        ->type_name("FILE.svg");
    app.add_option("--compare", compare, "A second setting on the same seeds (below)")
        ->type_name("\"FLAGS\"")
        ->excludes(reportOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error. Help yields 0; the library's various error codes all
        // become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // Copied after the parse, to take over the first setting's values, and before Resolve, so that
    // the raw switches and prices are what B builds on.
    Settings b = a;
    if (!compare.empty()) {
        // Knows only the setting options, so "--seed 5" inside FLAGS is rejected.
        CLI::App second{"--compare"};
        std::vector<std::string> morePrices;
        AddSettingOptions(second, b, morePrices);
        try {
            // The false says that the text starts with a flag, not with a program name.
            second.parse(compare, false);
        } catch (const CLI::ParseError& e) {
            std::string message = e.what();
            std::replace(message.begin(), message.end(), '\n', ' ');
            return Fail("--compare \"" + compare + "\": " + message + " (see --help)");
        }
        // Appended last so B's prices override: A's "IronOre=100" followed by "IronOre=200" ends
        // at 200.
        b.itemPrices.insert(b.itemPrices.end(), morePrices.begin(), morePrices.end());
    }
    // Both settings are resolved before either runs, so a mistake in B shows up before any time is
    // spent simulating A.
    if (auto error = Resolve(a)) return Fail(*error);
    if (!compare.empty()) {
        if (auto error = Resolve(b)) return Fail("--compare: " + *error);
    }

    const Sim::RunResult result = Sim::Run(a.options);
    // Also serves as the mark of comparison mode from here on.
    std::optional<Sim::RunResult> other;
    if (!compare.empty()) other = Sim::Run(b.options);

    std::string csv;
    if (other) {
        csv = Sim::CompareCsv(result, *other);
    } else if (report == "levels") {
        csv = Sim::LevelsCsv(result);
    } else if (report == "progress") {
        csv = Sim::ProgressCsv(result);
    } else {
        csv = Sim::MilestonesCsv(result);
    }
    // Standard output carries nothing but the CSV, so it can be piped; messages go to standard
    // error.
    if (csvPath.empty()) {
        std::cout << csv;
    } else if (!WriteText(csvPath, csv)) {
        // Leaves before the plot, so a failed CSV means that no plot is written either.
        std::cerr << "ferrowin-sim: cannot write " << csvPath << '\n';
        return 1;
    }
    const std::string flagsA = SettingFlags(argc, argv);
    if (!plotPath.empty()) {
        // The runs hold pointers to the results, which stay alive until main returns.
        std::vector<Sim::PlotRun> runs = {{flagsA, &result}};
        if (other) runs.push_back({"A with " + compare, &*other});
        const std::string title = "ferrowin-sim: " + std::to_string(options.players) + " players, " +
                                  std::to_string(options.attempts) + " attempts each, seed " +
                                  std::to_string(options.seed);
        if (!WriteText(plotPath, Sim::SheetSvg(runs, title))) {
            std::cerr << "ferrowin-sim: cannot write " << plotPath << '\n';
            return 1;
        }
    }
    // Reached only once the requested files are written; the A label appears only when there is a
    // B.
    std::cerr << "ferrowin-sim: " << (other ? "A (" + flagsA + "): " : "") << result.totalAttempts << " attempts by "
              << options.players << " players\n";
    if (other) {
        std::cerr << "ferrowin-sim: B (A with " << compare << "): " << other->totalAttempts << " attempts by "
                  << options.players << " players on the same seeds\n";
    }
    return 0;
}
