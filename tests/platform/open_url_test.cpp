#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "base/log.h"
#include "platform/application.h"
#include "support/temp_folder.h"

using Engine::Application;

TEST(OpenURL, OnlyWebAddressesAreHandedToTheOpener) {
    Engine::LogCapture log;
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "", "-h", "HTTPS://x.example", " https://x"}) {
        EXPECT_FALSE(Application::OpenURL(address)) << address;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Refusing to open"), 6);
}

// A stand-in xdg-open first on the PATH writes down its arguments and its process id: the
// address arrives whole as one argument (no shell splits or runs it), and the finished
// opener is reaped instead of staying a zombie.
TEST(OpenURL, TheAddressIsOneArgumentAndTheOpenerIsReaped) {
    TempFolder folder{"ferrowin-open"};
    const std::filesystem::path record = folder.path() / "record";
    const std::filesystem::path opener = folder.path() / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string()
                          << ".tmp\"\necho $$ >> \"" << record.string() << ".tmp\"\nmv \"" << record.string()
                          << ".tmp\" \"" << record.string() << "\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string path = folder.str() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ASSERT_EQ(setenv("PATH", path.c_str(), 1), 0);

    const std::string address = "https://x.example/a b;touch \"$HOME/pwned\" $(id) `id` &";
    ASSERT_TRUE(Application::OpenURL(address));
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    std::string count;
    std::string received;
    std::string pid;
    std::getline(in, count);
    std::getline(in, received);
    std::getline(in, pid);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(received, address);
    ASSERT_FALSE(pid.empty());

    // Reaped: the finished child's entry goes (a zombie would keep it).
    const std::filesystem::path entry = "/proc/" + pid;
    for (int i = 0; i < 500 && std::filesystem::exists(entry); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(std::filesystem::exists(entry)) << "the opener was left a zombie";
}
