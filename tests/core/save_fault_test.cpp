// What the player keeps and sees when the disk fails a save, or a save file cannot be
// read at start: one row per fault, through the real game scene and the file layer's
// errno seam (the suites run as root in CI, where permissions and mounts do not bite).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/objects/game_object.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "platform/application.h"
#include "platform/file_io.h"
#include "platform/local_date.h"
#include "save_test_util.h"
#include "scene/game_scene.h"
#include "support/game_host.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;
using SaveTest::Slurp;

namespace {

constexpr LocalDateTime kDay{.year = 2026, .month = 12, .day = 24, .hour = 9, .minute = 30, .second = 0};

using SaveTest::GemsIn;
using SaveTest::Options;

void PutRecord(const fs::path& path, int gem) {
    PlayerDataClass record;
    record.gem = gem;
    record.lastAttendance = 20261224;  // no attendance save at start
    std::string bytes;
    ASSERT_TRUE(SaveFile::Encode(record, Options(), &bytes).ok);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Injects errno for one kind of file call while it lives, optionally only for paths
// ending in a name.
class Seam {
public:
    Seam(FileCall call, int error, const std::string& pathEnd = {}) {
        SetFileFaultSeam([=](FileCall at, const std::string& path) {
            const bool endsWith = path.size() >= pathEnd.size() &&
                                  path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0;
            return at == call && endsWith ? error : 0;
        });
    }
    ~Seam() { SetFileFaultSeam({}); }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;
};

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalDate::SetOverride(kDay);
        // The notice's texts come from the game's table; the suite has no asset root.
        ASSERT_TRUE(Localization::LoadFromCsv(Slurp(fs::path(FERROWIN_TEST_ASSET_ROOT) / "localization/terms.csv")));
        Localization::SetLanguage("English");
        Reset();
    }
    void TearDown() override {
        host_.reset();
        SaveManager::onSaveProblem = nullptr;
        Localization::Unload();
        SetFileFaultSeam({});
        LocalDate::SetOverride(std::nullopt);
        Reset();
    }
    static void Reset() {
        SaveManager::data = PlayerDataClass{};
        SaveManager::preservedGem = 0;
        SaveManager::instance = nullptr;
    }

    // Starts the game on the test's data folder.
    void Start() {
        host_.reset();
        Reset();
        const fs::path dir = folder_.path();
        host_ = std::make_unique<GameHost>([dir] {
            Application::SetPersistentDataPath(dir);
            GameScene::Build();
        });
        host_->Step();
    }

    fs::path At(const char* name) const { return folder_.path() / name; }

    // The notice's text while it shows; empty when hidden.
    std::string Notice() {
        GameObject* panel = host_->Find("NoticeCanvas/SaveNotice/Panel");
        if (panel == nullptr || !panel->activeInHierarchy()) return {};
        return host_->Find("NoticeCanvas/SaveNotice/Panel/Message")->GetComponent<Text>()->text();
    }

    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            if (entry.path().filename().string().find(".tmp") != std::string::npos) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    TempFolder folder_{"ferrowin-fault"};
    std::unique_ptr<GameHost> host_;
};

// A save of gem 222 over a good save of gem 111, with one file call failing.
TEST_F(SaveFaultTest, AFailedSaveKeepsTheLastGoodFileTellsThePlayerOnceAndRetries) {
    struct Row {
        const char* name;
        FileCall call;
        int error;
        bool stands;       // the failed call does not stop the save
        const char* term;  // the notice shown, if any
    };
    const Row rows[] = {
        {"short write", FileCall::Write, kShortWrite, true, nullptr},
        {"write error", FileCall::Write, EIO, false, "SaveProblemWriteError"},
        {"fsync error", FileCall::Sync, EIO, false, "SaveProblemWriteError"},
        {"rename error", FileCall::Rename, EIO, false, "SaveProblemWriteError"},
        {"folder fsync error", FileCall::SyncFolder, EIO, true, nullptr},
        {"full disk", FileCall::Write, ENOSPC, false, "SaveProblemDiskFull"},
        {"read-only folder", FileCall::OpenTemporary, EROFS, false, "SaveProblemReadOnly"},
        {"permission refused", FileCall::OpenTemporary, EACCES, false, "SaveProblemPermission"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        PutRecord(At("save"), 111);
        Start();
        ASSERT_EQ(SaveManager::data.gem, 111);
        int raised = 0;
        SaveManager::onSaveProblem = [&raised, shown = SaveManager::onSaveProblem](SaveProblem problem,
                                                                                   const fs::path& folder) {
            ++raised;
            shown(problem, folder);
        };

        {
            const Seam seam(row.call, row.error);
            SaveManager::data.gem = 222;
            SaveManager::Save();
            SaveManager::Flush();
            // A second failure of the same kind does not raise the notice again.
            SaveManager::Save();
            SaveManager::Flush();
        }
        EXPECT_EQ(GemsIn(At("save")), row.stands ? 222 : 111);
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
        const std::string notice = Notice();
        EXPECT_EQ(raised, row.term != nullptr ? 1 : 0);
        if (row.term != nullptr) {
            EXPECT_EQ(notice, Localization::GetTermWithParams(row.term, {{"folder", folder_.str()}}));
            EXPECT_NE(notice.find(folder_.str()), std::string::npos) << "the notice says where the saves are";
        } else {
            EXPECT_EQ(notice, "");
        }

        // The fault is gone: the next save goes through.
        SaveManager::data.gem = 333;
        SaveManager::Save();
        SaveManager::Flush();
        EXPECT_EQ(GemsIn(At("save")), 333);
        Start();
        EXPECT_EQ(SaveManager::data.gem, 333);
    }
}

// Files that cannot be read at start are not damage: they stay, the backup loads and
// saving is off for the run, so nothing replaces what a later start may read.
TEST_F(SaveFaultTest, AFileThatCannotBeReadAtStartStaysAndTurnsSavingOff) {
    struct Row {
        const char* name;
        std::function<void(const fs::path& save)> arrange;
        std::optional<FileCall> call;  // a seam on reading "save" during the start
        int error;
    };
    const Row rows[] = {
        {"permission refused on read", [](const fs::path& save) { PutRecord(save, 111); }, FileCall::OpenForRead,
         EACCES},
        {"read error", [](const fs::path& save) { PutRecord(save, 111); }, FileCall::Read, EIO},
        {"save is a directory", [](const fs::path& save) { fs::create_directories(save / "inside"); }, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        row.arrange(At("save"));
        PutRecord(At("save.bak"), 50);
        const std::string saveBefore = fs::is_regular_file(At("save")) ? Slurp(At("save")) : std::string();
        {
            std::optional<Seam> seam;
            if (row.call) seam.emplace(*row.call, row.error, "/save");
            Start();
        }
        EXPECT_EQ(SaveManager::data.gem, 50) << "the backup loaded";
        ASSERT_NE(SaveManager::instance, nullptr);
        EXPECT_TRUE(SaveManager::instance->savingOff);
        EXPECT_EQ(Notice(), Localization::GetTermWithParams("SaveProblemReadError", {{"folder", folder_.str()}}));

        SaveManager::data.gem = 60;
        SaveManager::Save();
        SaveManager::Flush();
        if (fs::is_regular_file(At("save"))) {
            EXPECT_EQ(Slurp(At("save")), saveBefore) << "left as it was";
        }
        EXPECT_EQ(fs::is_directory(At("save")), row.call == std::nullopt);
        EXPECT_EQ(GemsIn(At("save.bak")), 50);
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
                << "nothing was moved aside: " << entry.path();
        }
    }
}

TEST_F(SaveFaultTest, ASymlinkedSaveIsReadThroughTheLinkAndReplacedByAFileOnSave) {
    TempFolder elsewhere{"ferrowin-elsewhere"};
    const fs::path target = elsewhere.path() / "my-save";
    PutRecord(target, 444);
    const std::string targetBytes = Slurp(target);
    fs::create_symlink(target, At("save"));

    Start();
    EXPECT_EQ(SaveManager::data.gem, 444);
    SaveManager::data.gem = 445;
    SaveManager::Save();
    SaveManager::Flush();

    EXPECT_FALSE(fs::is_symlink(At("save")));
    EXPECT_EQ(GemsIn(At("save")), 445);
    EXPECT_EQ(GemsIn(At("save.bak")), 444);
    EXPECT_EQ(Slurp(target), targetBytes) << "nothing is written outside the data folder";
    EXPECT_EQ(Notice(), "");
}

TEST_F(SaveFaultTest, ASaveWhoseBytesWouldNotReadBackReplacesNothing) {
    PutRecord(At("save"), 111);
    Start();
    const std::string before = Slurp(At("save"));
    // A string that JSON can hold only as a lone surrogate's bytes: written raw, it is
    // not UTF-8, so the reader would refuse the file.
    SaveManager::data.altagraShopItemBought.Add("\xED\xBA\x80");
    SaveManager::data.gem = 222;
    SaveManager::Save();
    SaveManager::Flush();
    EXPECT_EQ(Slurp(At("save")), before);
    EXPECT_EQ(Notice(), Localization::GetTermWithParams("SaveProblemUnverified", {{"folder", folder_.str()}}));
}

}  // namespace
