#pragma once

#include <filesystem>
#include <optional>
#include <string>

// An exclusive advisory lock (flock) on a folder itself, not on a file in it, so that a
// read-only folder can still be locked. One game holds its data folder's lock while it
// runs; a second game, or a tool that would replace a save there, sees it held.
namespace Engine {

class FolderLock {
public:
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();  // releases the lock

    struct Result;
    // Tries once, without waiting. The folder must exist (create it first). Locks are
    // per open folder, so a second FolderLock on the same folder fails in the same
    // process too.
    static Result TryAcquire(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }

private:
    FolderLock(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}
    int fd_ = -1;
    std::filesystem::path folder_;
};

struct FolderLock::Result {
    std::optional<FolderLock> lock;  // set when the lock was taken
    bool heldByOther = false;        // the folder is locked by someone else
    std::string error;               // why it failed, for a message
};

}  // namespace Engine
