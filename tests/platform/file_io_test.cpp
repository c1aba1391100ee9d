#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/log.h"
#include "support/temp_folder.h"

namespace {

// Whether name ends in "<prefix>.tmp-" and six letters or digits (the writer's
// temporary names); a prefix without a folder must be the whole name before them.
bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
    const std::string marker = prefix + ".tmp-";
    const std::size_t length = marker.size() + 6;
    if (name.size() < length || (prefix.front() != '/' && name.size() != length)) return false;
    const std::size_t at = name.size() - length;
    return name.compare(at, marker.size(), marker) == 0 && std::all_of(name.end() - 6, name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

namespace fs = std::filesystem;
using Engine::FileCall;
using Engine::FileReadStatus;

using Seam = std::function<int(FileCall, const std::string&)>;

// Installs a seam for one test and always takes it away again.
class ScopedSeam {
public:
    explicit ScopedSeam(Seam seam) { Engine::SetFileFaultSeam(std::move(seam)); }
    ~ScopedSeam() { Engine::SetFileFaultSeam({}); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
};

// Answers the successive consultations of call with answers (then lets it run), and
// counts them.
Seam Answer(FileCall call, std::vector<int> answers, int* consulted) {
    return [call, answers = std::move(answers), consulted](FileCall at, const std::string&) {
        if (at != call) return 0;
        const auto index = static_cast<std::size_t>((*consulted)++);
        return index < answers.size() ? answers[index] : 0;
    };
}

void Put(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Read without the code under test.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

class FileIoTest : public ::testing::Test {
protected:
    // The names in the folder (the test's own by default), sorted.
    std::vector<std::string> Entries(const fs::path& folder = {}) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.empty() ? folder_.path() : folder)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder_{"ferrowin-io"};
};

using Names = std::vector<std::string>;

TEST_F(FileIoTest, ReadOutcomes) {
    Put(folder_ / "f", std::string("a\0b", 3));
    fs::create_symlink(folder_ / "f", folder_ / "link");
    fs::create_symlink(folder_ / "gone", folder_ / "dangling");
    struct Case {
        const char* name;
        std::string path;
        std::size_t maxBytes;
        FileReadStatus status;
        int errorCode;
        bool tooLarge;
        std::string bytes;
    };
    const Case cases[] = {
        {"a file with a NUL in it", folder_ / "f", 100, FileReadStatus::Ok, 0, false, std::string("a\0b", 3)},
        {"exactly as large as the cap", folder_ / "f", 3, FileReadStatus::Ok, 0, false, std::string("a\0b", 3)},
        {"one byte over the cap", folder_ / "f", 2, FileReadStatus::Error, 0, true, ""},
        {"no file", folder_ / "missing", 100, FileReadStatus::Missing, 0, false, ""},
        {"a folder", folder_.str(), 100, FileReadStatus::Error, EISDIR, false, ""},
        {"through a link", folder_ / "link", 100, FileReadStatus::Ok, 0, false, std::string("a\0b", 3)},
        {"a link to nothing", folder_ / "dangling", 100, FileReadStatus::Missing, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::FileReadResult read = Engine::ReadFile(c.path, c.maxBytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.errorCode, c.errorCode);
        EXPECT_EQ(read.tooLarge, c.tooLarge);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.error.empty(), c.status != FileReadStatus::Error) << read.error;
    }
}

TEST_F(FileIoTest, ReadFaultsReportTheErrnoAndNoPartialContent) {
    // Larger than one read, so that the second read fails after data came in.
    const std::string path = folder_ / "f";
    Put(path, std::string(40000, 'r'));
    struct Case {
        const char* name;
        FileCall call;
        std::vector<int> answers;
        FileReadStatus status;
        int errorCode;
    };
    const Case cases[] = {
        {"open refused", FileCall::OpenForRead, {EACCES}, FileReadStatus::Error, EACCES},
        {"the file went before the open", FileCall::OpenForRead, {ENOENT}, FileReadStatus::Missing, 0},
        {"I/O error on the first read", FileCall::Read, {EIO}, FileReadStatus::Error, EIO},
        {"I/O error after part of the file", FileCall::Read, {0, EIO}, FileReadStatus::Error, EIO},
        {"an interrupted read is retried", FileCall::Read, {EINTR, 0, EINTR}, FileReadStatus::Ok, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int consulted = 0;
        const ScopedSeam seam(Answer(c.call, c.answers, &consulted));
        const Engine::FileReadResult read = Engine::ReadFile(path);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.errorCode, c.errorCode);
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.bytes, c.status == FileReadStatus::Ok ? std::string(40000, 'r') : "");
        if (c.errorCode != 0) {
            EXPECT_NE(read.error.find(std::strerror(c.errorCode)), std::string::npos) << read.error;
        }
    }
}

TEST_F(FileIoTest, WriteCreatesFoldersAndReplacesWholeFiles) {
    const std::string path = folder_ / "x/y/save";
    ASSERT_TRUE(Engine::WriteFileAtomically(path, std::string(100000, 'a')).ok);
    ASSERT_TRUE(Engine::WriteFileAtomically(path, "short").ok);
    EXPECT_EQ(Slurp(path), "short");
    EXPECT_EQ(Entries(folder_ / "x/y"), Names{"save"});
}

TEST_F(FileIoTest, AFolderThatCannotBeMadeFailsCleanly) {
    Put(folder_ / "plain-file", "x");
    const Engine::FileWriteResult blocked = Engine::WriteFileAtomically(folder_ / "plain-file/save", "y");
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.errorCode, 0);
    EXPECT_FALSE(blocked.error.empty());
    EXPECT_EQ(Slurp(folder_ / "plain-file"), "x");
}

// Each system call of the write failing as the system would make it fail: the old file
// stays whole and no temporary file is left. Past the rename only the folder flush can
// fail, and the write stands.
TEST_F(FileIoTest, WriteFaultsKeepTheOldFileAndLeaveNoTemporary) {
    const std::string path = folder_ / "save";
    const std::string older = "the old record";
    const std::string newer(100000, 'n');
    struct Case {
        const char* name;
        FileCall call;
        std::vector<int> answers;
        bool ok;
        int warnings;
    };
    const int s = Engine::kShortWrite;
    const Case cases[] = {
        {"folder on a read-only disk", FileCall::CreateFolder, {EROFS}, false, 0},
        {"temporary file refused", FileCall::OpenTemporary, {EACCES}, false, 0},
        {"temporary file on a read-only disk", FileCall::OpenTemporary, {EROFS}, false, 0},
        {"no room for the temporary file", FileCall::OpenTemporary, {ENOSPC}, false, 0},
        {"disk full at the first write", FileCall::Write, {ENOSPC}, false, 0},
        {"disk full after a short write", FileCall::Write, {s, s, ENOSPC}, false, 0},
        {"I/O error while writing", FileCall::Write, {EIO}, false, 0},
        {"short writes all along", FileCall::Write, std::vector<int>(64, s), true, 0},
        {"an interrupted write is retried", FileCall::Write, {EINTR, s, EINTR}, true, 0},
        {"flush fails", FileCall::Sync, {EIO}, false, 0},
        {"disk full at the flush", FileCall::Sync, {ENOSPC}, false, 0},
        {"close fails", FileCall::Close, {EIO}, false, 0},
        {"rename refused", FileCall::Rename, {EACCES}, false, 0},
        {"rename on a read-only disk", FileCall::Rename, {EROFS}, false, 0},
        {"folder flush fails", FileCall::SyncFolder, {EIO}, true, 1},
        {"folder cannot be flushed here", FileCall::SyncFolder, {EINVAL}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(path, older);
        int consulted = 0;
        Engine::LogCapture log;
        Engine::FileWriteResult written;
        {
            const ScopedSeam seam(Answer(c.call, c.answers, &consulted));
            written = Engine::WriteFileAtomically(path, newer);
        }
        EXPECT_EQ(written.ok, c.ok) << written.error;
        if (c.ok) {
            EXPECT_EQ(written.errorCode, 0);
            EXPECT_EQ(Slurp(path), newer);
        } else {
            EXPECT_EQ(written.errorCode, c.answers.back());
            EXPECT_NE(written.error.find(std::strerror(c.answers.back())), std::string::npos) << written.error;
            EXPECT_EQ(Slurp(path), older);
        }
        if (c.ok) {
            // Short writes and retries take more calls than one.
            EXPECT_GE(consulted, c.call == FileCall::Write ? 4 : 1);
        } else {
            EXPECT_EQ(consulted, static_cast<int>(c.answers.size()));  // it stopped at the failing call
        }
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, ""), c.warnings);
        EXPECT_EQ(Entries(), Names{"save"});
    }
}

TEST_F(FileIoTest, TheSeamSeesEachCallWithThePathItActsOn) {
    const std::string sub = folder_ / "sub";
    const std::string path = sub + "/save";
    std::vector<std::pair<FileCall, std::string>> calls;
    {
        const ScopedSeam seam([&](FileCall call, const std::string& at) {
            if (calls.empty() || calls.back() != std::pair(call, at)) calls.emplace_back(call, at);
            return 0;
        });
        ASSERT_TRUE(Engine::WriteFileAtomically(path, "bytes").ok);
        ASSERT_EQ(Engine::ReadFile(path).bytes, "bytes");
    }
    ASSERT_EQ(calls.size(), 9u);
    const std::string temporary = calls[1].second;
    EXPECT_TRUE(IsTemporaryOf(temporary, "/sub/save")) << temporary;
    const std::vector<std::pair<FileCall, std::string>> expected = {
        {FileCall::CreateFolder, sub}, {FileCall::OpenTemporary, temporary}, {FileCall::Write, temporary},
        {FileCall::Sync, temporary},   {FileCall::Close, temporary},         {FileCall::Rename, path},
        {FileCall::SyncFolder, sub},   {FileCall::OpenForRead, path},        {FileCall::Read, path},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(FileIoTest, TheTemporaryHasAFreshNameAndOnlyTheOwnerMayReadIt) {
    const std::string path = folder_ / "save";
    Put(path, "old");
    ::chmod(path.c_str(), 0644);
    std::vector<std::string> temporaries;
    std::vector<mode_t> modes;
    {
        // At the close the temporary is complete and not yet renamed.
        const ScopedSeam seam([&](FileCall call, const std::string& at) {
            if (call == FileCall::Close) {
                temporaries.push_back(fs::path(at).filename());
                modes.push_back(ModeOf(at));
            }
            return 0;
        });
        ASSERT_TRUE(Engine::WriteFileAtomically(path, "one").ok);
        ASSERT_TRUE(Engine::WriteFileAtomically(path, "two").ok);
    }
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(temporaries[0], temporaries[1]);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsTemporaryOf(temporaries[i], "save")) << temporaries[i];
        EXPECT_TRUE(S_ISREG(modes[i]));
        EXPECT_EQ(modes[i] & 07777, 0600u);
    }
    // The new file is the temporary renamed: the old file's looser mode is not kept.
    EXPECT_EQ(ModeOf(path) & 07777, 0600u);
    EXPECT_EQ(Slurp(path), "two");
}

// A link planted where the writer puts its temporary file, pointing at a file the
// attacker wants overwritten (or made): the writer must neither write through it nor
// create its target.
TEST_F(FileIoTest, APlantedTemporaryLinkIsNotFollowed) {
    fs::create_directory(folder_ / "elsewhere");
    const std::string victim = folder_ / "elsewhere/victim";
    const std::string nowhere = folder_ / "elsewhere/not-there";
    const std::string path = folder_ / "save";
    for (const bool atPickedName : {false, true}) {
        for (const std::string& target : {victim, nowhere}) {
            SCOPED_TRACE(std::string(atPickedName ? "at the picked name" : "at save.tmp") + " to " + target);
            Put(victim, "victim");
            fs::remove(nowhere);
            std::string planted = folder_ / "save.tmp";
            Engine::FileWriteResult written;
            if (atPickedName) {
                // Plants the link at the very name the writer is about to open.
                bool done = false;
                const ScopedSeam seam([&](FileCall call, const std::string& at) {
                    if (call == FileCall::OpenTemporary && !done) {
                        fs::create_symlink(target, at);
                        planted = at;
                        done = true;
                    }
                    return 0;
                });
                written = Engine::WriteFileAtomically(path, "new");
            } else {
                fs::create_symlink(target, planted);
                written = Engine::WriteFileAtomically(path, "new");
            }
            ASSERT_TRUE(written.ok) << written.error;
            EXPECT_EQ(Slurp(path), "new");
            EXPECT_EQ(Slurp(victim), "victim");
            EXPECT_FALSE(fs::exists(nowhere));
            EXPECT_TRUE(fs::is_symlink(planted));
            fs::remove(planted);
        }
    }
}

TEST_F(FileIoTest, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
    const std::string victim = folder_ / "victim";
    const std::string path = folder_ / "save";
    Put(victim, "victim");
    fs::create_symlink(victim, path);
    ASSERT_EQ(Engine::ReadFile(path).bytes, "victim");  // reads go through the link

    ASSERT_TRUE(Engine::WriteFileAtomically(path, "new").ok);
    EXPECT_TRUE(S_ISREG(ModeOf(path)));
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_EQ(Slurp(victim), "victim");
}

// Two writers on one path, many times over: every read in between is one whole
// content. Each content names its writer and round and has a length of its own, so a
// torn or mixed file is none of them.
class ConcurrentWriteTest : public FileIoTest {
protected:
    static constexpr int kRounds = 200;

    static std::string Content(int writer, int round) {
        return std::string(static_cast<std::size_t>(3000 + 2 * round + writer), static_cast<char>('A' + writer)) + "#" +
               std::to_string(writer) + "/" + std::to_string(round);
    }

    // Writes every round of one writer; true if all succeeded.
    static bool WriteRounds(const std::string& path, int writer) {
        bool ok = true;
        for (int round = 0; round < kRounds; ++round) {
            ok = Engine::WriteFileAtomically(path, Content(writer, round)).ok && ok;
        }
        return ok;
    }

    // Reads the path until writersDone() says so, then once more; checks every read.
    void CheckReadsUntil(const std::string& path, const std::function<bool()>& writersDone) const {
        std::set<std::string> whole = {"start"};
        for (int writer = 0; writer < 2; ++writer) {
            for (int round = 0; round < kRounds; ++round) whole.insert(Content(writer, round));
        }
        int reads = 0;
        int bad = 0;
        std::string example;
        bool last = false;
        while (!last) {
            last = writersDone();
            const Engine::FileReadResult read = Engine::ReadFile(path);
            ++reads;
            if (read.status != FileReadStatus::Ok || !whole.contains(read.bytes)) {
                if (bad++ == 0) example = read.status == FileReadStatus::Ok ? read.bytes.substr(0, 40) : read.error;
            }
        }
        EXPECT_EQ(bad, 0) << "of " << reads << " reads, for example: " << example;
        EXPECT_NE(Slurp(path), "start");
        EXPECT_EQ(Entries(), Names{"save"});
    }
};

TEST_F(ConcurrentWriteTest, TwoThreadsNeverTearEachOther) {
    const std::string path = folder_ / "save";
    Put(path, "start");
    std::atomic<int> finished = 0;
    std::atomic<int> failed = 0;
    std::vector<std::thread> writers;
    writers.reserve(2);
    for (int writer = 0; writer < 2; ++writer) {
        writers.emplace_back([&, writer] {
            if (!WriteRounds(path, writer)) ++failed;
            ++finished;
        });
    }
    CheckReadsUntil(path, [&] { return finished == 2; });
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failed, 0);
}

TEST_F(ConcurrentWriteTest, TwoProcessesNeverTearEachOther) {
    const std::string path = folder_ / "save";
    Put(path, "start");
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) ::_exit(WriteRounds(path, writer) ? 0 : 1);
        children.push_back(child);
    }
    std::vector<int> statuses;
    CheckReadsUntil(path, [&] {
        for (const pid_t child : children) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) statuses.push_back(status);
        }
        return statuses.size() == children.size();
    });
    for (const int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(FileIoTest, RemoveStaleTemporariesTakesOnlyTheWritersRegularFiles) {
    enum class Kind { File, Link, Folder };
    struct Case {
        const char* name;
        Kind kind;
        bool removed;
    };
    const Case cases[] = {
        {"save.tmp-a1B2c3", Kind::File, true},
        {"save.bak.tmp-ZZZZZZ", Kind::File, true},
        {"save.tmp", Kind::File, true},  // older builds' fixed name
        {"save", Kind::File, false},
        {"save.bak", Kind::File, false},
        {"save.tmp-abcde", Kind::File, false},
        {"save.tmp-abcdefg", Kind::File, false},
        {"save.tmp-ab.def", Kind::File, false},
        {"save.tmp-abcdef.json", Kind::File, false},
        {".tmp-abcdef", Kind::File, false},
        {".tmp", Kind::File, false},
        {"save.tmpabcdef", Kind::File, false},
        {"link.tmp-abcdef", Kind::Link, false},
        {"link.tmp", Kind::Link, false},
        {"folder.tmp-abcdef", Kind::Folder, false},
        {"folder.tmp", Kind::Folder, false},
    };
    const std::string victim = folder_ / "folder.tmp/victim";
    int expected = 0;
    for (const Case& c : cases) {
        switch (c.kind) {
            case Kind::File:
                Put(folder_ / c.name, "x");
                break;
            case Kind::Link:
                fs::create_symlink(victim, folder_ / c.name);
                break;
            case Kind::Folder:
                fs::create_directory(folder_ / c.name);
                break;
        }
        expected += c.removed ? 1 : 0;
    }
    Put(victim, "victim");
    Put(folder_ / "folder.tmp-abcdef/inner.tmp-abcdef", "only the folder itself is swept");

    EXPECT_EQ(Engine::RemoveStaleTemporaries(folder_.str()), expected);
    for (const Case& c : cases) {
        EXPECT_NE(fs::exists(fs::symlink_status(folder_ / c.name)), c.removed) << c.name;
    }
    EXPECT_EQ(Slurp(victim), "victim");
    EXPECT_TRUE(fs::exists(folder_ / "folder.tmp-abcdef/inner.tmp-abcdef"));
    EXPECT_EQ(Engine::RemoveStaleTemporaries(folder_ / "missing"), 0);
}

// What a killed writer leaves behind is what the sweep takes, and nothing else.
TEST_F(FileIoTest, TheSweepTakesWhatACrashedWriteLeft) {
    using Engine::AtomicWriteStep;
    const std::string path = folder_ / "save";
    for (const AtomicWriteStep step : {AtomicWriteStep::WriteTemporary, AtomicWriteStep::SyncTemporary,
                                       AtomicWriteStep::CloseTemporary, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        Put(path, "old");
        Engine::SetAtomicWriteFaultHook(
            [step](AtomicWriteStep at) { return at == step ? Engine::WriteFault::Crash : Engine::WriteFault::None; });
        const Engine::FileWriteResult crashed = Engine::WriteFileAtomically(path, "new content");
        Engine::SetAtomicWriteFaultHook({});
        EXPECT_FALSE(crashed.ok);
        EXPECT_EQ(Entries().size(), 2u);

        EXPECT_EQ(Engine::RemoveStaleTemporaries(folder_.str()), 1);
        EXPECT_EQ(Entries(), Names{"save"});
        EXPECT_EQ(Slurp(path), "old");
    }
}

}  // namespace
