// Runs ferrowin-cli as a user would and checks its output and exit codes.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/player_data_class.h"
#include "core/save_json.h"

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class FerrowinCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrowin-cli-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string At(const std::string& name) const { return folder_ + "/" + name; }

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

    std::string folder_;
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

TEST_F(FerrowinCliTest, ExitCodes) {
    const std::string json = Write("in.json", "{}");
    Write("bad.json", R"({"gem":"many"})");
    Write("garbage", "this is no save file");
    ASSERT_EQ(Cli("save encode " + json + " " + At("plain") + " --plain").exitCode, 0);
    const struct {
        std::string arguments;
        int exitCode;
        const char* message;  // a piece of stderr
    } cases[] = {
        {"--help", 0, ""},
        {"save decode " + At("missing"), 1, "no such file"},
        {"save decode " + At("garbage"), 1, "not Base64"},
        {"save decode " + At("plain"), 1, "--plain"},  // the wrong form: a hint at the flag
        {"save decode " + At("garbage") + " --plain", 1, "JSON does not parse"},
        {"save encode " + At("bad.json") + " " + At("out"), 1, "\"gem\""},
        {"save encode " + At("missing.json") + " " + At("out"), 1, "no such file"},
        {"", 2, "subcommand"},
        {"save", 2, "subcommand"},
        {"save decode", 2, "FILE"},
        {"save encode " + json, 2, "OUT_FILE"},
        {"save decode " + At("plain") + " --no-such-flag", 2, "no-such-flag"},
        {"save decode " + At("plain") + " --password", 2, "password"},
        {"load", 2, "subcommand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(At("out")));
}

}  // namespace
