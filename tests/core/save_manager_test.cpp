// The save store at start-up, through the real game scene on the stepped clock.
#include "core/saves/save_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/log.h"
#include "core/saves/save_file.h"
#include "core/saves/save_json.h"
#include "core/saves/save_settings.h"
#include "engine/objects/game_object.h"
#include "forging/durability/sword_durability_manager.h"
#include "platform/application.h"
#include "platform/base64.h"
#include "platform/file_io.h"
#include "platform/local_date.h"
#include "platform/push_service.h"
#include "save_test_util.h"
#include "scene/game_scene.h"
#include "scene/scene_builders.h"
#include "support/game_host.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Both constants name the same day and must change together: 2026 * 10000 + 12 * 100 + 23 =
// 20261223 is the form lastAttendance is stored in. The time matters too, because the tests expect
// damaged files to be kept under names ending in "20261223-101500", which is this date and
// 10:15:00.
constexpr LocalDateTime kDay{.year = 2026, .month = 12, .day = 23, .hour = 10, .minute = 15, .second = 0};
constexpr std::int32_t kDayNumber = 20261223;

// A push service that answers from the test, so the store's use of it can be watched.
class ScriptedPushService : public PushService {
public:
    explicit ScriptedPushService(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    // The result is set before the task is handed out, so the caller receives a task that is
    // already finished. An empty answer_ plays the failed request. The count goes up on each call,
    // which lets a test see a repeated request.
    Task<std::optional<std::string>> GetTokenAsync() override {
        ++requests;
        TaskSource<std::optional<std::string>> source;
        source.SetResult(answer_);
        return source.task();
    }
    int requests = 0;

private:
    std::optional<std::string> answer_;
};

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes can be read back as soon as this returns. Binary mode matters, since the tests compare
// damaged files byte for byte.
void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

using SaveTest::Options;

// Encodes with the options in force at the time of the call, so a password override set around it
// decides which password can open the result.
std::string Encoded(const PlayerDataClass& record) {
    std::string bytes;
    EXPECT_TRUE(SaveFile::Encode(record, Options(), &bytes).ok);
    return bytes;
}

// Decodes the file directly, without going through SaveManager, so a check never changes the live
// record. It gives no record when the file cannot be decoded. Save() can return before the file is
// written, so call Flush() first when the newest save is the one wanted.
std::optional<PlayerDataClass> ReadBack(const fs::path& path) {
    SaveReadResult result = SaveFile::Decode(Slurp(path), Options());
    return result.record;
}

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        LocalDate::SetOverride(kDay);
        // PushService takes ownership here and push_ is only a view of the object. It may be used
        // as long as this service stays the current one.
        auto push = std::make_unique<ScriptedPushService>(std::string("token-0123456789abcdef"));
        push_ = push.get();
        PushService::SetCurrent(std::move(push));
    }
    void TearDown() override {
        // The host goes first because ending the run waits for a save still in flight. Only then
        // are the fault seam, the problem handler, the date and the push service taken away, so
        // the last write does not see them change halfway.
        host_.reset();
        SetFileFaultSeam({});
        SaveManager::onSaveProblem = nullptr;
        LocalDate::SetOverride(std::nullopt);
        PushService::SetCurrent(nullptr);
        ResetStore();
    }

    // The store's state is static and outlives a host, so it has to be cleared by hand between
    // runs. A leftover instance would make the next store take itself for a second one and destroy
    // itself, and a leftover preservedGem would be credited to the next record loaded.
    static void ResetStore() {
        SaveManager::data = PlayerDataClass{};
        SaveManager::preservedGem = 0;
        SaveManager::instance = nullptr;
    }

    // Starts the game scene and waits for the saves of the start; prepare runs first with
    // the host's data folder, as if the files had been left there by an earlier run.
    void Start(const std::function<void(const fs::path&)>& prepare = {}) {
        // Without this reset, the assignment below would build the new host while the old one
        // still existed, and two games would share the static store.
        host_.reset();
        host_ = std::make_unique<GameHost>([prepare] {
            // The files must be in place before the scene is built, since the store loads them as
            // it starts. The data path is read inside the callback because it belongs to the new
            // host, which does not exist before.
            if (prepare) prepare(Application::persistentDataPath());
            GameScene::Build();
        });
        host_->Step();
        // The step runs the start, whose saves may still be on their way to the disk. Waiting here
        // lets each test read the files right after Start().
        SaveManager::Flush();
    }

    // A second run of the game on the files the current host left behind.
    void Restart(const LocalDateTime& date) {
        // Without the wait, a save asked for just before the restart could be missing from the
        // copy. Everything in the folder is then held in memory, backup and kept files included,
        // and written into the next host's folder. ResetStore() below throws the live record away,
        // so only what was saved survives, as in a real restart.
        SaveManager::Flush();
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(dir())) {
            files.emplace_back(entry.path().filename().string(), Slurp(entry.path()));
        }
        host_.reset();
        ResetStore();
        LocalDate::SetOverride(date);
        Start([files](const fs::path& folder) {
            for (const auto& [name, bytes] : files) Put(folder / name, bytes);
        });
    }

    static std::function<void(const fs::path&)> WithSave(const PlayerDataClass& record) {
        // The record is encoded now and only the bytes are captured, so later changes to the
        // record do not reach the file.
        const std::string bytes = Encoded(record);
        return [bytes](const fs::path& folder) { Put(folder / "save", bytes); };
    }

    const fs::path& dir() const { return host_->dataDir(); }

    std::unique_ptr<GameHost> host_;
    ScriptedPushService* push_ = nullptr;
};

TEST_F(SaveManagerTest, FirstStartWithNoFileRepairsRunsTheAttendanceAndWritesTheFile) {
    Start();
    const PlayerDataClass& data = SaveManager::data;
    ASSERT_NE(SaveManager::instance, nullptr);

    EXPECT_EQ(data.lastAttendance, kDayNumber);
    EXPECT_EQ(data.GetConstellationPoint("Lamb"), 1);
    EXPECT_EQ(data.GetConstellationPoint("BigBear"), 0);
    EXPECT_TRUE(data.constellationPoint.Get("BigBear").has_value());  // the grant ran, with 0 points
    EXPECT_FALSE(data.initLambPoint);
    EXPECT_FALSE(data.initBearPoint);

    std::vector<bool> costumes(11, false);
    costumes[0] = true;
    EXPECT_EQ(data.costumeUnlocked, costumes);
    EXPECT_EQ(data.abilityList, std::vector<AbilitySlot>(6));
    EXPECT_EQ(data.abilityEffects, (std::vector<float>{1, 0, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(data.swordMaxDurability, 1);
    EXPECT_EQ(SaveManager::instance->weaponUiTransform, host_->Find("World/Weapon")->transform());

    // The attendance's save wrote the file; the grants after it are in memory only.
    const std::optional<PlayerDataClass> written = ReadBack(dir() / "save");
    ASSERT_TRUE(written.has_value());
    // The written record is a snapshot from the middle of the start: the day and its Lamb point
    // are in it, while initBearPoint is still true here although the live record above already has
    // it false.
    EXPECT_EQ(written->lastAttendance, kDayNumber);
    EXPECT_EQ(written->GetConstellationPoint("Lamb"), 1);
    EXPECT_TRUE(written->initBearPoint);
    // A backup is the file a save replaced, and the first save had nothing to replace.
    EXPECT_FALSE(fs::exists(dir() / "save.bak"));
}

TEST_F(SaveManagerTest, AnOlderFileWithoutTheNewerMembersGetsTheirNewRecordValues) {
    // The members of an early version: no abilityList, abilityEffects, constellationPoint,
    // hammerTransLevel, grant flags or costume list.
    const std::string json =
        R"({"money":2500.0,"gem":12,"altagra":3,"swordLevel":9,"hammerLevel":4,"weaponFragment":40,)"
        R"("swordDurability":1,"swordMaxDurability":1,"highestSwordLevel":21,"preservedHighestSwordLevel":21,)"
        R"("lastAttendance":20261222})";
    // The JSON is wrapped by hand because Encoded() would write a complete record, with the newer
    // members in it, and the test needs them to be absent.
    const std::string file = SaveTest::WrapEncoded(std::string(SaveTest::kBom) + json, SaveSettings::Password());
    Start([file](const fs::path& folder) { Put(folder / "save", file); });

    const PlayerDataClass& data = SaveManager::data;
    EXPECT_EQ(data.money, 2500.0);
    EXPECT_EQ(data.gem, 12);
    EXPECT_EQ(data.swordLevel, 9);
    EXPECT_EQ(data.costumeUnlocked.size(), 11u);
    EXPECT_TRUE(data.costumeUnlocked[0]);
    EXPECT_EQ(data.abilityList, std::vector<AbilitySlot>(6));
    EXPECT_EQ(data.abilityEffects, (std::vector<float>{1, 0, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(data.hammerTransLevel, 0);
    // A new day: one Lamb point from the attendance, none more from the grant, and the
    // record of 21 is worth (21 - 13) / 2 = 4 BigBear points, once.
    EXPECT_EQ(data.GetConstellationPoint("Lamb"), 1);
    EXPECT_EQ(data.GetConstellationPoint("BigBear"), 4);
    EXPECT_FALSE(data.initBearPoint);
}

TEST_F(SaveManagerTest, TheAttendanceCountsOncePerLocalDay) {
    Start();
    const std::string firstFile = Slurp(dir() / "save");

    Restart(kDay);  // the same day
    EXPECT_EQ(SaveManager::data.GetConstellationPoint("Lamb"), 1);
    // Comparing bytes is enough to prove that no save ran. Each save uses a new salt and iv, so
    // even an unchanged record would give a different file.
    EXPECT_EQ(Slurp(dir() / "save"), firstFile) << "a start without a change must not save";

    SaveManager::data.watchAdsToGetGemCount = 3;
    SaveManager::data.canShare = false;
    SaveManager::Save();
    // The day number rises from 20261223 to 20261224, so the attendance runs: it adds the second
    // Lamb point and resets the daily members that were changed and saved above.
    Restart(LocalDateTime{.year = 2026, .month = 12, .day = 24});
    EXPECT_EQ(SaveManager::data.GetConstellationPoint("Lamb"), 2);
    EXPECT_EQ(SaveManager::data.lastAttendance, 20261224);
    EXPECT_EQ(SaveManager::data.watchAdsToGetGemCount, 0);
    EXPECT_TRUE(SaveManager::data.canShare);
    EXPECT_EQ(ReadBack(dir() / "save")->GetConstellationPoint("Lamb"), 2);

    // A clock set back gives nothing until the stored day has passed again.
    Restart(LocalDateTime{.year = 2026, .month = 12, .day = 20});
    EXPECT_EQ(SaveManager::data.GetConstellationPoint("Lamb"), 2);
    EXPECT_EQ(SaveManager::data.lastAttendance, 20261224);
}

TEST_F(SaveManagerTest, BigBearGrantCountsTheOddRecordsFromFifteen) {
    struct Case {
        std::int32_t record;
        bool initBearPoint;
        std::int32_t points;
    };
    // The grant is (record - 13) / 2 in whole numbers and never below 0: 27 gives 14 / 2 = 7, 15
    // and 16 both give 1, 14 gives 0, and a record of 0 gives 0 and not a negative count. The last
    // case has its flag already cleared, so a record of 27 earns nothing more.
    for (const Case c : {Case{27, true, 7}, Case{14, true, 0}, Case{0, true, 0}, Case{15, true, 1}, Case{16, true, 1},
                         Case{13, true, 0}, Case{27, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "record " << c.record << ", initBearPoint " << c.initBearPoint);
        ResetStore();
        PlayerDataClass record;
        record.preservedHighestSwordLevel = c.record;
        record.initBearPoint = c.initBearPoint;
        record.lastAttendance = kDayNumber;  // no attendance in the way
        // With the Lamb grant switched off as well as the attendance, the Lamb count must stay 0,
        // which shows that the BigBear grant leaves it alone.
        record.initLambPoint = false;
        Start(WithSave(record));
        EXPECT_EQ(SaveManager::data.GetConstellationPoint("BigBear"), c.points);
        EXPECT_FALSE(SaveManager::data.initBearPoint);
        EXPECT_EQ(SaveManager::data.GetConstellationPoint("Lamb"), 0);
    }
}

TEST_F(SaveManagerTest, GemsCreditedBeforeTheStoreExistsArriveAtTheLoadAndAreSaved) {
    // With no live store, the gems wait in preservedGem and the record is left alone, because the
    // load would overwrite it. The load then adds them to what the file holds, 5 + 30 = 35, and
    // clears the counter so that they are not credited again.
    SaveManager::AddGem(30);
    EXPECT_EQ(SaveManager::preservedGem, 30);
    EXPECT_EQ(SaveManager::data.gem, 0);

    PlayerDataClass record;
    record.gem = 5;
    record.lastAttendance = kDayNumber;  // so that only the gem credit saves
    Start(WithSave(record));
    EXPECT_EQ(SaveManager::data.gem, 35);
    EXPECT_EQ(SaveManager::preservedGem, 0);
    EXPECT_EQ(ReadBack(dir() / "save")->gem, 35);

    // Once live, gems go straight into the record and the file.
    SaveManager::AddGem(100);
    SaveManager::Flush();
    EXPECT_EQ(SaveManager::data.gem, 135);
    EXPECT_EQ(ReadBack(dir() / "save")->gem, 135);
}

TEST_F(SaveManagerTest, GemCountersSaturateInsteadOfWrapping) {
    // Three additions are held at the limit in turn: the waiting counter with 10 more on top of
    // the maximum, the load that adds the full counter to a record of 1000, and the credit of 5 to
    // the live record.
    SaveManager::AddGem(std::numeric_limits<std::int32_t>::max());
    SaveManager::AddGem(10);
    EXPECT_EQ(SaveManager::preservedGem, std::numeric_limits<std::int32_t>::max());

    PlayerDataClass record;
    record.gem = 1000;
    Start(WithSave(record));
    EXPECT_EQ(SaveManager::data.gem, std::numeric_limits<std::int32_t>::max());
    SaveManager::AddGem(5);
    EXPECT_EQ(SaveManager::data.gem, std::numeric_limits<std::int32_t>::max());
}

// Money that is no finite number (only an edited file holds one) starts again at 0.
TEST_F(SaveManagerTest, LoadRepairsDurabilityAndMoneyThatIsNoFiniteNumber) {
    struct Case {
        std::int32_t durability;
        double money;
        std::int32_t expectedDurability;
        double expectedMoney;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A durability of 0 or -5 is raised to 1, while 3 is left alone. Infinity of either sign and
    // NaN become 0, but 1e20 is large and still finite, so it must be kept. The second case has
    // only a bad durability, which shows that the two repairs do not depend on each other.
    for (const Case c : {Case{0, inf, 1, 0.0}, Case{-5, 100.0, 1, 100.0}, Case{1, -inf, 1, 0.0},
                         Case{1, std::numeric_limits<double>::quiet_NaN(), 1, 0.0}, Case{3, 1e20, 3, 1e20}}) {
        SCOPED_TRACE(testing::Message() << "durability " << c.durability << ", money " << c.money);
        ResetStore();
        PlayerDataClass record;
        record.swordDurability = c.durability;
        record.money = c.money;
        Start(WithSave(record));
        EXPECT_EQ(SaveManager::data.swordDurability, c.expectedDurability);
        EXPECT_EQ(SaveManager::data.money, c.expectedMoney);
    }
}

TEST_F(SaveManagerTest, EachSaveKeepsThePreviousGoodFileAsTheBackup) {
    Start();
    SaveManager::data.gem = 1;
    SaveManager::Save();
    // This wait is needed for the result below. A save still waiting for the writer can be
    // replaced by a newer one, and then the record with gem 1 might never reach the disk to become
    // the backup.
    SaveManager::Flush();
    SaveManager::data.gem = 2;
    SaveManager::Save();
    SaveManager::Flush();
    EXPECT_EQ(ReadBack(dir() / "save")->gem, 2);
    EXPECT_EQ(ReadBack(dir() / "save.bak")->gem, 1);
}

TEST_F(SaveManagerTest, AnUnreadableSaveIsKeptAsideAndTheBackupLoaded) {
    PlayerDataClass good;
    good.gem = 77;
    good.swordLevel = 12;
    // With today's attendance already counted, the start has no new day to credit, so the values
    // checked below are those of the backup itself.
    good.lastAttendance = kDayNumber;
    const std::string goodBytes = Encoded(good);
    const std::string damaged = "this is not a save file";
    LogCapture log;
    Start([&](const fs::path& folder) {
        Put(folder / "save", damaged);
        Put(folder / "save.bak", goodBytes);
    });

    EXPECT_EQ(SaveManager::data.gem, 77);
    EXPECT_EQ(SaveManager::data.swordLevel, 12);
    EXPECT_EQ(Slurp(dir() / "save.unreadable-20261223-101500"), damaged);
    EXPECT_EQ(log.Count(LogLevel::Warning, "save.unreadable-20261223-101500"), 1);
    // Loading from the backup must leave it untouched, since it is the only good copy at this
    // point.
    EXPECT_EQ(Slurp(dir() / "save.bak"), goodBytes);

    // The next saves write "save" again; the kept file stays.
    SaveManager::data.gem = 78;
    SaveManager::Save();
    SaveManager::Flush();
    EXPECT_EQ(ReadBack(dir() / "save")->gem, 78);
    // The damaged file must not push the good record out of the backup: "save" now holds 78 and
    // "save.bak" still 77.
    EXPECT_EQ(ReadBack(dir() / "save.bak")->gem, 77);
    EXPECT_EQ(Slurp(dir() / "save.unreadable-20261223-101500"), damaged);
}

TEST_F(SaveManagerTest, AMissingSaveBesideAGoodBackupLoadsTheBackup) {
    // What a crash between keeping a damaged file aside and the next save leaves.
    PlayerDataClass good;
    good.gem = 41;
    Start([bytes = Encoded(good)](const fs::path& folder) { Put(folder / "save.bak", bytes); });
    EXPECT_EQ(SaveManager::data.gem, 41);
}

TEST_F(SaveManagerTest, WithBothFilesUnreadableANewRecordStartsAndBothAreKept) {
    struct Case {
        const char* name;
        std::string save;
        std::string backup;
    };
    PlayerDataClass other;
    other.gem = 9;
    // The override lasts for this one encoding. The file is well formed, but the store, which uses
    // the normal password again, cannot open it.
    SaveSettings::SetPasswordOverride("another password");
    const std::string wrongPassword = Encoded(other);
    SaveSettings::SetPasswordOverride(std::nullopt);
    const std::string badJson =
        SaveTest::WrapEncoded(std::string(SaveTest::kBom) + "{\"gem\":", SaveSettings::Password());

    // The cases fail at different stages of reading: bytes that are no save at all, a whole file
    // under another password, a file that decrypts well but whose JSON stops after "gem":, and
    // text that is not Base64.
    for (const Case& c : {Case{"garbage and a wrong password", "\x01\x02\x03", wrongPassword},
                          Case{"bad JSON in a good cipher text and garbage", badJson, "!!!!"}}) {
        SCOPED_TRACE(c.name);
        ResetStore();
        SaveManager::data.gem = 500;  // whatever was in memory is not kept either
        Start([c](const fs::path& folder) {
            Put(folder / "save", c.save);
            Put(folder / "save.bak", c.backup);
        });
        EXPECT_EQ(SaveManager::data.gem, 0);
        EXPECT_EQ(SaveManager::data.GetConstellationPoint("Lamb"), 1);
        EXPECT_EQ(Slurp(dir() / "save.unreadable-20261223-101500"), c.save);
        EXPECT_EQ(Slurp(dir() / "save.bak.unreadable-20261223-101500"), c.backup);
        ASSERT_TRUE(ReadBack(dir() / "save").has_value()) << "the attendance saved the new record";
    }
}

TEST_F(SaveManagerTest, KeptFilesNeverReplaceEachOther) {
    // Two damaged starts in the same second keep both files.
    Start([](const fs::path& folder) { Put(folder / "save", "first"); });
    // Start() has already waited for its saves, so no write in flight can replace this file. The
    // clock is fixed, so the second load wants the same kept name as the first and has to move on
    // to the one ending in "-2".
    Put(dir() / "save", "second");
    SaveManager::Load();
    EXPECT_EQ(Slurp(dir() / "save.unreadable-20261223-101500"), "first");
    EXPECT_EQ(Slurp(dir() / "save.unreadable-20261223-101500-2"), "second");
}

TEST_F(SaveManagerTest, ASaveThatBecameUnreadableIsKeptBeforeItIsReplaced) {
    Start();
    // The store last saw a good file, so the damage can only be noticed when the next save looks
    // at what it is about to replace.
    Put(dir() / "save", "damaged while running");
    SaveManager::data.gem = 3;
    SaveManager::Save();
    SaveManager::Flush();
    EXPECT_EQ(Slurp(dir() / "save.unreadable-20261223-101500"), "damaged while running");
    EXPECT_EQ(ReadBack(dir() / "save")->gem, 3);
}

TEST_F(SaveManagerTest, ACrashAtAnyStepOfASaveLeavesAReadableRecord) {
    // Old record on disk (with its backup), then a save of a new one that "dies" before
    // the k-th file step; whatever is left must load as the old or the new record.
    for (int crashAt = 0;; ++crashAt) {
        SCOPED_TRACE(testing::Message() << "crash before step " << crashAt);
        ResetStore();
        Start();
        SaveManager::data.gem = 1;
        SaveManager::Save();
        SaveManager::Flush();
        SaveManager::data.gem = 2;
        int step = 0;
        bool crashed = false;
        SetAtomicWriteFaultHook([&](AtomicWriteStep) {
            // The first crashAt steps go through and each later one crashes. With crashAt 2, steps
            // 0 and 1 run and step 2 dies.
            if (step++ < crashAt) return WriteFault::None;
            crashed = true;
            return WriteFault::Crash;
        });
        SaveManager::Save();
        // The hook uses step and crashed, which are locals of this round. The save must be through
        // before the hook is removed and before crashed is read below.
        SaveManager::Flush();
        SetAtomicWriteFaultHook({});

        // The live record still holds gem 2. Clearing it first means that a load which finds
        // nothing shows up as 0 and fails the check.
        SaveManager::data = PlayerDataClass{};
        SaveManager::Load();
        const std::int32_t gem = SaveManager::data.gem;
        EXPECT_TRUE(gem == 1 || gem == 2) << "loaded gem " << gem;
        if (!crashed) {
            EXPECT_EQ(gem, 2);
            break;
        }
        // Stops the test if a save never gets through without a crash, which would otherwise loop
        // forever.
        ASSERT_LT(crashAt, 50);
    }
}

// A disk slower than the saves: every flush (fsync) waits until the disk is opened, then
// a few milliseconds more. It keeps what each save's temporary file held at its flush.
class SlowDisk {
public:
    SlowDisk() {
        SetFileFaultSeam([this](FileCall call, const std::string& path) {
            if (call == FileCall::Sync) Flush(path);
            // Returning 0 lets the call go on as usual; the tests below return an errno value to
            // make it fail.
            return 0;
        });
    }
    // The seam holds a pointer to this object, so the writer must be idle when it is destroyed.
    // The test calls SaveManager::Flush() before its block ends.
    ~SlowDisk() { SetFileFaultSeam({}); }
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    // Whether the writer is inside a flush now.
    bool busy() const { return busy_.load() > 0; }
    // Waits until the writer is inside a flush (with a deadline).
    bool WaitBusy() {
        // The writer raises busy_ and notifies under the same mutex, so a flush that begins
        // between the check and the wait is not missed.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return busy_.load() > 0; });
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        // The disk stays open from here on. Later flushes do not wait for it and only take their
        // few milliseconds.
        open_ = true;
        changed_.notify_all();
    }
    // True when a flush gave up waiting: the main thread must have waited for the disk.
    bool timedOut() const {
        const std::lock_guard lock(mutex_);
        return timedOut_;
    }
    std::vector<std::string> flushedSaves() const {
        const std::lock_guard lock(mutex_);
        return flushedSaves_;
    }

private:
    // Runs on the writer's side of a save. The file is read before the wait, so the list follows
    // the order in which saves reached their flush. Other files are held up in the same way, but
    // only names starting with "save.tmp-" are recorded. Waiting releases the mutex, which lets
    // the test call Open() meanwhile.
    void Flush(const std::string& path) {
        std::unique_lock lock(mutex_);
        ++busy_;
        changed_.notify_all();
        if (fs::path(path).filename().string().starts_with("save.tmp-")) flushedSaves_.push_back(Slurp(path));
        if (!changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; })) timedOut_ = true;
        // The lock is given up before the pause so that the test thread can use the other methods
        // during it. busy_ drops only afterwards, so the pause still counts as being inside the
        // flush.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --busy_;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> busy_{0};
    bool open_ = false;
    bool timedOut_ = false;
    std::vector<std::string> flushedSaves_;
};

TEST_F(SaveManagerTest, SavesFasterThanTheDiskKeepTheNewestAndNeverWaitForIt) {
    Start();
    // The counters already include the saves of the start, so only differences from this point are
    // used.
    const SaveWriter::Counts before = SaveManager::WriterCounts();
    int returnedWhileWriting = 0;
    std::vector<std::string> flushed;
    {
        SlowDisk disk;
        for (int gem = 1; gem <= 50; ++gem) {
            SaveManager::data.gem = gem;
            SaveManager::Save();
            // This count comes before Open() in the same pass. The writer is certainly held for
            // saves 2 to 25, which gives the 24 expected below; after that it depends on timing,
            // so 24 is a lower bound.
            if (disk.busy()) ++returnedWhileWriting;
            if (gem == 1) {
                ASSERT_TRUE(disk.WaitBusy()) << "the first save never reached the disk";
            }
            // Until here the disk holds the writer in its first flush.
            if (gem == 25) disk.Open();
            // The start already left a good file, so there must be a readable "save" at every
            // moment, also while the writer is replacing it in later passes.
            ASSERT_TRUE(ReadBack(dir() / "save").has_value()) << "save was not whole after save " << gem;
            if (fs::exists(dir() / "save.bak")) {
                ASSERT_TRUE(ReadBack(dir() / "save.bak").has_value()) << "save.bak was not whole after save " << gem;
            }
        }
        SaveManager::Flush();
        EXPECT_FALSE(disk.timedOut()) << "a save waited for the disk";
        flushed = disk.flushedSaves();
    }
    EXPECT_GE(returnedWhileWriting, 24) << "saves 2 to 25 return while the writer is held in a flush";
    EXPECT_EQ(ReadBack(dir() / "save")->gem, 50);

    const SaveWriter::Counts after = SaveManager::WriterCounts();
    const std::uint64_t asked = after.asked - before.asked;
    const std::uint64_t replaced = after.replaced - before.replaced;
    const std::uint64_t finished = after.finished - before.finished;
    EXPECT_EQ(asked, 50u);
    EXPECT_GT(replaced, 0u) << "the saves came faster than the disk";
    // Every request ends in one of two ways, so if 10 of the 50 were finished, the other 40 must
    // have been replaced by newer ones.
    EXPECT_EQ(finished + replaced, asked) << "a save was lost without a newer one replacing it";

    // What reached the disk, in order: always a newer record, the newest last, and a
    // salt and iv of its own each time.
    ASSERT_EQ(flushed.size(), finished);
    std::set<std::vector<std::uint8_t>> headers;
    int previous = 0;
    for (const std::string& bytes : flushed) {
        const SaveReadResult read = SaveFile::Decode(bytes, Options());
        ASSERT_TRUE(read.ok()) << read.detail;
        EXPECT_GT(read.record->gem, previous);
        previous = read.record->gem;
        // The Base64 text begins after the first three bytes of the file. The first 64 decoded
        // bytes are the salt and iv compared here.
        const std::optional<std::vector<std::uint8_t>> packed = Base64::Decode(std::string_view(bytes).substr(3));
        ASSERT_TRUE(packed && packed->size() > 64);
        // insert() reports false when the same 64 bytes are already in the set, which is how a
        // repeated pair is caught.
        EXPECT_TRUE(headers.insert({packed->begin(), packed->begin() + 64}).second) << "salt and iv used twice";
    }
    EXPECT_EQ(previous, 50);
}

TEST_F(SaveManagerTest, AFailedSaveIsReportedOnTheMainThreadAtTheNextFrame) {
    Start();
    std::mutex mutex;
    std::vector<std::pair<SaveProblem, std::thread::id>> raised;
    // Returns a copy made under the lock. The lock is needed because a handler called from the
    // writer's thread is the very mistake this test looks for.
    auto raisedSoFar = [&] {
        const std::lock_guard lock(mutex);
        return raised;
    };
    SaveManager::onSaveProblem = [&](SaveProblem problem, const fs::path&) {
        const std::lock_guard lock(mutex);
        raised.emplace_back(problem, std::this_thread::get_id());
    };
    SetFileFaultSeam([](FileCall call, const std::string&) { return call == FileCall::OpenTemporary ? ENOSPC : 0; });
    // Read before Save(), because the writer could be done before a later read. A failed save
    // counts as finished too, so the loop below ends although nothing was written.
    const std::uint64_t finished = SaveManager::WriterCounts().finished;
    SaveManager::Save();
    // The writer is done when the count moves (a deadline, not a measurement).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SaveManager::WriterCounts().finished == finished && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(SaveManager::WriterCounts().finished, finished);
    // No frame has run since the save failed, so the failure must still be waiting for the main
    // thread.
    EXPECT_TRUE(raisedSoFar().empty()) << "the writer's thread raised the notice";

    host_->Step();
    const std::vector<std::pair<SaveProblem, std::thread::id>> seen = raisedSoFar();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, SaveProblem::DiskFull);
    EXPECT_EQ(seen[0].second, std::this_thread::get_id());
}

// Each returns only when the save before it is through: its failure is reported by then.
TEST_F(SaveManagerTest, LoadingASceneLoadAndTheEndOfTheRunWaitForTheSaveInFlight) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"loading", [] { SaveManager::Load(); }},
        {"a scene load",
         [this] {
             host_->runtime().RegisterScene("Other", [] {});
             host_->runtime().LoadScene("Other");
         }},
        {"the end of the run", [this] { host_.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStore();
        Start();
        // Only the flush of the save's temporary file fails, so each round gives exactly one
        // error.
        SetFileFaultSeam([](FileCall call, const std::string& path) {
            return call == FileCall::Sync && fs::path(path).filename().string().starts_with("save.tmp-") ? EIO : 0;
        });
        LogCapture log;
        // No Flush() follows on purpose. The error can only be relied on to be in the log after
        // act() if act() itself waited for the writer.
        SaveManager::Save();
        c.act();
        EXPECT_EQ(log.Count(LogLevel::Error, "Saving failed (write error)"), 1);
        // Removed before the next round, whose start has to save normally.
        SetFileFaultSeam({});
    }
}

TEST_F(SaveManagerTest, ASecondSaveManagerDestroysItselfAndLeavesTheLiveOneAlone) {
    Start();
    SaveManager* live = SaveManager::instance;
    SaveManager::data.gem = 1234;  // not saved: a second Load would lose it

    GameObject* second = GameObject::Create("SaveManager2");
    second->AddComponent<SaveManager>();
    host_->Step();
    EXPECT_EQ(SaveManager::instance, live);
    EXPECT_EQ(SaveManager::data.gem, 1234);
    // The whole object must be gone after the step, not just its component, while the first
    // store's object remains.
    EXPECT_EQ(host_->runtime().Find("SaveManager2"), nullptr);
    EXPECT_NE(host_->runtime().Find("SaveManager"), nullptr);
}

TEST_F(SaveManagerTest, TheStoreSurvivesASceneChange) {
    Start();
    SaveManager* live = SaveManager::instance;
    host_->runtime().RegisterScene("Other", [] {});
    host_->runtime().LoadScene("Other");
    host_->Step();
    EXPECT_EQ(SaveManager::instance, live);
}

TEST_F(SaveManagerTest, StartAsksForThePushTokenOnceAndNeitherLogsNorStoresIt) {
    LogCapture log;
    Start();
    host_->Step(3);
    EXPECT_EQ(push_->requests, 1);
    EXPECT_FALSE(log.Contains("token-0123456789abcdef"));
    EXPECT_EQ(Slurp(dir() / "save").find("token"), std::string::npos);
    // The file is encoded, so searching its bytes would only find a token stored beside the
    // record. The record's JSON is searched as well, where a stored token would be readable.
    EXPECT_EQ(SaveJson::Write(SaveManager::data).find("token-0123456789abcdef"), std::string::npos);
}

TEST_F(SaveManagerTest, AFailedTokenRequestIsLoggedAndChangesNothing) {
    // This takes the place of the service from SetUp(), so push_ must not be used in this test.
    PushService::SetCurrent(std::make_unique<ScriptedPushService>(std::nullopt));
    LogCapture log;
    Start();
    const PlayerDataClass before = SaveManager::data;
    const std::string file = Slurp(dir() / "save");
    host_->Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "push-notification token request failed"), 1);
    EXPECT_EQ(SaveManager::data, before);
    EXPECT_EQ(Slurp(dir() / "save"), file);
}

TEST_F(SaveManagerTest, WithoutADurabilityManagerTheStoreLogsAndStillStarts) {
    LogCapture log;
    // Start() would build the whole game scene with its durability manager. Only the store is
    // built here, so it has to report the missing manager and still load and run the attendance.
    host_ = std::make_unique<GameHost>([] {
        GameSceneContext ctx;
        BuildSaveStore(ctx);
    });
    host_->Step();
    ASSERT_NE(SaveManager::instance, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "No SwordDurabilityManager"), 1);
    EXPECT_EQ(SaveManager::data.GetConstellationPoint("Lamb"), 1);
}

TEST(SaveManagerEncodeFlag, OnlyTheDevelopmentSwitchInTheWindowsEditorTurnsEncodingOff) {
    // The three low bits of the number run through all eight combinations. Only 7, with all three
    // set, turns encoding off.
    for (int bits = 0; bits < 8; ++bits) {
        const bool develop = (bits & 1) != 0, editor = (bits & 2) != 0, windows = (bits & 4) != 0;
        EXPECT_EQ(SaveManager::EncodeFlag(develop, editor, windows), bits != 7) << develop << editor << windows;
    }
    // This build is no Windows editor, whatever the switches say.
    Application::set_isEditor(true);
    EXPECT_TRUE(SaveManager::EncodeFlag());
    // The switch is static, so it is put back for the tests that run after this one.
    Application::set_isEditor(false);
}

TEST(DesktopPushService, MakesOneTokenAndKeepsIt) {
    SaveTest::TempFolder folder;
    DesktopPushService service(folder.path());
    Task<std::optional<std::string>> first = service.GetTokenAsync();  // no runtime: done at once
    ASSERT_TRUE(first.IsDone());
    ASSERT_TRUE(first.result().has_value());
    const std::string token = *first.result();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);

    EXPECT_EQ(fs::status(folder / DesktopPushService::kFileName).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A second service on the same folder gives the same token, so it comes from the file and not
    // from the first object's memory. Another folder below gives a different one.
    EXPECT_EQ(DesktopPushService(folder.path()).LoadOrCreateToken(), token);
    SaveTest::TempFolder other;
    EXPECT_NE(DesktopPushService(other.path()).LoadOrCreateToken(), token);

    // A damaged file is replaced by a new token.
    Put(folder / DesktopPushService::kFileName, "short");
    // The same object is asked again, so the file has to be read anew on each call and its
    // contents checked: five characters are no token of 64.
    const std::optional<std::string> replaced = service.LoadOrCreateToken();
    ASSERT_TRUE(replaced.has_value());
    EXPECT_NE(*replaced, token);
    EXPECT_EQ(Slurp(folder / DesktopPushService::kFileName), *replaced + "\n");
}

TEST(DesktopPushService, CompletesThroughTheMainThreadQueueWhenARuntimeRuns) {
    SaveTest::TempFolder folder;
    GameHost host;
    DesktopPushService service(folder.path());
    Task<std::optional<std::string>> task = service.GetTokenAsync();
    // With a runtime present the result is delivered by the main thread's queue, so the task stays
    // open until a frame has run.
    EXPECT_FALSE(task.IsDone());
    host.Step();
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.result().has_value());
}

TEST(DesktopPushService, NoTokenWhenItCannotBeKept) {
    SaveTest::TempFolder folder;
    Put(folder / "file", "x");
    LogCapture log;
    // "file" is a regular file, so no folder can exist beneath it and the token cannot be stored.
    // The service must then return none, since a token that is not kept would change with each
    // start.
    EXPECT_EQ(DesktopPushService(fs::path(folder / "file") / "sub").LoadOrCreateToken(), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning, "No push token"), 1);
}

}  // namespace
