#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Engine {
namespace {

void Release(int fd) {
    if (fd < 0) return;
    // Unlock explicitly: a forked child may still share the descriptor, and closing
    // only our copy would leave the folder locked.
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release(fd_);
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
    }
    return *this;
}

FolderLock::~FolderLock() { Release(fd_); }

FolderLock::Result FolderLock::TryAcquire(const std::filesystem::path& folder) {
    Result result;
    // Read-only is enough for flock, so a folder we may not write can be locked too.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.error = "cannot open the folder " + folder.string() + " to lock it: " + std::strerror(errno);
        return result;
    }
    int error = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (error != 0) {
        ::close(fd);
        if (error == EWOULDBLOCK) {
            result.heldByOther = true;
            result.error = "the folder " + folder.string() + " is in use by another running copy of the game";
        } else {
            result.error = "cannot lock the folder " + folder.string() + ": " + std::strerror(error);
        }
        return result;
    }
    result.lock.emplace(FolderLock(fd, folder));
    return result;
}

}  // namespace Engine
