// Kills a process that saves through the real store in a loop, at random moments, and
// loads what is left: always the last save it finished, or the one in flight, never a
// damaged file or a new record. Also with a second writer racing the first on the same
// folder. The child is this test program itself, started with a filter and a folder.
//
// FERROWIN_KILL_ROUNDS sets the number of kills (default 200), e.g.
//   FERROWIN_KILL_ROUNDS=10000 build/release/tests/core/core_tests --gtest_filter='SaveKillLoop.*'
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "core/saves/save_manager.h"
#include "platform/application.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "support/temp_folder.h"

extern char** environ;

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderVariable = "FERROWIN_SAVE_CHILD_DIR";
constexpr const char* kWriterVariable = "FERROWIN_SAVE_CHILD_WRITER";
constexpr const char* kLockVariable = "FERROWIN_SAVE_CHILD_LOCK";
// The child reports "s N" before it starts save N and "d N" when it is done, on this
// descriptor (its stdout is the test framework's).
constexpr int kReportFd = 3;

// The record's gem count carries who wrote it and its number: 2 * n + writer.
int Gem(int n, int writer) { return 2 * n + writer; }

int Rounds() {
    const char* text = std::getenv("FERROWIN_KILL_ROUNDS");
    const int rounds = text != nullptr ? std::atoi(text) : 200;
    return std::max(rounds, 4);
}

// A saving child, started by the parent below.
class Child {
public:
    Child(const fs::path& folder, int writer, bool lock) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env;
        env.reserve(64);
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        env.push_back(std::string(kFolderVariable) + "=" + folder.string());
        env.push_back(std::string(kWriterVariable) + "=" + std::to_string(writer));
        env.push_back(std::string(kLockVariable) + "=" + (lock ? "1" : "0"));
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        // Any filter that runs a test sets the environments up; the child never gets further.
        std::string filter = "--gtest_filter=SaveKillLoop.*";
        std::array<char*, 3> argv{self.data(), filter.data(), nullptr};
        const int rc = posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
        if (rc != 0) throw std::runtime_error("posix_spawn");
    }
    ~Child() {
        Kill();
        ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what the child reported until the deadline; true once it reported a save.
    bool ReadUntil(std::chrono::steady_clock::time_point deadline) {
        while (lastSaved_ < 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return lastSaved_ >= 0;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            if (!Drain()) return lastSaved_ >= 0;
        }
        return true;
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (Drain()) {
        }
    }

    // The number of the last save the child reported finished, and started; -1 before
    // the first.
    int lastSaved() const { return lastSaved_; }
    int lastStarted() const { return lastStarted_; }

private:
    // False at the end of the stream.
    bool Drain() {
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
            const int n = std::stoi(pending_.substr(2, end - 2));
            (pending_[0] == 'd' ? lastSaved_ : lastStarted_) = n;
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    int lastSaved_ = -1;
    int lastStarted_ = -1;
};

// What loading the folder gives, as the next start of the game would.
int LoadedGem(const fs::path& folder) {
    SaveManager::instance = nullptr;
    SaveManager::data = PlayerDataClass{};
    Application::SetPersistentDataPath(folder);
    SaveManager::Load();
    Application::SetPersistentDataPath({});
    return SaveManager::data.gem;
}

bool AnyKeptAside(const fs::path& folder) {
    return std::any_of(fs::directory_iterator(folder), fs::directory_iterator(), [](const fs::directory_entry& e) {
        return e.path().filename().string().find("unreadable") != std::string::npos;
    });
}

class SaveKillLoop : public ::testing::Test {
protected:
    void SetUp() override { log_.emplace(); }
    void TearDown() override {
        SaveManager::data = PlayerDataClass{};
        SaveManager::instance = nullptr;
    }

    // Waits for the first report, then a random few milliseconds; now and then kills
    // during the start instead, before any save.
    void KillAtRandom(const std::vector<Child*>& children) {
        using namespace std::chrono;
        const auto start = steady_clock::now();
        const bool early = std::uniform_int_distribution<int>(0, 4)(random_) == 0;
        if (early) {
            std::this_thread::sleep_for(microseconds(std::uniform_int_distribution<int>(0, 20000)(random_)));
        } else {
            for (Child* child : children) ASSERT_TRUE(child->ReadUntil(start + seconds(30))) << "no save reported";
            std::this_thread::sleep_for(microseconds(std::uniform_int_distribution<int>(0, 15000)(random_)));
        }
        for (Child* child : children) child->Kill();
    }

    TempFolder folder_{"ferrowin-kill"};
    std::mt19937 random_{20261224};
    std::optional<LogCapture> log_;  // keeps the loads' lines out of the test output
};

TEST_F(SaveKillLoop, AKilledWriterLeavesItsLastSaveOrTheOneInFlight) {
    const int rounds = Rounds() * 3 / 4;
    int onDisk = 0;  // the save number the folder held after the last round
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        Child child(folder_.path(), 0, true);
        KillAtRandom({&child});

        const int gem = LoadedGem(folder_.path());
        ASSERT_EQ(gem % 2, 0);
        const int n = gem / 2;
        const int done = std::max(child.lastSaved(), onDisk);
        ASSERT_GE(n, done) << "an older record than the last finished save";
        ASSERT_LE(n, std::max(child.lastStarted(), onDisk)) << "a save nobody started";
        if (done > 0) {
            ASSERT_GT(gem, 0) << "a new record while a good file existed";
        }
        ASSERT_FALSE(AnyKeptAside(folder_.path())) << "a save was left damaged";
        onDisk = n;
    }
}

TEST_F(SaveKillLoop, TwoRacingWritersAlwaysLeaveOneWholeRecord) {
    const int rounds = Rounds() / 4;
    int onDisk = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        Child first(folder_.path(), 0, false);
        Child second(folder_.path(), 1, false);
        KillAtRandom({&first, &second});

        const int gem = LoadedGem(folder_.path());
        const int n = gem / 2;
        const Child& writer = gem % 2 == 0 ? first : second;
        const bool anySaved = onDisk > 0 || first.lastSaved() >= 0 || second.lastSaved() >= 0;
        if (anySaved) {
            ASSERT_GT(gem, 0) << "a new record while a good file existed";
        }
        if (n != onDisk) {
            ASSERT_LE(n, writer.lastStarted()) << "a save nobody started";
        }
        ASSERT_FALSE(AnyKeptAside(folder_.path())) << "a save was left damaged";
        onDisk = n;
    }
}

// The child: loads the folder as the game does at start (holding the folder's lock and
// sweeping what killed writers left, unless racing), then saves one record after another
// until it is killed. It runs as a test environment, so that it is no test of its own.
class SavingChild : public ::testing::Environment {
public:
    void SetUp() override {
        const char* folder = std::getenv(kFolderVariable);
        if (folder == nullptr) return;
        const int writer = std::atoi(std::getenv(kWriterVariable));
        std::optional<FolderLock> lock;
        if (std::string(std::getenv(kLockVariable)) == "1") {
            while (!lock) {
                FolderLock::Result taken = FolderLock::TryAcquire(folder);
                if (!taken.heldByOther && !taken.lock) std::_Exit(3);
                if (taken.lock) {
                    lock = std::move(taken.lock);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            RemoveStaleTemporaries(folder);
        }
        Application::SetPersistentDataPath(folder);
        SaveManager::Load();
        for (int n = SaveManager::data.gem / 2 + 1;; ++n) {
            Report('s', n);
            SaveManager::data.gem = Gem(n, writer);
            SaveManager::Save();
            SaveManager::Flush();  // "d" means on the disk
            Report('d', n);
        }
    }

private:
    static void Report(char what, int n) {
        const std::string line = std::string(1, what) + " " + std::to_string(n) + "\n";
        // One small write to a pipe is atomic: the parent never reads half a line.
        if (::write(kReportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(4);
    }
};

[[maybe_unused]] ::testing::Environment* const kSavingChild = ::testing::AddGlobalTestEnvironment(new SavingChild);

}  // namespace
