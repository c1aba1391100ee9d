#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reading and a durable replace-by-rename write, for files that must
// never be left torn (the save file).
namespace Engine {

enum class FileReadStatus { Ok, Missing, Error };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Error;
    std::string bytes;      // the file's content when status is Ok
    std::string error;      // what failed, for Error
    int errorCode = 0;      // the errno of the failed call, for Error (0 when the file is too large)
    bool tooLarge = false;  // Error because the file is larger than maxBytes
};

// Reads the whole file. A file larger than maxBytes is an Error (nothing the game
// reads is anywhere near it; the cap keeps a hostile file from exhausting memory).
FileReadResult ReadFile(const std::string& path, std::size_t maxBytes = 64u << 20);

struct FileWriteResult {
    bool ok = false;
    std::string error;
    int errorCode = 0;  // the errno of the failed call (0 for a simulated crash)
};

// Replaces the file at path with bytes so that, whatever happens (a crash, a power
// cut, a full disk), the path afterwards holds either the old content or the new
// one, whole: create the folder if needed, create a temporary file of a unique name
// ("<name>.tmp-XXXXXX") beside the target exclusively, mode 0600, never through a
// link; write and flush it, rename it over the target (atomic on POSIX; a symlink at
// path is replaced, its target is not written), flush the folder.
// On failure the temporary file is removed and the old file is untouched.
FileWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// The steps of WriteFileAtomically, in order, for fault injection.
enum class AtomicWriteStep {
    CreateFolder,
    OpenTemporary,
    WriteTemporary,
    SyncTemporary,
    CloseTemporary,
    Rename,
    SyncFolder
};

enum class WriteFault {
    None,   // carry on
    Fail,   // the step fails as the system call would (temporary removed, error returned)
    Crash,  // the process "dies" before the step: stop at once, clean nothing up. At
            // WriteTemporary the crash comes halfway through the data, leaving a torn
            // temporary file.
};

// Called before each step; tests use it to simulate a failure or a crash there.
// Pass an empty function to remove it. For tests only.
void SetAtomicWriteFaultHook(std::function<WriteFault(AtomicWriteStep)> hook);

// The errno-level seam: consulted before each system call of ReadFile and
// WriteFileAtomically with the call and the path it acts on (the folder for
// CreateFolder and SyncFolder, the temporary file for OpenTemporary, Write, Sync and
// Close, the target for Rename, the file read for OpenForRead and Read). It returns 0
// to let the call run, an errno value (ENOSPC, EROFS, EACCES, EIO, EISDIR, ...) to make
// the call fail with it, or kShortWrite (FileCall::Write only) to make that write put
// down at most half of its bytes (one byte at least, so the write loop moves on).
// Pass an empty function to remove it. Thread-safe: the save writer may run on another
// thread.
enum class FileCall { CreateFolder, OpenTemporary, Write, Sync, Close, Rename, SyncFolder, OpenForRead, Read };
inline constexpr int kShortWrite = -1;
void SetFileFaultSeam(std::function<int(FileCall, const std::string& path)> seam);

// The identity of a file as the system keeps it: rewriting, replacing or touching the
// file changes it (within the file system's timestamp granularity for a rewrite in place
// of the same size).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at path itself (a link is not followed); nullopt for
// anything else or when it cannot be looked at.
std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& path);

// Removes the temporary files that WriteFileAtomically leaves when the process is
// killed mid-write ("*.tmp-XXXXXX" regular files directly in folder; links and other
// entries are left alone). Call it only while holding the folder's lock, or a live
// writer's file could go. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

}  // namespace Engine
