// libFuzzer target for the record JSON that "ferrowin-cli formulas" reads: any bytes
// are read as the record, repaired as loading does and run through every formula the
// command prints; never a crash, a hang or a sanitizer report (an overflow included).
// A repaired record must also write and read back as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/player_data_class.h"
#include "core/saves/save_json.h"
#include "core/saves/save_repair.h"
#include "rules/forging_chances.h"
#include "rules/forging_rules.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The command's limit for the fragment table (from the level L to 2L).
constexpr std::int32_t kMaxTableLevel = 100000;
// Up to this level every draw of the table is computed, as the command does; beyond
// it (no real weapon is that high) the first, middle and last draws, which take the
// same arithmetic to its largest numbers without 100,000 calls per run.
constexpr std::int32_t kWholeTableLevel = 300;

template <class T>
void Use(T value) {
    // Keeps each formula's result alive, so the optimiser cannot drop the call.
    asm volatile("" : : "r"(&value) : "memory");
}

void Formulas(const PlayerDataClass& data) {
    Use(Rules::UpgradeMinPercent(data, data.swordLevel));
    Use(Rules::UpgradePercent(data, 100.0f));
    Use(Rules::AttemptPrice(data));
    Use(Rules::SalePrice(data, data.swordLevel));
    Use(Rules::HammerSuccessRateBonus(data.hammerLevel));
    Use(Rules::TranscendenceFactor(data.hammerTransLevel));
    Use(ForgingChances::GetProtectionChance(data));
    Use(ForgingChances::GetFragmentOnSuccessChance(data));
    Use(Rules::MaxDurability(data));

    const std::int32_t level = data.swordLevel;
    if (level < 0 || level > kMaxTableLevel) return;  // the command refuses these
    if (level <= kWholeTableLevel) {
        for (std::int32_t n = level; n <= 2 * level; ++n) Use(ForgingChances::GetFragmentPayout(data, n));
    } else {
        for (const std::int32_t n : {level, level + 1, level + level / 2, 2 * level - 1, 2 * level}) {
            Use(ForgingChances::GetFragmentPayout(data, n));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveJsonResult parsed = SaveJson::Read(text);
    Check(parsed.record.has_value() == (parsed.error == SaveJsonError::None));
    if (!parsed.record) {
        Check(!parsed.detail.empty());
        // A fault in the JSON text says where it is.
        if (parsed.error != SaveJsonError::WrongType) Check(parsed.detail.find(" at byte ") != std::string::npos);
        return 0;
    }
    PlayerDataClass& record = *parsed.record;
    SaveRepair::Repair(record);
    Formulas(record);

    const std::string json = SaveJson::Write(record);
    const SaveJsonResult again = SaveJson::Read(json);
    Check(again.record.has_value());
    Check(SaveJson::Write(*again.record) == json);
    return 0;
}
