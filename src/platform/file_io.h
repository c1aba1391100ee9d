#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whole-file reading and a durable replace-by-rename write, for files that must
// never be left torn (the save file).
namespace Engine {

enum class FileReadStatus { Ok, Missing, Error };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Error;
    std::string bytes;  // the file's content when status is Ok
    std::string error;  // what failed, for Error
};

// Reads the whole file. A file larger than maxBytes is an Error (nothing the game
// reads is anywhere near it; the cap keeps a hostile file from exhausting memory).
FileReadResult ReadFile(const std::string& path, std::size_t maxBytes = 64u << 20);

struct FileWriteResult {
    bool ok = false;
    std::string error;
};

// Replaces the file at path with bytes so that, whatever happens (a crash, a power
// cut, a full disk), the path afterwards holds either the old content or the new
// one, whole: create the folder if needed, write "<name>.tmp" beside the target, flush
// it to the disk, rename it over the target (atomic on POSIX), flush the folder.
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
// Pass an empty function to remove it. Not thread-safe: for tests only.
void SetAtomicWriteFaultHook(std::function<WriteFault(AtomicWriteStep)> hook);

}  // namespace Engine
