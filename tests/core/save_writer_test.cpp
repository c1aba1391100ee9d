// The save writer's thread and the pipeline steps it runs: one save in flight and one
// waiting, keys made ahead and never handed out twice, and the last written bytes used
// as the backup only while the file is still the one written.
#include "core/saves/save_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "core/saves/save_file.h"
#include "core/saves/save_pipeline.h"
#include "core/saves/save_settings.h"
#include "platform/file_io.h"
#include "platform/pbkdf2.h"
#include "save_test_util.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using SaveTest::Slurp;

constexpr LocalDateTime kAskedAt{.year = 2026, .month = 12, .day = 24, .hour = 9, .minute = 30, .second = 0};
constexpr const char* kKept = "save.unreadable-20261224-093000";

using SaveTest::GemsIn;
using SaveTest::Options;

std::string Encoded(int gem) {
    PlayerDataClass record;
    record.gem = gem;
    std::string bytes;
    EXPECT_TRUE(SaveFile::Encode(record, Options(), &bytes).ok);
    return bytes;
}

SaveWriter::Request RequestIn(const fs::path& folder, int gem) {
    return SaveWriter::Request{.savePath = folder / "save",
                               .backupPath = folder / "save.bak",
                               .options = Options(),
                               .bytes = Encoded(gem),
                               .askedAt = kAskedAt,
                               .queue = nullptr};
}

class SaveWriterTest : public ::testing::Test {
protected:
    void TearDown() override { SetFileFaultSeam({}); }

    TempFolder folder_{"ferrowin-writer"};
    LogCapture log_;  // keeps the reader's warnings out of the output
};

// Holds the writer inside a file call until the test opens it. A writer held past the
// deadline goes on and says so, so that a main thread that waited for the disk fails
// the test instead of hanging it.
class Gate {
public:
    void Pass() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        if (!changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; })) timedOut_ = true;
    }
    bool WaitEntered(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return entered_ >= count; });
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool timedOut() const {
        const std::lock_guard lock(mutex_);
        return timedOut_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
    bool timedOut_ = false;
};

TEST_F(SaveWriterTest, OneSaveInFlightOneWaitingAndTheNewestWins) {
    Gate gate;
    SetFileFaultSeam([&](FileCall call, const std::string&) {
        if (call == FileCall::Sync) gate.Pass();
        return 0;
    });
    SaveWriter writer;
    writer.Submit(RequestIn(folder_.path(), 1));
    ASSERT_TRUE(gate.WaitEntered(1)) << "the first save never reached the disk";
    // The writer is held inside the first save's flush: these return at once, and each
    // replaces the one waiting before it.
    writer.Submit(RequestIn(folder_.path(), 2));
    writer.Submit(RequestIn(folder_.path(), 3));
    writer.Submit(RequestIn(folder_.path(), 4));
    SaveWriter::Counts counts = writer.counts();
    EXPECT_EQ(counts.asked, 4u);
    EXPECT_EQ(counts.replaced, 2u);
    EXPECT_EQ(counts.finished, 0u);

    gate.Open();
    writer.Wait();
    EXPECT_FALSE(gate.timedOut()) << "a submit waited for the disk";
    counts = writer.counts();
    EXPECT_EQ(counts.finished, 2u);
    EXPECT_EQ(GemsIn(folder_.path() / "save"), 4);
    EXPECT_EQ(GemsIn(folder_.path() / "save.bak"), 1);
    EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST_F(SaveWriterTest, FailuresWaitForTheMainThreadOldestFirst) {
    SetFileFaultSeam([](FileCall call, const std::string&) { return call == FileCall::OpenTemporary ? ENOSPC : 0; });
    SaveWriter writer;
    writer.Submit(RequestIn(folder_.path(), 1));
    writer.Wait();
    SetFileFaultSeam([](FileCall call, const std::string&) { return call == FileCall::Rename ? EROFS : 0; });
    writer.Submit(RequestIn(folder_.path(), 2));
    writer.Wait();
    SetFileFaultSeam({});
    writer.Submit(RequestIn(folder_.path(), 3));
    writer.Wait();

    const std::vector<SaveWriter::Failure> failures = writer.TakeFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].outcome.problem, SaveProblem::DiskFull);
    EXPECT_EQ(failures[1].outcome.problem, SaveProblem::ReadOnly);
    EXPECT_EQ(failures[0].folder, folder_.path());
    EXPECT_TRUE(writer.TakeFailures().empty()) << "each failure is handed over once";
    EXPECT_EQ(GemsIn(folder_.path() / "save"), 3);
}

// Sets made ahead by the thread and sets the caller derives itself, mixed: every set's
// key belongs to its salt and the password asked for, and no salt or iv comes twice.
TEST_F(SaveWriterTest, KeysMadeAheadAreRightAndNeverHandedOutTwice) {
    SaveWriter writer;
    std::set<std::vector<std::uint8_t>> salts;
    std::set<std::vector<std::uint8_t>> ivs;
    auto check = [&](const SaveKeys& keys, const std::string& password) {
        EXPECT_EQ(Pbkdf2HmacSha1(password, keys.salt, SaveFile::kKeyIterations, 32),
                  std::vector<std::uint8_t>(keys.key.begin(), keys.key.end()));
        EXPECT_TRUE(salts.insert({keys.salt.begin(), keys.salt.end()}).second) << "a salt came twice";
        EXPECT_TRUE(ivs.insert({keys.iv.begin(), keys.iv.end()}).second) << "an iv came twice";
    };
    // Waits for the thread's set (a deadline, not a measurement).
    auto takeAhead = [&](const std::string& password) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::optional<SaveKeys> keys = writer.TakeKeys(password)) return *keys;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "no set was made ahead";
        return SaveKeys{};
    };

    const std::string password = SaveSettings::Password();
    writer.PrepareKeys(password);
    for (int i = 0; i < 12; ++i) {
        check(takeAhead(password), password);
        // Whatever is ready or not, a set the caller takes is its own.
        std::optional<SaveKeys> keys = writer.TakeKeys(password);
        if (!keys) keys = SaveFile::NewKeys(password);
        ASSERT_TRUE(keys.has_value());
        check(*keys, password);
    }

    // Sets made for one password are not handed out for another.
    for (const char* other : {"another password", "a third one"}) {
        check(takeAhead(other), other);
        if (std::optional<SaveKeys> keys = writer.TakeKeys(password)) check(*keys, password);
    }
}

// Two saves through the pipeline with the file changed (or not) between them: the
// remembered bytes become the backup only while the file is the one written.
TEST_F(SaveWriterTest, TheLastWrittenBytesStandInForTheFileOnlyWhileItIsUnchanged) {
    enum class Backup { None, First, Other };
    struct Case {
        const char* name;
        std::function<void(const fs::path& save, const std::string& other)> change;
        bool readsTheFile;
        Backup backup;
        bool keptAside;
    };
    auto putInPlace = [](const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    const Case cases[] = {
        {"untouched", [](const fs::path&, const std::string&) {}, false, Backup::First, false},
        {"another record of the same size written in place, its time set back",
         [&](const fs::path& save, const std::string& other) {
             const fs::file_time_type before = fs::last_write_time(save);
             putInPlace(save, other);
             fs::last_write_time(save, before - std::chrono::hours(1));
         },
         true, Backup::Other, false},
        {"another record renamed over it",
         [&](const fs::path& save, const std::string& other) {
             putInPlace(save.string() + ".new", other);
             fs::rename(save.string() + ".new", save);
         },
         true, Backup::Other, false},
        {"damaged in place", [&](const fs::path& save, const std::string&) { putInPlace(save, "damaged"); }, true,
         Backup::None, true},
        {"removed", [](const fs::path& save, const std::string&) { fs::remove(save); }, true, Backup::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("ferrowin-pipeline");
        const fs::path save = folder.path() / "save";
        const SavePipeline pipeline(save, folder.path() / "save.bak", Options());
        std::optional<WrittenSave> last;
        const std::string first = Encoded(11);
        const std::string other = Encoded(12);
        const std::string second = Encoded(13);
        ASSERT_EQ(first.size(), other.size());

        ASSERT_TRUE(pipeline.Write(first, kAskedAt, &last).ok());
        c.change(save, other);
        int reads = 0;
        SetFileFaultSeam([&](FileCall call, const std::string& path) {
            if (call == FileCall::OpenForRead && path == save.string()) ++reads;
            return 0;
        });
        ASSERT_TRUE(pipeline.Write(second, kAskedAt, &last).ok());
        SetFileFaultSeam({});

        EXPECT_EQ(reads > 0, c.readsTheFile);
        EXPECT_EQ(Slurp(save), second);
        switch (c.backup) {
            case Backup::None:
                EXPECT_FALSE(fs::exists(folder.path() / "save.bak"));
                break;
            case Backup::First:
                EXPECT_EQ(Slurp(folder.path() / "save.bak"), first);
                break;
            case Backup::Other:
                EXPECT_EQ(Slurp(folder.path() / "save.bak"), other);
                break;
        }
        EXPECT_EQ(fs::exists(folder.path() / kKept), c.keptAside);
    }
}

}  // namespace
