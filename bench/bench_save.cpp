// A save is asked for on the main thread after every forging attempt, so its share of
// the frame must be lean: key derivation, encoding (JSON, both Base64 layers,
// derivation, cipher), a whole durable save with its 50th and 99th percentile, the
// store's Save() on the main thread while the disk is busy (with the writer's time to
// the disk beside it), and reading back.
// FERROWIN_BENCH_DIR picks the folder the saving cases write in (default: a temporary
// folder under /tmp); use one on the disk whose latency you want to see.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "alloc_counter.h"
#include "core/saves/save_file.h"
#include "core/saves/save_json.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "platform/application.h"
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

// FERROWIN_BENCH_DIR/name when set, else a fresh temporary folder.
std::string BenchFolder(const char* name) {
    const char* configured = std::getenv("FERROWIN_BENCH_DIR");
    if (configured != nullptr && *configured != '\0') return std::string(configured) + "/" + name;
    return MakeTempFolder();
}

// The 50th, 99th and last of the sorted values, as counters named prefix_p50_ms and so on.
void ReportPercentiles(benchmark::State& state, const std::string& prefix, std::vector<double> milliseconds) {
    if (milliseconds.empty()) return;
    std::sort(milliseconds.begin(), milliseconds.end());
    auto percentile = [&](double p) {
        return milliseconds[std::min(milliseconds.size() - 1,
                                     static_cast<std::size_t>(p * static_cast<double>(milliseconds.size())))];
    };
    state.counters[prefix + "p50_ms"] = percentile(0.50);
    state.counters[prefix + "p99_ms"] = percentile(0.99);
    state.counters[prefix + "max_ms"] = milliseconds.back();
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time the calling thread has used, in milliseconds: unlike the wall
// clock it leaves out the time the thread was not running.
double ThreadCpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Another program busy on the same disk: a thread that rewrites a large file and
// flushes it, over and over, while it lives.
class DiskLoad {
public:
    static constexpr std::size_t kFileBytes = std::size_t{64} << 20;
    static constexpr std::size_t kChunkBytes = std::size_t{4} << 20;

    explicit DiskLoad(const std::string& folder) : path_(folder + "/disk-load") {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            std::fprintf(stderr, "cannot create %s: %s\n", path_.c_str(), std::strerror(errno));
            std::abort();
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~DiskLoad() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    DiskLoad(const DiskLoad&) = delete;
    DiskLoad& operator=(const DiskLoad&) = delete;

    std::uint64_t flushes() const { return flushes_.load(); }

private:
    void Run() {
        const std::vector<char> chunk(kChunkBytes, 'x');
        while (!stop_) {
            for (std::size_t at = 0; at < kFileBytes && !stop_; at += kChunkBytes) {
                if (::pwrite(fd_, chunk.data(), chunk.size(), static_cast<off_t>(at)) < 0) return;
            }
            ::fsync(fd_);
            ++flushes_;
        }
    }

    std::string path_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> flushes_{0};
    std::thread thread_;
};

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
    const std::string folder = BenchFolder("ferrowin-bench-save");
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
    ReportPercentiles(state, "", std::move(milliseconds));
}
BENCHMARK(BM_WholeSave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// SaveManager::Save() as the game calls it, one save after another as attempts end,
// while another thread keeps the disk busy. main_* is what the frame pays (encoding and
// the hand-over) on the wall clock, main_cpu_* the same in processor time (without the
// time the thread was preempted); disk_* is the time from Save() until the save is on
// the disk, taken from the Flush() that follows each save. allocs counts both threads'
// allocations per save.
void BM_StoreSaveUnderDiskLoad(benchmark::State& state) {
    const std::string folder = BenchFolder("ferrowin-bench-store");
    std::filesystem::create_directories(folder);
    Engine::Application::SetPersistentDataPath(folder);
    SaveManager::data = TypicalRecord();
    // The first saves start the writer and its keys made ahead, as the start of a game does.
    for (int i = 0; i < 3; ++i) {
        SaveManager::Save();
        SaveManager::Flush();
    }

    std::vector<double> mainMs;
    std::vector<double> mainCpuMs;
    std::vector<double> diskMs;
    mainMs.reserve(static_cast<std::size_t>(state.max_iterations));
    mainCpuMs.reserve(static_cast<std::size_t>(state.max_iterations));
    diskMs.reserve(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t flushesUnderLoad = 0;
    std::uint64_t allocations = 0;
    {
        const DiskLoad load(folder);
        for (auto _ : state) {
            ++SaveManager::data.gem;  // a new record each time, as in play
            const std::uint64_t before = BenchAlloc::Count();
            const double cpuStart = ThreadCpuMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            SaveManager::Save();
            const auto handedOver = std::chrono::steady_clock::now();
            const double cpuEnd = ThreadCpuMilliseconds();
            SaveManager::Flush();
            const auto onDisk = std::chrono::steady_clock::now();
            allocations += BenchAlloc::Count() - before;
            mainMs.push_back(Milliseconds(handedOver - start));
            mainCpuMs.push_back(cpuEnd - cpuStart);
            diskMs.push_back(Milliseconds(onDisk - start));
        }
        flushesUnderLoad = load.flushes();
    }
    const SaveWriter::Counts counts = SaveManager::WriterCounts();
    if (counts.asked != counts.finished) state.SkipWithError("a save did not reach the disk");
    Engine::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(folder);

    ReportPercentiles(state, "main_", std::move(mainMs));
    ReportPercentiles(state, "main_cpu_", std::move(mainCpuMs));
    ReportPercentiles(state, "disk_", std::move(diskMs));
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["load_fsyncs"] = static_cast<double>(flushesUnderLoad);
}
BENCHMARK(BM_StoreSaveUnderDiskLoad)->Iterations(1000)->Unit(benchmark::kMillisecond);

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
