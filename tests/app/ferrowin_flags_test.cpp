// The command lines of both programs, run as a user would: a bad value or a misused flag
// is exit code 2 with one line on stderr, help is exit code 0, and a run with nothing to
// show stops before it opens a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/folder_lock.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The game is built beside the tool.
const std::string kGame = (fs::path(FERROWIN_CLI_PATH).parent_path() / "ferrowin").string();
const std::string kCli = FERROWIN_CLI_PATH;

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class FerrowinFlagsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(kGame)) << kGame << " is not built"; }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // arguments is a shell fragment. The player's own folders are redirected into the
    // temporary folder, so that a run that wrongly starts cannot touch them.
    ProgramRun Start(const std::string& program, const std::string& arguments,
                     const std::string& environment = "") const {
        const std::string command = "XDG_DATA_HOME=" + (folder_ / "data") + " XDG_STATE_HOME=" + (folder_ / "state") +
                                    " " + environment + " " + program + " " + arguments + " >" + (folder_ / "stdout") +
                                    " 2>" + (folder_ / "stderr");
        const int status = std::system(command.c_str());
        return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(folder_ / "stdout"),
                          Slurp(folder_ / "stderr")};
    }

    static bool IsOneLine(const std::string& text) {
        return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
    }

    TempFolder folder_{"ferrowin-flags"};
};

TEST_F(FerrowinFlagsTest, BadValuesAndMisuseAreOneLineAndExitTwo) {
    const struct {
        const std::string& program;
        const char* arguments;
        int exitCode;
        const char* message;  // a piece of stderr, or of stdout for exit code 0
    } cases[] = {
        {kGame, "--frames -1", 2, "ferrowin: --frames takes a whole number from 0 to 2147483647 (got \"-1\")"},
        {kGame, "--frames=-1", 2, "(got \"-1\")"},
        {kGame, "--frames abc", 2, "\"abc\" is not a number"},
        {kGame, "--frames ''", 2, "\"\" is not a number"},
        {kGame, "--frames ' 5'", 2, "\" 5\" is not a number"},
        {kGame, "--frames 1.5", 2, "(got \"1.5\")"},
        {kGame, "--frames 0x10", 2, "\"0x10\" is not a number"},
        {kGame, "--frames 2147483648", 2, "(got \"2147483648\")"},
        {kGame, "--frames 99999999999999999999999", 2, "(got \"99999999999999999999999\")"},
        {kGame, "--frames", 2, "--frames"},
        {kGame, "--frames 1 --frames 2", 2, "--frames"},
        {kGame, "--seed -1", 2, "ferrowin: --seed takes a whole number from 0 to 4294967295 (got \"-1\")"},
        {kGame, "--seed 4294967296", 2, "(got \"4294967296\")"},
        {kGame, "--seed many", 2, "\"many\" is not a number"},
        {kGame, "--windowed 5", 2, "ferrowin: --windowed takes WIDTHxHEIGHT, each from 64 to 8192"},
        {kGame, "--windowed 63x960", 2, "(got \"63x960\")"},
        {kGame, "--windowed 540x8193", 2, "(got \"540x8193\")"},
        {kGame, "--windowed 540x960x", 2, "(got \"540x960x\")"},
        {kGame, "--windowed ' 540x960'", 2, "(got \" 540x960\")"},
        {kGame, "--windowed 99999999999x960", 2, "(got \"99999999999x960\")"},
        {kGame, "--data-dir ''", 2, "ferrowin: --data-dir takes a folder (got an empty value)"},
        {kGame, "--assets ''", 2, "--assets takes a folder"},
        {kGame, "--screenshot ''", 2, "--screenshot takes a file name"},
        {kGame, "--language ''", 2, "--language takes a language name"},
        {kGame, "--script ''", 2, "--script takes a file name"},
        {kGame, "--ui-scale 85", 2,
         "ferrowin: --ui-scale takes a percentage from 90 to 130 in steps of 10 (got \"85\")"},
        {kGame, "--ui-scale 140", 2, "(got \"140\")"},
        {kGame, "--ui-scale 115", 2, "(got \"115\")"},
        {kGame, "--ui-scale abc", 2, "(got \"abc\")"},
        {kGame, "--ui-scale ''", 2, "(got \"\")"},
        {kGame, "--ui-scale 1e2", 2, "(got \"1e2\")"},
        {kGame, "--ui-scale 99999999999999999999999", 2, "(got \"99999999999999999999999\")"},
        {kGame, "--no-such-flag", 2, "--no-such-flag"},
        {kGame, "extra", 2, "extra"},
        {kGame, "--help", 0, "--frames N"},
        // The edges of every range are accepted (--version stops before the game starts).
        {kGame, "--frames 2147483647 --seed 4294967295 --windowed 8192x64 --version", 0, "ferrowin "},
        {kGame, "--frames 0 --seed 0 --windowed 64X8192 --version", 0, "ferrowin "},
        {kGame, "--ui-scale 90 --version", 0, "ferrowin "},
        {kGame, "--ui-scale 130 --version", 0, "ferrowin "},
        {kCli, "", 2, "ferrowin-cli: A subcommand is required"},
        {kCli, "load", 2, "subcommand"},
        {kCli, "save", 2, "subcommand"},
        {kCli, "save decode", 2, "FILE"},
        {kCli, "save encode in.json", 2, "OUT_FILE"},
        {kCli, "save decode save --no-such-flag", 2, "--no-such-flag"},
        {kCli, "save decode save --password", 2, "--password"},
        {kCli, "formulas", 2, "STATE_JSON"},
        {kCli, "format-unit", 2, "VALUE"},
        {kCli, "--help", 0, "save"},
        {kCli, "save decode --help", 0, "--plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fs::path(c.program).filename().string() + " " + c.arguments);
        const ProgramRun run = Start(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 0) {
            EXPECT_EQ(run.err, "");
            EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        } else {
            EXPECT_TRUE(IsOneLine(run.err)) << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST_F(FerrowinFlagsTest, EmptyDataDirNeverFallsBackToThePlayersFolder) {
    const ProgramRun run = Start(kGame, "--headless --nosound --frames 1 --data-dir ''");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    // XDG_DATA_HOME stands for the player's folder here: nothing may appear in it.
    EXPECT_FALSE(fs::exists(folder_ / "data"));
}

TEST_F(FerrowinFlagsTest, AnAssetFolderWithoutAssetsStopsTheStart) {
    const fs::path empty = folder_.path() / "empty";
    const fs::path textsOnly = folder_.path() / "texts-only";  // as the source tree's assets/
    const fs::path picturesOnly = folder_.path() / "pictures-only";
    fs::create_directories(empty);
    fs::create_directories(textsOnly / "localization");
    std::ofstream(textsOnly / "localization" / "terms.csv") << "Key,English\n";
    fs::create_directories(picturesOnly / "Sprites");
    std::ofstream(folder_ / "a-file") << "not a folder";
    const struct {
        std::string arguments;
        std::string environment;
        const char* message;
    } cases[] = {
        {"--assets " + empty.string(), "", "holds no game assets (no Sprites/ folder, no localization/terms.csv)"},
        {"--assets " + textsOnly.string(), "", "(no Sprites/ folder)"},
        {"--assets " + picturesOnly.string(), "", "(no localization/terms.csv)"},
        {"--assets " + (folder_ / "a-file"), "", "is not a folder"},
        {"--assets " + (folder_ / "missing"), "", "does not exist"},
        {"", "FERROWIN_ASSET_ROOT=" + empty.string(), "(from FERROWIN_ASSET_ROOT) holds no game assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.arguments);
        const ProgramRun run =
            Start(kGame, "--headless --nosound --frames 1 --data-dir " + (folder_ / "save") + " " + c.arguments,
                  c.environment);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_TRUE(IsOneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder_ / "save"));
    }

    // The assembled root passes the same check and the game runs on it.
    const ProgramRun run = Start(kGame, "--headless --nosound --frames 1 --data-dir " + (folder_ / "save") +
                                            " --assets " FERROWIN_TEST_ASSET_ROOT);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("after 1 frames"), std::string::npos) << run.out;
}

// A second game on the same data folder would replace the first one's saves: it says so
// and stops, touching nothing. The test process holds the lock as a running game would.
TEST_F(FerrowinFlagsTest, ASecondGameOnTheSameDataFolderStops) {
    const fs::path data = folder_.path() / "save";
    fs::create_directories(data);
    std::ofstream(data / "save.tmp-AbC123") << "left by a killed writer";
    {
        Engine::FolderLock::Result held = Engine::FolderLock::TryAcquire(data);
        ASSERT_TRUE(held.lock) << held.error;
        const ProgramRun run = Start(kGame, "--headless --nosound --frames 1 --data-dir " + data.string());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(IsOneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find("another Ferrowin is running on " + data.string()), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data / "save"));
        EXPECT_TRUE(fs::exists(data / "save.tmp-AbC123")) << "nothing is swept under a running game";
    }
    // Once the first game is gone the next one starts, sweeping what a killed writer left.
    const ProgramRun run = Start(kGame, "--headless --nosound --frames 1 --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(data / "save"));
    EXPECT_FALSE(fs::exists(data / "save.tmp-AbC123"));
}

// A script is read whole before anything starts: every bad line is named with its number
// and nothing runs. One that reads but names an object that is not there runs to its end,
// says which line failed at which frame, and exits 3 too.
TEST_F(FerrowinFlagsTest, AScriptThatCannotPlayExitsThree) {
    const std::string bad = folder_ / "bad.txt";
    std::ofstream(bad) << "# a comment\n0 tap 540,960\n1 press 10,10\n\n3 key Q down\n";
    const std::string save = folder_ / "save";
    ProgramRun run = Start(kGame, "--headless --nosound --data-dir " + save + " --script " + bad);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err,
              "ferrowin: script " + bad + ":3: unknown action \"press\" (the actions: down, move, up, tap, " +
                  "key, text, screenshot, quit)\nferrowin: script " + bad +
                  ":5: the game reads no key \"Q\" (Space, Escape, AC Back, Return, Backspace, `, S, G, A, 1-5, "
                  "F12)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(save)) << "the game did not start";

    run = Start(kGame, "--headless --nosound --data-dir " + save + " --script " + (folder_ / "missing.txt"));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find("missing.txt: cannot read it (no such file)"), std::string::npos) << run.err;

    const std::string unknown = folder_ / "unknown.txt";
    std::ofstream(unknown) << "2 tap /Canvas/NoSuchButton\n5 tap @UpgradeButton\n";
    run = Start(kGame, "--headless --nosound --data-dir " + save + " --script " + unknown);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("ferrowin: script " + unknown + ":1: frame 2: no object at /Canvas/NoSuchButton; skipped"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("after 6 frames"), std::string::npos) << "it ran to the frame after the last event";
}

// --ui-scale draws this run's interface at that size (the canvas is the reference divided
// by it) and, unlike a choice in the settings, is not remembered.
TEST_F(FerrowinFlagsTest, TheUiScaleFlagHoldsForTheRunOnly) {
    const fs::path data = folder_ / "data";
    ProgramRun run =
        Start(kGame, "--headless --nosound --frames 2 --ui-scale 130 --dump-scene --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("/Canvas/TabBar active [Image] rect=0,1266.92,830.77,210"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(data / "settings") && Slurp(data / "settings").find("uiScale") != std::string::npos);

    run = Start(kGame, "--headless --nosound --frames 2 --dump-scene --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("/Canvas/TabBar active [Image] rect=0,1710,1080,210"), std::string::npos) << run.out;
}

TEST_F(FerrowinFlagsTest, TheSceneDumpComesLastAfterTheScript) {
    const std::string script = folder_ / "shot.txt";
    std::ofstream(script) << "1 screenshot " << (folder_ / "first.png") << "\n3 tap 540,960\n";
    const ProgramRun run = Start(kGame, "--headless --nosound --data-dir " + (folder_ / "save") + " --script " +
                                            script + " --frames 5 --dump-scene");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder_ / "first.png"));
    const std::size_t summary = run.out.find("after 5 frames\n");
    ASSERT_NE(summary, std::string::npos) << run.out;
    const std::string dump = run.out.substr(summary + std::string("after 5 frames\n").size());
    EXPECT_NE(dump.find("\n/Canvas active [Canvas] rect=0,0,1080,1920\n"), std::string::npos) << dump;
    // A new player's first tutorial lifts the hammer button out of the screen's hierarchy.
    EXPECT_NE(dump.find("/UpgradeButton active [Image,Button,EventTrigger,PressedImageButton,UpgradeButton"),
              std::string::npos)
        << dump;
}

}  // namespace
