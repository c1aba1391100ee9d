// The desktop cloud slot: which folders may hold it, and its entry file on the disk.
#include "platform/cloud_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/objects/runtime.h"
#include "engine/time/clock.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line runs.
void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The order of a directory listing is unspecified, so the result is fit for direct comparison only
// when one name is expected.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

class CloudStoreFiles : public ::testing::Test {
protected:
    TempFolder root{"ferrowin-cloud"};
    // Members are initialised in the order they are declared, so root must stay above the two
    // paths built from it.
    fs::path data = root.path() / "data";
    fs::path cloud = root.path() / "cloud";

    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(cloud);
    }
};

// The sibling's path begins with the same characters as the data folder's, so comparing plain text
// prefixes would wrongly refuse it. The link has the opposite trap: its path looks outside until
// it is resolved.
TEST_F(CloudStoreFiles, OnlyAChosenExistingFolderOutsideTheDataFolderMayHoldTheSlot) {
    fs::create_directories(data / "inner" / "deeper");
    fs::create_directories(root.path() / "data-sibling");
    fs::create_symlink(data / "inner", root.path() / "link-into-data");
    Put(root.path() / "a-file", "x");
    struct Case {
        const char* what;
        fs::path folder;
        bool usable;
    };
    const std::vector<Case> cases{
        {"none chosen", fs::path(), false},
        {"a relative path", fs::path("cloud"), false},
        {"a folder that does not exist", root.path() / "missing", false},
        {"a file", root.path() / "a-file", false},
        {"the data folder", data, false},
        {"the data folder with a trailing separator", data.string() + "/", false},
        {"the data folder by a detour", data / "inner" / "..", false},
        {"inside the data folder", data / "inner" / "deeper", false},
        {"inside the data folder through a link", root.path() / "link-into-data", false},
        {"a folder beside it", cloud, true},
        {"a sibling whose name starts like it", root.path() / "data-sibling", true},
        {"the folder holding the data folder", root.path(), true},
    };
    for (const Case& c : cases) {
        // The result is the reason a folder is refused; no value means it is usable.
        const std::optional<std::string> problem = CloudFolderProblem(c.folder, data);
        EXPECT_EQ(!problem.has_value(), c.usable) << c.what << ": " << problem.value_or("usable");
    }
}

TEST_F(CloudStoreFiles, AnEntryGoesBackAndForthByteForByteAndReplacesTheOldOneWithNoTemporaryLeft) {
    using namespace std::string_literals;
    // The s suffix keeps the zeros inside and at the end. The byte order mark, the CR LF and the
    // zeros would expose any text conversion on the way.
    const std::string first = "\xEF\xBB\xBF first text\r\n\0with a zero\0"s;
    // Guards the test data: 3 bytes of mark, 11 of text, CR LF, a zero, 11 of text and a last zero
    // make 29. Cut at the first zero it would be 16.
    ASSERT_EQ(first.size(), 29u);
    ASSERT_TRUE(DesktopCloudStore::SaveNow(cloud, data, {{"save", first}}).ok);
    EXPECT_EQ(DesktopCloudStore::LoadNow(cloud, data).entries, (std::map<std::string, std::string>{{"save", first}}));

    const std::string second(5000, 'b');
    ASSERT_TRUE(DesktopCloudStore::SaveNow(cloud, data, {{"save", second}}).ok);
    // The folder must hold the entry alone, so a temporary file left by either save would show up
    // here.
    EXPECT_EQ(Names(cloud), std::vector<std::string>{"save"});
    EXPECT_EQ(Slurp(cloud / "save"), second);

    const CloudLoadResult loaded = DesktopCloudStore::LoadNow(cloud, data);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.entries, (std::map<std::string, std::string>{{"save", second}}));
    EXPECT_TRUE(fs::is_empty(data)) << "nothing of the slot goes to the data folder";
}

// A stray file is neither reported as an entry nor treated as a failure.
TEST_F(CloudStoreFiles, AnEmptySlotHasNoEntriesAndOtherFilesInTheFolderAreNoEntries) {
    Put(cloud / "notes.txt", "a sync service's own file");
    const CloudLoadResult loaded = DesktopCloudStore::LoadNow(cloud, data);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_TRUE(loaded.entries.empty());
}

TEST_F(CloudStoreFiles, WhatTheSlotCannotKeepOrReadIsAnErrorAndLeavesTheEntryAsItWas) {
    // Every refused save below must leave these bytes alone, so the checks have to happen before
    // the old entry is touched.
    Put(cloud / "save", "kept");
    struct Case {
        const char* what;
        std::map<std::string, std::string> entries;
    };
    const std::vector<Case> cases{
        {"an unknown key", {{"other", "x"}}},
        {"a key that is a path", {{"../save", "x"}}},
        {"an entry over the cap", {{"save", std::string(DesktopCloudStore::kMaxEntryBytes + 1, 'x')}}},
    };
    for (const Case& c : cases) {
        const CloudStoreResult stored = DesktopCloudStore::SaveNow(cloud, data, c.entries);
        EXPECT_FALSE(stored.ok) << c.what;
        EXPECT_FALSE(stored.error.empty()) << c.what;
        EXPECT_EQ(Slurp(cloud / "save"), "kept") << c.what;
    }
    // This is where "../save" would land if the key were joined to the cloud folder unchecked.
    EXPECT_FALSE(fs::exists(root.path() / "save"));
    EXPECT_FALSE(DesktopCloudStore::SaveNow(data, data, {{"save", "x"}}).ok) << "the data folder is no slot";
    EXPECT_FALSE(fs::exists(data / "save"));
}

TEST_F(CloudStoreFiles, AnEntryThatIsNoSmallFileIsAnErrorNotAHang) {
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases{
        {"over the cap", [](const fs::path& p) { Put(p, std::string(DesktopCloudStore::kMaxEntryBytes + 1, 'x')); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : cases) {
        // Each maker needs the name to be free: mkfifo, for one, fails if it exists. remove_all
        // copes with a file, a folder, a pipe or nothing at all.
        fs::remove_all(cloud / "save");
        make(cloud / "save");
        const CloudLoadResult loaded = DesktopCloudStore::LoadNow(cloud, data);
        EXPECT_FALSE(loaded.ok) << what;
        EXPECT_TRUE(loaded.entries.empty()) << what;
    }
    fs::remove_all(cloud / "save");
    EXPECT_TRUE(DesktopCloudStore::LoadNow(cloud, data).ok) << "no entry";
    // The cap is inclusive: kMaxEntryBytes loads, while one byte more was refused above.
    Put(cloud / "save", std::string(DesktopCloudStore::kMaxEntryBytes, 'x'));
    EXPECT_TRUE(DesktopCloudStore::LoadNow(cloud, data).ok) << "exactly at the cap";
}

TEST_F(CloudStoreFiles, TheCallsRunOnAWorkerAndAnswerThroughTheMainThreadQueue) {
    Runtime runtime(std::make_unique<SteppedClock>());
    fs::path chosen = cloud;
    // The store gets functions instead of paths. The first captures chosen by reference, so
    // changing the variable changes what later calls see, and the variable must outlive the store.
    DesktopCloudStore store([&chosen] { return chosen; }, [this] { return data; });

    Task<CloudStoreResult> saved = store.ForceSaveAsync({{"save", "text"}});
    // The answer arrives only while frames run, so the loop has to pump the runtime and not just
    // wait. With a sleep of a millisecond each round, a worker that does not answer fails the test
    // after 5000 rounds instead of hanging it.
    for (int i = 0; i < 5000 && !saved.IsDone(); ++i) {
        runtime.RunFrames(1);
        if (!saved.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(saved.IsDone());
    EXPECT_TRUE(saved.result().ok) << saved.result().error;

    // Cleared only once the save is done, so the change can affect the load alone. An empty path
    // counts as no folder chosen, so the load must fail.
    chosen.clear();  // the folder is read at each call
    Task<CloudLoadResult> loaded = store.LoadAsync();
    for (int i = 0; i < 5000 && !loaded.IsDone(); ++i) {
        runtime.RunFrames(1);
        if (!loaded.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(loaded.IsDone());
    EXPECT_FALSE(loaded.result().ok);
    // The entry saved earlier is still there: losing the folder setting does not remove what was
    // stored.
    EXPECT_EQ(Slurp(cloud / "save"), "text");
}

}  // namespace
