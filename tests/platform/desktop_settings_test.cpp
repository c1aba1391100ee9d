// The desktop settings file beside the save: what its lines read as, what a damaged,
// oversized or unreadable file falls back to, how it is written, and which folders may
// hold the cloud slot.
#include "platform/desktop_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

int Warnings(const std::vector<LogLine>& lines) {
    int count = 0;
    for (const LogLine& line : lines) count += line.level == LogLevel::Warning ? 1 : 0;
    return count;
}

TEST(DesktopSettingsParse, LinesReadAsTheirValuesOrAreDroppedWithAWarning) {
    const struct {
        const char* name;
        std::string text;
        std::string language;
        std::string cloudFolder;
        std::size_t warnings;
    } cases[] = {
        {"empty", "", "", "", 0},
        {"both", "language=Korean\ncloudFolder=/home/a/Dropbox/Ferrowin\n", "Korean", "/home/a/Dropbox/Ferrowin", 0},
        {"bom, crlf, comment, blank", "\xEF\xBB\xBF# mine\r\n\r\nlanguage=English\r\n", "English", "", 0},
        {"a space inside the path", "cloudFolder=/home/a/Google Drive/Ferrowin", "", "/home/a/Google Drive/Ferrowin",
         0},
        {"a Hangul path", "cloudFolder=/home/a/\xEB\x8F\x99\xEA\xB8\xB0\xED\x99\x94", "",
         "/home/a/\xEB\x8F\x99\xEA\xB8\xB0\xED\x99\x94", 0},
        {"none chosen", "cloudFolder=\n", "", "", 0},
        {"unknown key", "volume=3\nlanguage=Korean\n", "Korean", "", 1},
        {"no equals sign", "Korean\n", "", "", 1},
        {"a key with blanks", " language=Korean\n", "", "", 1},
        {"the first of a repeated key counts", "language=Korean\nlanguage=English\n", "Korean", "", 1},
        {"an empty language", "language=\n", "", "", 1},
        {"a language with a slash", "language=../save\n", "", "", 1},
        {"a relative path", "cloudFolder=Dropbox/Ferrowin\n", "", "", 1},
        {"a path going up", "cloudFolder=/home/a/../b\n", "", "", 1},
        {"a path with a dot part", "cloudFolder=/home/./a\n", "", "", 1},
        {"a double slash", "cloudFolder=/home//a\n", "", "", 1},
        {"a trailing slash", "cloudFolder=/home/a/\n", "", "", 1},
        {"a control character", std::string("cloudFolder=/home/a\x01z\n"), "", "", 1},
        {"a tab", "cloudFolder=/home/a\tz\n", "", "", 1},
        {"a cut UTF-8 sequence", "cloudFolder=/home/\xEB\x8F\n", "", "", 1},
        {"an overlong UTF-8 slash",
         "cloudFolder=/home/\xC0\xAF"
         "etc\n",
         "", "", 1},
        {"a UTF-16 surrogate in UTF-8", "cloudFolder=/home/\xED\xA0\x80\n", "", "", 1},
        {"a path over the cap", "cloudFolder=/" + std::string(DesktopSettings::kMaxPathBytes, 'a') + "\n", "", "", 1},
        {"a path at the cap", "cloudFolder=/" + std::string(DesktopSettings::kMaxPathBytes - 1, 'a') + "\n", "",
         "/" + std::string(DesktopSettings::kMaxPathBytes - 1, 'a'), 0},
        {"a NUL byte", std::string("language=Kor\0ean\n", 16), "", "", 1},
        {"a file over the cap", "language=Korean\n" + std::string(DesktopSettings::kMaxBytes, '#'), "", "", 1},
    };
    for (const auto& c : cases) {
        const DesktopSettingsReading reading = DesktopSettings::Parse(c.text);
        EXPECT_EQ(reading.values.language, c.language) << c.name;
        EXPECT_EQ(reading.values.cloudFolder.string(), c.cloudFolder) << c.name;
        EXPECT_EQ(reading.warnings.size(), c.warnings) << c.name;
        for (const std::string& warning : reading.warnings) {
            EXPECT_EQ(warning.find('\n'), std::string::npos) << c.name;
            EXPECT_EQ(warning.find("Kor"), std::string::npos) << c.name << ": the warning names lines, not bytes";
        }
    }
}

TEST(DesktopSettingsParse, WhatIsWrittenReadsBackUnchanged) {
    const DesktopSettingsValues values{"Korean", "/home/a/Google Drive/Ferrowin"};
    const std::string text = DesktopSettings::Format(values);
    EXPECT_EQ(text,
              "# Ferrowin's settings for this computer (the progress is in \"save\")\n"
              "language=Korean\ncloudFolder=/home/a/Google Drive/Ferrowin\n");
    const DesktopSettingsReading back = DesktopSettings::Parse(text);
    EXPECT_EQ(back.values, values);
    EXPECT_TRUE(back.warnings.empty());
    // A value that would not read back is left out rather than written broken.
    EXPECT_EQ(DesktopSettings::Parse(DesktopSettings::Format({"Kor\nean", "/a\nlanguage=x"})).values,
              DesktopSettingsValues{});
}

class DesktopSettingsFile : public ::testing::Test {
protected:
    TempFolder folder_{"ferrowin-settings"};
    fs::path file_ = folder_.path() / DesktopSettings::kFileName;
};

TEST_F(DesktopSettingsFile, AMissingFileIsTheDefaultsWithoutAWord) {
    LogCapture log;
    EXPECT_EQ(DesktopSettings::Load(folder_.path()), DesktopSettingsValues{});
    EXPECT_EQ(Warnings(log.lines()), 0);
}

TEST_F(DesktopSettingsFile, DamagedOversizedOrUnreadableFilesAreTheDefaultsWithAWarning) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        DesktopSettingsValues expected;
    } cases[] = {
        {"oversized",
         [](const fs::path& f) { Put(f, "language=Korean\n" + std::string(DesktopSettings::kMaxBytes, '#')); },
         {}},
        {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }, {}},
        {"garbage", [](const fs::path& f) { Put(f, std::string("\x89PNG\r\n\x1a\n\0\0", 10)); }, {}},
        {"one good line among bad ones",
         [](const fs::path& f) { Put(f, "x\nlanguage=Korean\ncloudFolder=rel\n"); },
         {"Korean", {}}},
    };
    for (const auto& c : cases) {
        fs::remove_all(file_);
        c.make(file_);
        LogCapture log;
        EXPECT_EQ(DesktopSettings::Load(folder_.path()), c.expected) << c.name;
        EXPECT_GE(Warnings(log.lines()), 1) << c.name;
    }
}

TEST_F(DesktopSettingsFile, AFileWithoutReadPermissionIsTheDefaultsWithAWarning) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Put(file_, "language=Korean\n");
    fs::permissions(file_, fs::perms::none);
    LogCapture log;
    EXPECT_EQ(DesktopSettings::Load(folder_.path()), DesktopSettingsValues{});
    EXPECT_EQ(Warnings(log.lines()), 1);
}

TEST_F(DesktopSettingsFile, StoreReplacesTheFileWholeAndLoadReadsItBack) {
    Put(file_, "language=English\nvolume=9\n");
    const DesktopSettingsValues values{"Korean", "/tmp/sync/Ferrowin"};
    ASSERT_TRUE(DesktopSettings::Store(folder_.path(), values));
    EXPECT_EQ(DesktopSettings::Load(folder_.path()), values);
    EXPECT_EQ(Slurp(file_).find("volume"), std::string::npos);
    // No temporary is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(DesktopSettingsFile, AFailedStoreKeepsTheOldFileAndSaysSo) {
    Put(file_, "language=English\n");
    const fs::path blocked = folder_.path() / "blocked";
    fs::create_directory(blocked);
    // A folder where the file should be cannot be replaced by a file.
    fs::create_directory(blocked / DesktopSettings::kFileName);
    Put(blocked / DesktopSettings::kFileName / "x", "keep");
    LogCapture log;
    EXPECT_FALSE(DesktopSettings::Store(blocked, {"Korean", {}}));
    EXPECT_EQ(Warnings(log.lines()), 1);
    EXPECT_TRUE(fs::is_directory(blocked / DesktopSettings::kFileName));
}

TEST(DesktopSettingsCloudFolder, TheDataFolderAndWhatIsInsideItAreRefused) {
    TempFolder root{"ferrowin-cloud"};
    const fs::path data = root.path() / "data";
    const fs::path sync = root.path() / "sync";
    fs::create_directories(data / "inner");
    fs::create_directories(sync);
    fs::create_directory_symlink(data, root.path() / "link-to-data");
    const struct {
        const char* name;
        fs::path folder;
        bool usable;
    } cases[] = {
        {"a sync folder", sync / "Ferrowin", true},
        {"not yet made", root.path() / "later" / "Ferrowin", true},
        {"beside the data folder with a longer name", root.path() / "data2", true},
        {"the data folder", data, false},
        {"the data folder with a slash", fs::path(data.string() + "/"), false},
        {"inside the data folder", data / "inner", false},
        {"inside it, not yet made", data / "new" / "Ferrowin", false},
        {"through a link to it", root.path() / "link-to-data" / "Ferrowin", false},
        {"going up into it", sync / ".." / "data", false},
        {"relative", "sync/Ferrowin", false},
        {"none", fs::path(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopSettings::CloudFolderProblem(c.folder, data).empty(), c.usable) << c.name;
    }
}

TEST(DesktopSettingsCloudFolder, CandidatesAreTheSyncFoldersThatExistEachWithTheGamesFolder) {
    TempFolder root{"ferrowin-home"};
    const fs::path home = root.path() / "home";
    fs::create_directories(home / "Dropbox");
    fs::create_directories(home / "Google Drive");
    fs::create_directories(home / "Nextcloud");
    Put(home / "OneDrive", "a file, not a folder");
    const fs::path data = home / "Nextcloud" / "data";  // a data folder inside a sync folder is fine
    const fs::path extra = root.path() / "elsewhere";
    fs::create_directories(extra);
    const fs::path gone = root.path() / "gone";

    const std::vector<fs::path> candidates =
        DesktopSettings::CloudFolderCandidates(home, {extra, gone, home / "Dropbox"}, data);
    const fs::path h = fs::canonical(home);
    const std::vector<fs::path> expected{h / "Dropbox" / "Ferrowin", h / "Nextcloud" / "Ferrowin",
                                         h / "Google Drive" / "Ferrowin", fs::canonical(extra) / "Ferrowin"};
    EXPECT_EQ(candidates, expected);
    // Nothing is made by looking.
    EXPECT_FALSE(fs::exists(home / "Dropbox" / "Ferrowin"));

    // A data folder that is a candidate's own folder takes that candidate out.
    const std::vector<fs::path> without =
        DesktopSettings::CloudFolderCandidates(home, {}, home / "Dropbox" / "Ferrowin");
    EXPECT_EQ(std::count(without.begin(), without.end(), h / "Dropbox" / "Ferrowin"), 0);
    EXPECT_EQ(without.size(), 2u);
}

TEST(DesktopSettingsCloudFolder, PreparingMakesTheFolderOrSaysWhyNot) {
    TempFolder root{"ferrowin-prepare"};
    const fs::path data = root.path() / "data";
    fs::create_directories(data);
    EXPECT_EQ(DesktopSettings::PrepareCloudFolder(root.path() / "sync" / "Ferrowin", data), "");
    EXPECT_TRUE(fs::is_directory(root.path() / "sync" / "Ferrowin"));
    EXPECT_NE(DesktopSettings::PrepareCloudFolder(data / "Ferrowin", data), "");
    EXPECT_FALSE(fs::exists(data / "Ferrowin"));
    Put(root.path() / "file", "x");
    EXPECT_NE(DesktopSettings::PrepareCloudFolder(root.path() / "file" / "Ferrowin", data), "");
}

TEST(DesktopSettingsLabel, LongPathsKeepTheirEndBehindAnEllipsis) {
    const struct {
        const char* path;
        std::size_t chars;
        const char* shown;
    } cases[] = {
        {"/home/a/Dropbox/Ferrowin", 30, "/home/a/Dropbox/Ferrowin"},
        {"/home/a/Dropbox/Ferrowin", 24, "/home/a/Dropbox/Ferrowin"},
        {"/home/a/Dropbox/Ferrowin", 12, "\xE2\x80\xA6ox/Ferrowin"},
        // Hangul is three bytes a character and is never cut.
        {"/home/\xEB\x8F\x99\xEA\xB8\xB0/Ferrowin", 11, "\xE2\x80\xA6\xEA\xB8\xB0/Ferrowin"},
        {"/abc", 1, "\xE2\x80\xA6"},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopSettings::ShortenPath(c.path, c.chars), c.shown) << c.path;
}

}  // namespace

// The UI scale as stored: an offered percentage reads as itself; a whole number off the
// steps or out of range is brought to the nearest offered one; anything else is 100. Each
// of the last two says so in one line of the log, naming what it uses.
TEST_F(DesktopSettingsFile, TheUiScaleReadsAsAnOfferedStepOrAsAHundredWithALogLine) {
    const struct {
        const char* stored;
        int expected;
        bool warned;
    } cases[] = {
        {"90", 90, false},  {"100", 100, false},  {"110", 110, false}, {"130", 130, false}, {"85", 90, true},
        {"114", 110, true}, {"115", 120, true},   {"135", 130, true},  {"0", 90, true},     {"0130", 130, false},
        {"abc", 100, true}, {"", 100, true},      {"+120", 100, true}, {"-90", 100, true},  {" 110", 100, true},
        {"1e2", 100, true}, {"99999", 100, true}, {"12.5", 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("uiScale=") + c.stored);
        Put(file_, std::string("language=Korean\nuiScale=") + c.stored + "\n");
        LogCapture log;
        const DesktopSettingsValues values = DesktopSettings::Load(folder_.path());
        EXPECT_EQ(values.uiScale, c.expected);
        EXPECT_EQ(values.language, "Korean") << "the other lines still count";
        ASSERT_EQ(Warnings(log.lines()), c.warned ? 1 : 0);
        if (c.warned) {
            const std::string& line = log.lines().back().text;
            EXPECT_NE(line.find("line 2: the UI scale"), std::string::npos) << line;
            EXPECT_NE(line.find("using " + std::to_string(c.expected)), std::string::npos) << line;
            EXPECT_EQ(line.find("ignored"), std::string::npos) << line;
        }
    }
    // The first of two counts, as for the other keys.
    Put(file_, "uiScale=120\nuiScale=90\n");
    EXPECT_EQ(DesktopSettings::Load(folder_.path()).uiScale, 120);
}

TEST_F(DesktopSettingsFile, AStoredUiScaleReadsBackAndTheDefaultIsNotWritten) {
    for (const int percent : {90, 110, 120, 130}) {
        DesktopSettingsValues values{"English", {}};
        values.uiScale = percent;
        ASSERT_TRUE(DesktopSettings::Store(folder_.path(), values));
        EXPECT_NE(Slurp(file_).find("uiScale=" + std::to_string(percent) + "\n"), std::string::npos);
        EXPECT_EQ(DesktopSettings::Load(folder_.path()), values);
    }
    ASSERT_TRUE(DesktopSettings::Store(folder_.path(), {"English", {}}));
    EXPECT_EQ(Slurp(file_).find("uiScale"), std::string::npos);
    EXPECT_EQ(DesktopSettings::Load(folder_.path()).uiScale, 100);
    // A value that is no offered step is not written as it stands.
    DesktopSettingsValues odd{"English", {}};
    odd.uiScale = 125;
    EXPECT_EQ(DesktopSettings::Parse(DesktopSettings::Format(odd)).values.uiScale, 100);
}
