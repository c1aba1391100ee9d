// Runs "ferrowin-cli format-unit" as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

struct FormatUnitRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliFormatUnitTest : public ::testing::Test {
protected:
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // arguments is a shell fragment.
    FormatUnitRun Run(const std::string& arguments) const {
        const std::string out = folder_ / "stdout";
        const std::string err = folder_ / "stderr";
        const std::string command = FERROWIN_CLI_PATH " format-unit " + arguments + " >" + out + " 2>" + err;
        const int status = std::system(command.c_str());
        FormatUnitRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    TempFolder folder_{"ferrowin-format-unit"};
};

TEST_F(CliFormatUnitTest, PrintsOneLinePerValueInOrder) {
    // Negative values and -inf need no "--"; the words are read in any case.
    const FormatUnitRun run =
        Run("0 999.9 -999.5 1000 999999 1.5e23 1e81 -inf 123456789 inf nan NaN -1e20 +1500 1e999");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "0\n999\n-1000\n1.0A\n999.9A\n150.5G\n999.0Z\n-Infinity\n123.4B\nInfinity.0CV\nNaN\nNaN\n-1E+20\n1.5A\n"
              "Infinity.0CV\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliFormatUnitTest, LargestDoubleAsTyped) {
    const FormatUnitRun run = Run("1.7976931348623157e308");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "179769313.4CV\n");
}

TEST_F(CliFormatUnitTest, ValueThatIsNotANumberIsAnErrorAndNothingIsPrinted) {
    struct Case {
        const char* arguments;
        const char* named;
    };
    // clang-format off
    const Case cases[] = {
        {"1 abc 2", "\"abc\""},
        {"1,5", "\"1,5\""},     // the decimal point is always "."
        {"12x", "\"12x\""},
        {"'' 1", "\"\""},
        {"' 5'", "\" 5\""},
        {"1 --weird", "\"--weird\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const FormatUnitRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_NE(run.err.find(std::string("not a number: ") + c.named), std::string::npos) << run.err;
    }
}

TEST_F(CliFormatUnitTest, NoValuesIsAUsageError) {
    const FormatUnitRun run = Run("");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("VALUE"), std::string::npos) << run.err;

    const FormatUnitRun help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("format-unit"), std::string::npos) << help.out;
}

}  // namespace
