/*
 * Checks the log's file output by reading the files back: ordinary lines arrive through a
 * background flush, warnings at once, and a line logged just before exit is not lost. Rotation
 * must keep a bounded set of numbered files that holds the newest lines without a gap. The fixture
 * gives each test its own folder and closes the log before deleting it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"

using namespace Engine;

namespace {

// A file that does not exist yet reads as an empty string, which lets AppearsWithin poll before
// the log has created it.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line ends are dropped, and a last line without one still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs apart. The folder is only cleared here,
        // not created, so opening the log has to create it.
        folder = std::filesystem::temp_directory_path() /
                 ("ferrowin_log_" + std::to_string(::getpid()) + "_" + test->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // Closed first, so that nothing still writes into the folder while it is removed.
        Log::CloseFile();
        std::filesystem::remove_all(folder);
    }

    // Waits for the background flush, which runs about once a second.
    static bool AppearsWithin(const std::filesystem::path& file, const std::string& text, std::chrono::seconds limit) {
        // The steady clock keeps the limit right even if the system time is changed meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadText(file).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // One more look, for text that arrived during the last sleep.
        return ReadText(file).find(text) != std::string::npos;
    }
};

}  // namespace

TEST_F(LogFileTest, LinesReachTheFileWithoutAnExplicitFlush) {
    const auto file = folder / "state" / "ferrowin.log";
    Log::OpenFile(file.string());
    Log::Info("an ordinary line {}", 1);
    EXPECT_TRUE(AppearsWithin(file, "info an ordinary line 1", std::chrono::seconds(5)));
    // Warnings do not wait for the next flush.
    Log::Warning("a warning {}", 2);
    // Read once without polling: the warning must be in the file by the time the call returns.
    EXPECT_NE(ReadText(file).find("warning a warning 2"), std::string::npos);
}

TEST_F(LogFileTest, RotationKeepsTheNewestLinesInABoundedNumberOfFiles) {
    const auto file = folder / "ferrowin.log";
    constexpr std::size_t kMaxBytes = 1024;
    // The 3 counts the rotated files; the one being written comes on top, so four can exist.
    Log::OpenFile(file.string(), kMaxBytes, 3);
    constexpr int kLines = 200;  // about 14 KB: many more rotations than files kept
    for (int i = 0; i < kLines; ++i) Log::Info("line {:03} of the rotation test", i);
    // Closing writes out what is still buffered, so the newest lines are there to be read.
    Log::CloseFile();

    const std::filesystem::path files[] = {folder / "ferrowin.3.log", folder / "ferrowin.2.log",
                                           folder / "ferrowin.1.log", file};
    EXPECT_FALSE(std::filesystem::exists(folder / "ferrowin.4.log"));
    std::vector<std::string> kept;
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        ASSERT_TRUE(std::filesystem::exists(f));
        EXPECT_LE(std::filesystem::file_size(f), kMaxBytes);
        for (std::string& line : Lines(ReadText(f))) kept.push_back(std::move(line));
    }
    // Oldest file first, the lines run on without a gap up to the last one logged.
    ASSERT_FALSE(kept.empty());
    const int first = kLines - static_cast<int>(kept.size());
    EXPECT_GT(first, 0);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::string expected = fmt::format("line {:03} of the rotation test", first + static_cast<int>(i));
        EXPECT_NE(kept[i].find(expected), std::string::npos) << kept[i];
    }
}

TEST_F(LogFileTest, ALineLoggedJustBeforeExitIsInTheFile) {
    // Forked, not re-run: the child must write to this test's folder. No other thread runs
    // here, since TearDown stops the flushing thread.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto file = folder / "ferrowin.log";
    // The child never closes the log itself, so the line has to be written while std::exit runs
    // its handlers and static destructors.
    EXPECT_EXIT(
        {
            Log::OpenFile(file.string());
            Log::Info("the last line");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_NE(ReadText(file).find("info the last line"), std::string::npos);
}
