#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "base/log.h"

namespace Engine {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(time.tv_nsec);
}

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kSuffixAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Collisions need another writer on the same name at the same moment (or a planted
// entry); a handful of tries is plenty, the bound only keeps a hostile folder finite.
constexpr int kTemporaryAttempts = 100;

// A test may set or clear a function while the save writer runs on another thread:
// callers take a copy of the pointer under the lock and call it without holding it.
template <class Function>
class SharedFunction {
public:
    void Set(Function function) {
        std::shared_ptr<const Function> next =
            function ? std::make_shared<const Function>(std::move(function)) : nullptr;
        const std::lock_guard lock(mutex_);
        current_.swap(next);
    }
    std::shared_ptr<const Function> Get() const {
        const std::lock_guard lock(mutex_);
        return current_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Function> current_;
};

using FaultHookFunction = std::function<WriteFault(AtomicWriteStep)>;
using FaultSeamFunction = std::function<int(FileCall, const std::string&)>;

SharedFunction<FaultHookFunction>& FaultHook() {
    static SharedFunction<FaultHookFunction> hook;
    return hook;
}

SharedFunction<FaultSeamFunction>& FaultSeam() {
    static SharedFunction<FaultSeamFunction> seam;
    return seam;
}

WriteFault FaultAt(AtomicWriteStep step) {
    const std::shared_ptr<const FaultHookFunction> hook = FaultHook().Get();
    return hook ? (*hook)(step) : WriteFault::None;
}

// What the seam asks of the call: 0, an errno, or kShortWrite.
int SeamAt(FileCall call, const std::string& path) {
    const std::shared_ptr<const FaultSeamFunction> seam = FaultSeam().Get();
    return seam ? (*seam)(call, path) : 0;
}

// The errno the seam injects into a call that has no short form.
int InjectedError(FileCall call, const std::string& path) { return std::max(SeamAt(call, path), 0); }

std::string SystemError(std::string_view what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Six characters for a temporary name. The engine is per thread and reseeded after a
// fork, so that a child does not replay its parent's names.
std::string RandomSuffix() {
    struct Source {
        pid_t pid = -1;
        std::mt19937_64 engine;
    };
    thread_local Source source;
    if (source.pid != ::getpid()) {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), static_cast<unsigned>(::getpid())};
        source.engine.seed(seed);
        source.pid = ::getpid();
    }
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixAlphabet.size() - 1);
    std::string suffix(kSuffixLength, '\0');
    for (char& c : suffix) c = kSuffixAlphabet[pick(source.engine)];
    return suffix;
}

bool IsSuffixChar(char c) { return kSuffixAlphabet.find(c) != std::string_view::npos; }

// "<name>.tmp-XXXXXX" as this writer makes them, or "<name>.tmp" as older builds did.
bool IsTemporaryName(std::string_view name) {
    const std::size_t tail = kTemporaryMarker.size() + kSuffixLength;
    if (name.size() > tail && name.substr(name.size() - tail, kTemporaryMarker.size()) == kTemporaryMarker) {
        const std::string_view suffix = name.substr(name.size() - kSuffixLength);
        return std::all_of(suffix.begin(), suffix.end(), IsSuffixChar);
    }
    constexpr std::string_view kLegacy = ".tmp";
    return name.size() > kLegacy.size() && name.ends_with(kLegacy);
}

// Creates a new temporary file beside the target; never opens an existing entry, so a
// link planted under the name is not followed. Returns the descriptor, or -1 and the
// errno in *error.
int CreateTemporary(const std::filesystem::path& folder, const std::string& name, std::string* temporary, int* error) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        *temporary = (folder / (name + std::string(kTemporaryMarker) + RandomSuffix())).string();
        *error = InjectedError(FileCall::OpenTemporary, *temporary);
        if (*error == 0) {
            const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) return fd;
            *error = errno;
        }
        if (*error != EEXIST && *error != EINTR) return -1;
    }
    return -1;
}

// Writes all of data, retrying short writes and interruptions.
int WriteAll(int fd, std::string_view data, const std::string& path) {
    while (!data.empty()) {
        std::size_t chunk = data.size();
        int error = SeamAt(FileCall::Write, path);
        if (error == kShortWrite) {
            chunk = std::max<std::size_t>(1, chunk / 2);
            error = 0;
        }
        if (error == 0) {
            const ssize_t written = ::write(fd, data.data(), chunk);
            if (written >= 0) {
                data.remove_prefix(static_cast<std::size_t>(written));
                continue;
            }
            error = errno;
        }
        if (error != EINTR) return error;
    }
    return 0;
}

int SyncFd(int fd, FileCall call, const std::string& path) {
    for (;;) {
        int error = InjectedError(call, path);
        if (error == 0) {
            if (::fsync(fd) == 0) return 0;
            error = errno;
        }
        if (error != EINTR) return error;
    }
}

// The descriptor is released even when close reports an error (Linux never retries).
int CloseFd(int fd, const std::string& path) {
    const int injected = InjectedError(FileCall::Close, path);
    const int error = ::close(fd) == 0 ? 0 : errno;
    return injected != 0 ? injected : error;
}

}  // namespace

void SetAtomicWriteFaultHook(std::function<WriteFault(AtomicWriteStep)> hook) { FaultHook().Set(std::move(hook)); }

void SetFileFaultSeam(std::function<int(FileCall, const std::string& path)> seam) { FaultSeam().Set(std::move(seam)); }

FileReadResult ReadFile(const std::string& path, std::size_t maxBytes) {
    FileReadResult result;
    auto fail = [&](std::string error, int code) {
        result.error = std::move(error);
        result.errorCode = code;
        result.bytes.clear();
        return result;
    };

    int fd = -1;
    int error = 0;
    do {
        error = InjectedError(FileCall::OpenForRead, path);
        if (error == 0) {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            error = fd < 0 ? errno : 0;
        }
    } while (error == EINTR);
    if (fd < 0) {
        if (error == ENOENT) {
            result.status = FileReadStatus::Missing;
            return result;
        }
        return fail(SystemError("cannot open", path, error), error);
    }

    std::array<char, 16384> buffer{};
    for (;;) {
        ssize_t n = -1;
        error = InjectedError(FileCall::Read, path);
        if (error == 0) {
            // A folder opens fine; its read is what fails, with EISDIR.
            n = ::read(fd, buffer.data(), buffer.size());
            error = n < 0 ? errno : 0;
        }
        if (error == EINTR) continue;
        if (error != 0) {
            ::close(fd);
            return fail(SystemError("cannot read", path, error), error);
        }
        if (n == 0) break;
        if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            result.tooLarge = true;
            return fail(path + " is larger than " + std::to_string(maxBytes) + " bytes", 0);
        }
        result.bytes.append(buffer.data(), static_cast<std::size_t>(n));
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

    auto fail = [&](std::string error, int code) {
        result.error = std::move(error);
        result.errorCode = code;
        return result;
    };
    WriteFault fault = FaultAt(AtomicWriteStep::CreateFolder);
    if (fault == WriteFault::Crash) return fail("simulated crash before creating the folder", 0);
    int error = fault == WriteFault::Fail ? EACCES : InjectedError(FileCall::CreateFolder, folder.string());
    if (error == 0) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        error = ec.value();
    }
    if (error != 0) return fail(SystemError("cannot create the folder", folder.string(), error), error);

    fault = FaultAt(AtomicWriteStep::OpenTemporary);
    if (fault == WriteFault::Crash) return fail("simulated crash before opening the temporary file", 0);
    std::string temporary;
    int fd = -1;
    if (fault == WriteFault::Fail) {
        temporary = (folder / (target.filename().string() + std::string(kTemporaryMarker) + "XXXXXX")).string();
        error = EACCES;
    } else {
        fd = CreateTemporary(folder, target.filename().string(), &temporary, &error);
    }
    if (fd < 0) return fail(SystemError("cannot create", temporary, error), error);

    // From here a failure removes the temporary file; a simulated crash leaves it.
    auto abandon = [&](std::string what, int code, bool closeFd) {
        if (closeFd) ::close(fd);
        ::unlink(temporary.c_str());
        return fail(std::move(what), code);
    };

    fault = FaultAt(AtomicWriteStep::WriteTemporary);
    if (fault == WriteFault::Crash) {
        WriteAll(fd, bytes.substr(0, bytes.size() / 2), temporary);
        ::close(fd);
        return fail("simulated crash while writing the temporary file", 0);
    }
    error = fault == WriteFault::Fail ? ENOSPC : WriteAll(fd, bytes, temporary);
    if (error != 0) return abandon(SystemError("cannot write", temporary, error), error, true);

    fault = FaultAt(AtomicWriteStep::SyncTemporary);
    if (fault == WriteFault::Crash) {
        ::close(fd);
        return fail("simulated crash before flushing the temporary file", 0);
    }
    error = fault == WriteFault::Fail ? EIO : SyncFd(fd, FileCall::Sync, temporary);
    if (error != 0) return abandon(SystemError("cannot flush", temporary, error), error, true);

    fault = FaultAt(AtomicWriteStep::CloseTemporary);
    if (fault == WriteFault::Crash) {
        ::close(fd);
        return fail("simulated crash before closing the temporary file", 0);
    }
    error = CloseFd(fd, temporary);
    if (fault == WriteFault::Fail) error = EIO;
    if (error != 0) return abandon(SystemError("cannot close", temporary, error), error, false);

    fault = FaultAt(AtomicWriteStep::Rename);
    if (fault == WriteFault::Crash) return fail("simulated crash before renaming the temporary file", 0);
    error = fault == WriteFault::Fail ? EIO : InjectedError(FileCall::Rename, path);
    // rename replaces whatever entry is at path, a link included, and never writes
    // through it.
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) return abandon(SystemError("cannot rename " + temporary + " to", path, error), error, false);

    // The rename is the commit: the new content is in place. Flushing the folder makes
    // the rename itself survive a power cut; if that fails the write still stands.
    fault = FaultAt(AtomicWriteStep::SyncFolder);
    if (fault == WriteFault::Crash) return fail("simulated crash before flushing the folder", 0);
    error = fault == WriteFault::Fail ? EIO : InjectedError(FileCall::SyncFolder, folder.string());
    if (error == 0) {
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) {
            error = errno;
        } else {
            while (::fsync(folderFd) != 0) {
                if (errno != EINTR) {
                    error = errno;
                    break;
                }
            }
            ::close(folderFd);
        }
    }
    // Some file systems cannot flush a folder (EINVAL); the rename is all they offer.
    if (error != 0 && error != EINVAL) {
        Log::Warning("Cannot flush the folder {} after writing {}: {}", folder.string(), path, std::strerror(error));
    }
    result.ok = true;
    return result;
}

int RemoveStaleTemporaries(const std::string& folder) {
    // By descriptor, so that every check and removal acts on this folder even if its
    // path is swapped meanwhile.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return 0;
    DIR* listing = ::fdopendir(folderFd);
    if (listing == nullptr) {
        ::close(folderFd);
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    int removed = 0;
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        // unlinkat without AT_REMOVEDIR cannot take a folder, and takes a link that
        // replaced the file since the check as the link itself.
        if (::unlinkat(folderFd, name.c_str(), 0) == 0) {
            ++removed;
        } else {
            Log::Warning("Cannot remove the stale temporary file {}/{}: {}", folder, name, std::strerror(errno));
        }
    }
    ::closedir(listing);  // closes folderFd too
    return removed;
}

std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity{.device = static_cast<std::uint64_t>(info.st_dev),
                        .inode = static_cast<std::uint64_t>(info.st_ino),
                        .size = static_cast<std::int64_t>(info.st_size),
                        .modifiedNs = Nanoseconds(info.st_mtim),
                        .changedNs = Nanoseconds(info.st_ctim)};
}

}  // namespace Engine
