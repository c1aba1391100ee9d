/*
 * Tests FolderLock::TryAcquire from inside one process and from forked children, since a lock
 * between processes has to be seen from both sides. SeenBy folds a Result into a small number that
 * fits an exit status or a pipe byte, and TryInChild uses it to report one attempt made by a
 * child. The tests follow a lock through release, the end of its process, moves and failed
 * attempts, usually by trying the same folder again and looking at what comes back.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Engine::FolderLock;

// What another process sees when it tries the lock, as its exit status.
enum Seen { kAcquired = 0, kFailed = 1, kHeldByOther = 2 };

// The lock is looked at first, so heldByOther serves only to tell the two kinds of failure apart.
int SeenBy(const FolderLock::Result& result) {
    if (result.lock) return kAcquired;
    return result.heldByOther ? kHeldByOther : kFailed;
}

// The child leaves through _exit, so it neither runs the test process's exit handlers nor flushes
// its copied buffers. Returns -1 if the fork or the wait fails or a signal ends the child; that
// matches no Seen value, so the caller's comparison fails.
int TryInChild(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(SeenBy(FolderLock::TryAcquire(folder)));
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(FolderLockTest, ASecondAcquireFailsUntilTheFirstIsReleased) {
    const TempFolder folder;
    std::optional<FolderLock> held = FolderLock::TryAcquire(folder.path()).lock;
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->folder(), folder.path());

    const FolderLock::Result again = FolderLock::TryAcquire(folder.path());
    EXPECT_FALSE(again.lock.has_value());
    EXPECT_TRUE(again.heldByOther);
    EXPECT_NE(again.error.find(folder.str()), std::string::npos) << again.error;
    // The forked child inherits a copy of held, yet an attempt of its own must still be refused.
    EXPECT_EQ(TryInChild(folder.path()), kHeldByOther);

    held.reset();
    EXPECT_EQ(TryInChild(folder.path()), kAcquired);
    EXPECT_TRUE(FolderLock::TryAcquire(folder.path()).lock.has_value());
}

TEST(FolderLockTest, ALockHeldByAnotherProcessGoesWithIt) {
    const TempFolder folder;
    // ready carries the child's result to the parent; go keeps the child alive until the parent
    // closes its end.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    // Each side keeps only its own ends, so that a side that goes ends the other's read.
    if (child == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        const FolderLock::Result result = FolderLock::TryAcquire(folder.path());
        const char seen = static_cast<char>(SeenBy(result));
        char ignored = 0;
        // Nothing is ever written to go, so the read blocks until the parent closes go[1] and then
        // returns 0, which is why 0 counts as success.
        const bool talked = ::write(ready[1], &seen, 1) == 1 && ::read(go[0], &ignored, 1) >= 0;
        ::_exit(talked ? 0 : 1);  // the lock goes with the process
    }
    ::close(ready[1]);
    ::close(go[0]);
    char seen = -1;
    // Blocks until the child has tried the lock, so the parent's own attempt cannot come first. A
    // child that dies early gives 0 here instead of 1.
    ASSERT_EQ(::read(ready[0], &seen, 1), 1);
    EXPECT_EQ(seen, kAcquired);

    const FolderLock::Result whileHeld = FolderLock::TryAcquire(folder.path());
    EXPECT_FALSE(whileHeld.lock.has_value());
    EXPECT_TRUE(whileHeld.heldByOther);

    ::close(go[1]);
    int status = 0;
    // The last attempt has to wait for this: until the child has ended, its lock may still be
    // held.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(FolderLock::TryAcquire(folder.path()).lock.has_value());
    ::close(ready[0]);
}

TEST(FolderLockTest, AMovedLockStaysHeldAndAnOverwrittenOneIsReleased) {
    const TempFolder folder;
    fs::create_directory(folder.path() / "a");
    fs::create_directory(folder.path() / "b");
    std::optional<FolderLock> a = FolderLock::TryAcquire(folder.path() / "a").lock;
    std::optional<FolderLock> b = FolderLock::TryAcquire(folder.path() / "b").lock;
    ASSERT_TRUE(a && b);

    // The optional a stays engaged around a moved-from lock, so the reset below really runs that
    // lock's destructor.
    FolderLock moved(std::move(*a));
    a.reset();  // the moved-from lock holds nothing to release
    EXPECT_TRUE(FolderLock::TryAcquire(folder.path() / "a").heldByOther);

    moved = std::move(*b);  // lets go of "a", takes over "b"
    b.reset();
    EXPECT_EQ(moved.folder(), folder.path() / "b");
    EXPECT_TRUE(FolderLock::TryAcquire(folder.path() / "a").lock.has_value());
    EXPECT_TRUE(FolderLock::TryAcquire(folder.path() / "b").heldByOther);
}

// A folder the game may only read can still be locked (as root the mode restricts
// nothing, and the case still has to pass).
TEST(FolderLockTest, AReadOnlyFolderCanBeLocked) {
    const TempFolder folder;
    const fs::path readOnly = folder.path() / "read-only";
    fs::create_directory(readOnly);
    // 0500 leaves the owner read and search but no write, so a lock that had to create a file
    // inside the folder would fail for an ordinary user.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0500), 0);
    const FolderLock::Result result = FolderLock::TryAcquire(readOnly);
    EXPECT_TRUE(result.lock.has_value()) << result.error;
    EXPECT_EQ(TryInChild(readOnly), kHeldByOther);
    ::chmod(readOnly.c_str(), 0700);
}

TEST(FolderLockTest, WhatIsNoFolderCannotBeLocked) {
    const TempFolder folder;
    std::ofstream(folder / "file") << "x";
    for (const char* name : {"missing", "file"}) {
        SCOPED_TRACE(name);
        const FolderLock::Result result = FolderLock::TryAcquire(folder.path() / name);
        EXPECT_FALSE(result.lock.has_value());
        EXPECT_FALSE(result.heldByOther);
        // The error must carry the system's own text: ENOENT for "missing", ENOTDIR for "file",
        // which exists but is no folder.
        EXPECT_NE(result.error.find(std::strerror(std::string(name) == "file" ? ENOTDIR : ENOENT)), std::string::npos)
            << result.error;
    }
}

}  // namespace
