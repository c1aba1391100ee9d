#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace Engine {
namespace {

std::function<WriteFault(AtomicWriteStep)>& FaultHook() {
    static std::function<WriteFault(AtomicWriteStep)> hook;
    return hook;
}

WriteFault FaultAt(AtomicWriteStep step) {
    const auto& hook = FaultHook();
    return hook ? hook(step) : WriteFault::None;
}

std::string SystemError(std::string_view what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Writes all of data, retrying short writes and interruptions.
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int SyncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

void SetAtomicWriteFaultHook(std::function<WriteFault(AtomicWriteStep)> hook) { FaultHook() = std::move(hook); }

FileReadResult ReadFile(const std::string& path, std::size_t maxBytes) {
    FileReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.status = FileReadStatus::Missing;
        } else {
            result.error = SystemError("cannot open", path, errno);
        }
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = SystemError("cannot read", path, errno);
            ::close(fd);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileReadStatus::Ok;
    return result;
}

FileWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    FileWriteResult result;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string temporary = (folder / (target.filename().string() + ".tmp")).string();

    auto fail = [&](std::string error) {
        result.error = std::move(error);
        return result;
    };
    WriteFault fault = FaultAt(AtomicWriteStep::CreateFolder);
    if (fault == WriteFault::Crash) return fail("simulated crash before creating the folder");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fault == WriteFault::Fail) ec = std::make_error_code(std::errc::permission_denied);
    if (ec) return fail("cannot create the folder " + folder.string() + ": " + ec.message());

    fault = FaultAt(AtomicWriteStep::OpenTemporary);
    if (fault == WriteFault::Crash) return fail("simulated crash before opening the temporary file");
    const int fd =
        fault == WriteFault::Fail ? -1 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(SystemError("cannot create", temporary, fault == WriteFault::Fail ? EACCES : errno));

    // From here a failure removes the temporary file; a simulated crash leaves it.
    auto abandon = [&](std::string error, bool closeFd) {
        if (closeFd) ::close(fd);
        ::unlink(temporary.c_str());
        return fail(std::move(error));
    };

    fault = FaultAt(AtomicWriteStep::WriteTemporary);
    if (fault == WriteFault::Crash) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        ::close(fd);
        return fail("simulated crash while writing the temporary file");
    }
    int error = fault == WriteFault::Fail ? ENOSPC : WriteAll(fd, bytes.data(), bytes.size());
    if (error != 0) return abandon(SystemError("cannot write", temporary, error), true);

    fault = FaultAt(AtomicWriteStep::SyncTemporary);
    if (fault == WriteFault::Crash) {
        ::close(fd);
        return fail("simulated crash before flushing the temporary file");
    }
    error = fault == WriteFault::Fail ? EIO : SyncFd(fd);
    if (error != 0) return abandon(SystemError("cannot flush", temporary, error), true);

    fault = FaultAt(AtomicWriteStep::CloseTemporary);
    if (fault == WriteFault::Crash) {
        ::close(fd);
        return fail("simulated crash before closing the temporary file");
    }
    error = ::close(fd) == 0 ? 0 : errno;
    if (fault == WriteFault::Fail) error = EIO;
    if (error != 0) return abandon(SystemError("cannot close", temporary, error), false);

    fault = FaultAt(AtomicWriteStep::Rename);
    if (fault == WriteFault::Crash) return fail("simulated crash before renaming the temporary file");
    error = fault == WriteFault::Fail ? EIO : (::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno);
    if (error != 0) return abandon(SystemError("cannot rename " + temporary + " to", path, error), false);

    // The rename is the commit: the new content is in place. Flushing the folder makes
    // the rename itself survive a power cut; if that fails the write still stands.
    fault = FaultAt(AtomicWriteStep::SyncFolder);
    if (fault == WriteFault::Crash) return fail("simulated crash before flushing the folder");
    const int folderFd = fault == WriteFault::Fail ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    error = folderFd < 0 ? (fault == WriteFault::Fail ? EIO : errno) : SyncFd(folderFd);
    if (folderFd >= 0) ::close(folderFd);
    // Some file systems cannot flush a folder (EINVAL); the rename is all they offer.
    if (error != 0 && error != EINVAL) {
        Log::Warning("Cannot flush the folder {} after writing {}: {}", folder.string(), path, std::strerror(error));
    }
    result.ok = true;
    return result;
}

}  // namespace Engine
