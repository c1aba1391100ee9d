// The save path runs on the main thread after every forging attempt, so it must be
// lean: key derivation, encoding (JSON, both Base64 layers, derivation, cipher), a
// whole durable save with its 50th and 99th percentile, and reading back.
// FERROWIN_BENCH_DIR picks the folder the whole-save case writes in (default: a
// temporary folder under /tmp); use one on the disk whose latency you want to see.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "core/save_file.h"
#include "core/save_json.h"
#include "core/save_settings.h"
#include "platform/pbkdf2.h"

namespace {

// A record of a player some weeks in: every collection filled to its usual size.
PlayerDataClass TypicalRecord() {
    PlayerDataClass r;
    r.money = 4.56789012345678e27;
    r.gem = 1234;
    r.altagra = 56;
    r.swordLevel = 87;
    r.hammerLevel = 143;
    r.weaponFragment = 98765;
    r.highestSwordLevel = 90;
    r.preservedHighestSwordLevel = 121;
    r.preservedHighestHammerLevel = 150;
    r.costumeUnlocked.assign(11, true);
    for (const char* id : {"CopperIngot", "SilverIngot", "GoldIngot", "Whetstone", "Anvil", "Bellows", "Tongs"}) {
        r.altagraShopItemBought.Add(id);
    }
    r.ascensionCount = 14;
    r.lastAttendance = 20240601;
    r.abilityList = {{4, 1, true}, {3, 2, false}, {2, 3, false}, {4, 4, true}, {1, 5, false}, {3, 8, false}};
    r.abilityEffects.assign(8, 0.0f);
    r.UpdateAbilityEffect();
    r.constellationPoint.Set("Lamb", 31);
    r.constellationPoint.Set("BigBear", 53);
    for (int i = 0; i < 20; ++i) r.constellationBought.Add("Lamb_" + std::to_string(i));
    r.hammerTransLevel = 3;
    return r;
}

const SaveFileOptions& Options() {
    static const SaveFileOptions options{.encoded = true, .password = SaveSettings::Password()};
    return options;
}

// A fresh folder under the temporary root. Without one the bench must stop: a path it
// did not make would be removed with everything in it afterwards.
std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrowin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a temporary folder from %s: %s\n", pattern.c_str(), std::strerror(errno));
        std::abort();
    }
    return pattern;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(BenchAlloc::Count() - before), benchmark::Counter::kAvgIterations);
}

void BM_DeriveKey(benchmark::State& state) {
    const std::vector<std::uint8_t> salt(32, 7);
    const std::string password = SaveSettings::Password();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::Pbkdf2HmacSha1(password, salt, SaveFile::kKeyIterations, 32));
    }
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMicrosecond);

void BM_WriteJson(benchmark::State& state) {
    const PlayerDataClass record = TypicalRecord();
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) benchmark::DoNotOptimize(SaveJson::Write(record));
    ReportAllocations(state, before);
    state.counters["bytes"] = static_cast<double>(SaveJson::Write(record).size());
}
BENCHMARK(BM_WriteJson)->Unit(benchmark::kMicrosecond);

void BM_Encode(benchmark::State& state) {
    const PlayerDataClass record = TypicalRecord();
    std::string bytes;
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) {
        if (!SaveFile::Encode(record, Options(), &bytes).ok) state.SkipWithError("random source failed");
        benchmark::DoNotOptimize(bytes);
    }
    ReportAllocations(state, before);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

// Every save timed on its own, so that the tail (the disk flushes) shows.
void BM_WholeSave(benchmark::State& state) {
    const char* configured = std::getenv("FERROWIN_BENCH_DIR");
    std::string folder;
    if (configured != nullptr && *configured != '\0') {
        folder = std::string(configured) + "/ferrowin-bench-save";
    } else {
        folder = MakeTempFolder();
    }
    const std::string path = SaveFile::PathIn(folder);
    PlayerDataClass record = TypicalRecord();
    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        ++record.gem;  // a new record each time, as in play
        const auto start = std::chrono::steady_clock::now();
        const SaveWriteResult written = SaveFile::Write(path, record, Options());
        const auto end = std::chrono::steady_clock::now();
        if (!written.ok) {
            state.SkipWithError(written.error.c_str());
            break;
        }
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::filesystem::remove_all(folder);
    if (milliseconds.empty()) return;
    std::sort(milliseconds.begin(), milliseconds.end());
    auto percentile = [&](double p) {
        return milliseconds[std::min(milliseconds.size() - 1,
                                     static_cast<std::size_t>(p * static_cast<double>(milliseconds.size())))];
    };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = milliseconds.back();
}
BENCHMARK(BM_WholeSave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
    std::string bytes;
    SaveFile::Encode(TypicalRecord(), Options(), &bytes);
    for (auto _ : state) {
        SaveReadResult read = SaveFile::Decode(bytes, Options());
        if (!read.ok()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

void BM_ReadFile(benchmark::State& state) {
    const std::string folder = MakeTempFolder();
    const std::string path = SaveFile::PathIn(folder);
    SaveFile::Write(path, TypicalRecord(), Options());
    for (auto _ : state) {
        SaveReadResult read = SaveFile::Read(path, Options());
        if (!read.ok()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
