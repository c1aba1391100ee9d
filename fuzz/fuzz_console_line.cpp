// libFuzzer target for the debug console's command line: any typed lines (one a line) run
// against a record in its loaded shape must give an answer each, never a crash, a hang or
// a sanitizer report, and must leave every field at a value loading would keep.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/player_data_class.h"
#include "core/player_data_fields.h"
#include "core/saves/save_repair.h"
#include "services/console/console_commands.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PlayerDataClass record;
    SaveRepair::Repair(record);
    std::size_t printed = 0;
    int hides = 0;
    ConsoleCommands console(record, [&printed](const std::string& line) {
        Check(line.size() < 4096);
        ++printed;
    });
    console.onHide = [&hides] { ++hides; };
    for (int lines = 0; lines < 64; ++lines) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        const std::size_t before = printed;
        const int hidesBefore = hides;
        console.ProcessConsole(line);
        Check(printed > before || hides > hidesBefore);
        if (newline == std::string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
    // What the console set is what loading keeps (the effect totals follow the slots and
    // are recomputed by loading, so they are left out).
    PlayerDataClass repaired = record;
    SaveRepair::Repair(repaired);
    for (const PlayerDataField& field : PlayerDataFields::All()) {
        if (field.name == "abilityEffects") continue;
        Check(PlayerDataFields::ToText(repaired, field) == PlayerDataFields::ToText(record, field));
    }
    return 0;
}
