// The game's command line against the desktop settings: --language wins over the language
// remembered in the data folder for that run only, the remembered one over the system's,
// and --cloud-dir chooses (and remembers) the cloud folder or refuses one that cannot
// hold the slot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/desktop_settings.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Engine::DesktopSettings::kFileName;

// Both programs are expected in one folder, so the game's path is the command-line tool's path
// with its last part replaced.
const std::string kGame = (fs::path(FERROWIN_CLI_PATH).parent_path() / "ferrowin").string();

struct GameRun {
    // Stays -1 when the program did not exit normally, a value that no test here expects.
    int exitCode = -1;
    std::string out;
    std::string err;
};

class SettingsFlags : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame)) << kGame << " is not built";
        // The folder has to exist before Remember writes into it, since an output stream creates a
        // file but not its parent folder.
        fs::create_directories(data_);
    }

    // A short headless run on the test's data folder, with the scene dumped.
    GameRun Game(const std::string& arguments) const {
        const fs::path out = folder_.path() / "stdout";
        const fs::path err = folder_.path() / "stderr";
        // The shell parses this whole line, which lets a case pass '' as an empty argument. Paths
        // go in unquoted, so the temporary folder's path must hold no spaces or shell characters.
        // An empty LC_ALL counts as unset and leaves LANG in effect.
        const std::string command = "LANG=C LC_ALL= XDG_STATE_HOME=" + (folder_ / "state") + " " + kGame +
                                    " --headless --nosound --frames 3 --dump-scene --data-dir " + data_.string() + " " +
                                    arguments + " >" + out.string() + " 2>" + err.string();
        // system() returns a wait status rather than the exit code, and WEXITSTATUS has a meaning
        // only after WIFEXITED holds.
        const int status = std::system(command.c_str());
        return GameRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    // The Hammer tab's title as the dump shows it.
    static std::string TabTitle(const std::string& dump) {
        // The trailing space ends the object's path, so a longer path that merely starts the same
        // way is not matched.
        const std::size_t line = dump.find("/Canvas/TabBar/HammerTabButton/Label ");
        if (line == std::string::npos) return "(no tab title)";
        const std::size_t start = dump.find("text=\"", line);
        // The 6 is the length of text=" and skips to the first character of the value. For
        // text="Hammer" the closing quote is 12 past start, so the substring takes 12 - 6 = 6
        // characters.
        const std::size_t end = dump.find('"', start + 6);
        return start == std::string::npos ? "(no text)" : dump.substr(start + 6, end - start - 6);
    }
    void Remember(const std::string& lines) const {
        // Opening truncates, so each call replaces the settings left by the case before, and an
        // empty string leaves an empty file.
        std::ofstream file(data_ / kFileName, std::ios::binary);
        file << lines;
    }

    TempFolder folder_{"ferrowin-settings-flags"};
    // Built from folder_, so it must stay declared after it.
    fs::path data_ = folder_.path() / "data";
};

TEST_F(SettingsFlags, TheLanguageComesFromTheFlagThenTheRememberedChoiceThenTheSystem) {
    const struct {
        const char* remembered;  // the settings file's lines
        const char* arguments;
        const char* title;
    } cases[] = {
        {"", "", "Hammer"},  // LANG=C: the system's language is English
        {"language=Korean\n", "", "망치"},
        {"language=Korean\n", "--language English", "Hammer"},
        {"language=English\n", "--language Korean", "망치"},
        {"language=Klingon\n", "", "Hammer"},
        {"language=../../etc\n", "", "Hammer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remembered) + " " + c.arguments);
        Remember(c.remembered);
        const GameRun run = Game(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(TabTitle(run.out), c.title);
        EXPECT_EQ(Slurp(data_ / kFileName), c.remembered) << "a run's flag is not remembered";
    }
}

TEST_F(SettingsFlags, CloudDirChoosesAndRemembersTheGamesFolderInside) {
    const fs::path sync = folder_.path() / "Sync";
    fs::create_directories(sync);
    Remember("language=Korean\n");
    const GameRun run = Game("--cloud-dir " + sync.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // canonical() resolves symbolic links and needs an existing path, which is why sync is created
    // first.
    const fs::path chosen = fs::canonical(sync) / "Ferrowin";
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_NE(Slurp(data_ / kFileName).find("cloudFolder=" + chosen.string() + "\n"), std::string::npos);
    EXPECT_NE(Slurp(data_ / kFileName).find("language=Korean\n"), std::string::npos) << "the language stays";
}

TEST_F(SettingsFlags, CloudDirRefusesAFolderThatCannotHoldTheSlot) {
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"--cloud-dir " + (folder_ / "missing"), "is not a folder"},
        {"--cloud-dir " + data_.string(), "cannot hold the cloud slot"},
        {"--cloud-dir " + (data_ / "inner").string(), "is not a folder"},
        {"--cloud-dir ''", "--cloud-dir takes a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const GameRun run = Game(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Nothing here calls Remember, so a settings file could only have come from a refused run.
        EXPECT_FALSE(fs::exists(data_ / kFileName));
    }
}

}  // namespace
