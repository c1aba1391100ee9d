// Runs ferrowin-cli as a user would and checks its output and exit codes.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_json.h"
#include "platform/folder_lock.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class FerrowinCliTest : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return folder_ / name; }

    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(At(name), std::ios::binary) << text;
        return At(name);
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // arguments is a shell fragment; the paths used here hold no spaces.
    CliRun Cli(const std::string& arguments, const std::string& environment = "") const {
        const std::string command =
            environment + " " FERROWIN_CLI_PATH " " + arguments + " >" + At("stdout") + " 2>" + At("stderr");
        const int status = std::system(command.c_str());
        CliRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(At("stdout"));
        run.err = Slurp(At("stderr"));
        return run;
    }

    // The gem count of the record in an encoded save, or nullopt if it does not decode.
    std::optional<int> DecodedGems(const std::string& save) const {
        const CliRun decode = Cli("save decode " + save);
        if (decode.exitCode != 0) return std::nullopt;
        const SaveJsonResult parsed = SaveJson::Read(decode.out);
        if (!parsed.record) return std::nullopt;
        return parsed.record->gem;
    }

    static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    TempFolder folder_{"ferrowin-cli"};
};

TEST_F(FerrowinCliTest, EncodeThenDecodeRoundTrips) {
    PlayerDataClass expected;
    expected.gem = 5;
    expected.money = 1e20;
    expected.constellationPoint.Set("Lamb", 1);
    expected.constellationPoint.Set("BigBear", 0);
    const std::string json = Write("in.json",
                                   "\xEF\xBB\xBF{\"gem\":5,\"money\":1E+20,"
                                   "\"constellationPoint\":{\"Lamb\":1,\"BigBear\":0}}");
    for (const std::string form : {"", " --plain"}) {
        SCOPED_TRACE(form);
        const CliRun encode = Cli(fmt::format("save encode {} {}{}", json, At("out/save"), form));
        ASSERT_EQ(encode.exitCode, 0) << encode.err;
        const CliRun decode = Cli("save decode " + At("out/save") + form);
        ASSERT_EQ(decode.exitCode, 0) << decode.err;
        EXPECT_EQ(decode.out, SaveJson::Write(expected) + "\n");
        EXPECT_EQ(decode.err, "");
    }
    // The plain form is the BOM and the very JSON the tool prints.
    EXPECT_EQ(Slurp(At("out/save")), "\xEF\xBB\xBF" + SaveJson::Write(expected));
}

TEST_F(FerrowinCliTest, PasswordFromTheCommandLineOrTheEnvironment) {
    const std::string json = Write("in.json", "{\"gem\":9}");
    ASSERT_EQ(Cli("save encode " + json + " " + At("save") + " --password secret").exitCode, 0);
    EXPECT_EQ(Cli("save decode " + At("save") + " --password secret").exitCode, 0);
    EXPECT_EQ(Cli("save decode " + At("save"), "FERROWIN_SAVE_PASSWORD=secret").exitCode, 0);
    const CliRun wrong = Cli("save decode " + At("save"));
    EXPECT_EQ(wrong.exitCode, 1);
    // A wrong key usually breaks the padding; about one time in 256 the padding happens to
    // look valid and the decrypted text is then not Base64.
    EXPECT_TRUE(wrong.err.find("bad padding") != std::string::npos || wrong.err.find("not Base64") != std::string::npos)
        << wrong.err;
    EXPECT_EQ(wrong.out, "");
}

// Usage errors (exit code 2) of both programs are in ferrowin_flags_test.cpp.
TEST_F(FerrowinCliTest, BadInputExitsOne) {
    const std::string json = Write("in.json", "{}");
    Write("bad.json", R"({"gem":"many"})");
    Write("garbage", "this is no save file");
    const struct {
        std::string arguments;
        const char* message;  // a piece of stderr
    } cases[] = {
        {"save decode " + At("missing"), "no such file"},
        {"save decode " + At("garbage"), "not Base64"},
        {"save decode " + At("garbage") + " --plain", "JSON does not parse"},
        {"save encode " + At("bad.json") + " " + At("out"), "\"gem\""},
        {"save encode " + At("missing.json") + " " + At("out"), "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(At("out")));
}

TEST_F(FerrowinCliTest, DecodeHintsAtTheFormOnlyWhenTheTextFitsTheOther) {
    const std::string json = Write("in.json", R"({"gem":2})");
    ASSERT_EQ(Cli("save encode " + json + " " + At("encoded")).exitCode, 0);
    const struct {
        const char* name;
        std::string content;  // empty: the encoded save made above
        const char* flags;
        const char* hint;  // nullptr: no hint at all
    } cases[] = {
        {"unencoded save", "\xEF\xBB\xBF{\"gem\":2}", "", "try --plain"},
        {"JSON after blanks", " \r\n\t{\"gem\":2}", "", "try --plain"},
        {"BOM, blanks, then broken JSON", "\xEF\xBB\xBF  {\"gem\":", "", "try --plain"},
        {"an array", "[1,2]", "", nullptr},
        {"words", "no save at all", "", nullptr},
        {"brace not first", "x{\"gem\":2}", "", nullptr},
        {"only a BOM", "\xEF\xBB\xBF", "", nullptr},
        {"encoded read as plain", "", " --plain", "drop --plain"},
        {"broken JSON read as plain", "{\"gem\":", " --plain", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.content.empty() ? At("encoded") : Write("input", c.content);
        const CliRun run = Cli("save decode " + file + c.flags);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        if (c.hint != nullptr) {
            EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err.find("--plain"), std::string::npos) << run.err;
        }
    }
}

TEST_F(FerrowinCliTest, InputOverTheSaveCapIsRefused) {
    const std::string atCap = Write("at-cap", std::string(SaveFile::kMaxFileBytes, 'A'));
    const std::string overCap = Write("over-cap", std::string(SaveFile::kMaxFileBytes + 1, 'A'));
    const struct {
        std::string arguments;
        bool refused;
    } cases[] = {
        {"save decode - <" + overCap, true},
        {"save decode " + overCap, true},
        {"save encode - " + At("out") + " <" + overCap, true},
        // At the cap the bytes are read, and found to be no save.
        {"save decode - <" + atCap, false},
        {"save decode " + atCap, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_EQ(run.err.find("larger than") != std::string::npos, c.refused) << run.err;
    }
    EXPECT_FALSE(fs::exists(At("out")));
}

TEST_F(FerrowinCliTest, EncodeThroughALinkReplacesWhatItPointsTo) {
    const std::string json = Write("in.json", R"({"gem":7})");
    fs::create_directory(At("real"));
    Write("real/save", "the old save");
    const struct {
        const char* link;
        const char* target;  // as stored in the link
        const char* lands;   // the file written, under the folder
    } cases[] = {
        {"to-file", "real/save", "real/save"},
        {"to-new-file", "real/new", "real/new"},
        {"to-link", "to-file", "real/save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(c.target, At(c.link));
        const CliRun run = Cli("save encode " + json + " " + At(c.link));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(At(c.link)));
        EXPECT_EQ(fs::read_symlink(At(c.link)), c.target);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(At(c.lands))));
        EXPECT_EQ(DecodedGems(At(c.lands)), 7);
        Write("real/save", "the old save");
    }
}

TEST_F(FerrowinCliTest, EncodeRefusesAnOutputThatIsNoRegularFile) {
    const std::string json = Write("in.json", R"({"gem":7})");
    fs::create_directory(At("folder"));
    Write("folder/keep", "kept");
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    fs::create_symlink("folder", At("link-to-folder"));
    fs::create_symlink("fifo", At("link-to-fifo"));
    for (const char* out : {"folder", "fifo", "link-to-folder", "link-to-fifo"}) {
        SCOPED_TRACE(out);
        const CliRun run = Cli("save encode " + json + " " + At(out));
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
    }
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(At("folder"))));
    EXPECT_EQ(Slurp(At("folder/keep")), "kept");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(At("fifo"))));
    EXPECT_TRUE(fs::is_symlink(At("link-to-folder")));
    EXPECT_TRUE(fs::is_symlink(At("link-to-fifo")));
}

TEST_F(FerrowinCliTest, EncodeRefusedWhileTheGameHoldsTheFolder) {
    const std::string json = Write("in.json", R"({"gem":7})");
    fs::create_directory(At("data"));
    Write("data/save", "the game's save");
    fs::create_symlink("data/save", At("link"));
    {
        // What the running game holds; a lock is per open folder, so it binds this
        // process's child as it would bind any other.
        Engine::FolderLock::Result game = Engine::FolderLock::TryAcquire(At("data"));
        ASSERT_TRUE(game.lock.has_value()) << game.error;
        const std::string refusal =
            fmt::format("the game is running on {}; quit it first", fs::canonical(At("data")).string());
        for (const std::string& out : {At("data/save"), At("data/new"), At("link")}) {
            SCOPED_TRACE(out);
            const CliRun run = Cli(fmt::format("save encode {} {}", json, out));
            EXPECT_EQ(run.exitCode, 1) << run.err;
            EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
            EXPECT_EQ(Lines(run.err), 1) << run.err;
        }
        EXPECT_EQ(Slurp(At("data/save")), "the game's save");
        EXPECT_FALSE(fs::exists(At("data/new")));
    }
    // Once the game has quit, the same command goes through.
    const CliRun run = Cli("save encode " + json + " " + At("data/save"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(DecodedGems(At("data/save")), 7);
}

}  // namespace
