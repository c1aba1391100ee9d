/*
 * Shares a clip on a desktop by saving a copy in the user's pictures folder and reporting where it
 * went. Share works out the folder from a fixed setting or the XDG user-dirs file, copies the clip
 * under a name not yet taken, then passes the saved path to onShared. OpenFolder and CopyPath take
 * such a path afterwards, to show its folder or put it on the clipboard. Failures are logged and
 * returned as false.
 */
#include "platform/share_sheet.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "base/log.h"

extern char** environ;

namespace Engine {

namespace {

// user-dirs.dirs is a few lines; a bigger file is not one.
constexpr std::size_t kUserDirsCap = std::size_t{64} * 1024;

// An unset, empty or relative HOME gives /tmp, so the result is an absolute path.
std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::filesystem::path(home) : std::filesystem::path("/tmp");
}

std::string ReadUserDirs(const std::filesystem::path& home) {
    std::filesystem::path file;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    file =
        (config != nullptr && config[0] == '/' ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // Asks for one byte more than the cap, so an oversized file shows itself without being read
    // whole: 65536 bytes pass, 65537 do not.
    std::string text(kUserDirsCap + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kUserDirsCap) {
        Log::Warning("Ignoring {}: larger than {} bytes", file.string(), kUserDirsCap);
        return {};
    }
    return text;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(std::optional<std::filesystem::path> picturesFolder)
    : opener(&DesktopShareSheet::Spawn), picturesFolder_(std::move(picturesFolder)) {}

// Reads the text line by line and skips lines it cannot use; the last usable one wins, and without
// one the result is Pictures under home. With home /home/u, the line
// XDG_PICTURES_DIR="$HOME/Bilder" gives /home/u/Bilder.
std::filesystem::path DesktopShareSheet::PicturesFolder(std::string_view userDirs, const std::filesystem::path& home) {
    std::filesystem::path found = home / "Pictures";
    std::size_t at = 0;
    while (at < userDirs.size()) {
        std::size_t end = userDirs.find('\n', at);
        if (end == std::string_view::npos) end = userDirs.size();
        std::string_view line = userDirs.substr(at, end - at);
        // Steps past the newline; after a last line without one this lies beyond the end and stops
        // the loop.
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        // The file's form is KEY="value"; anything else is not read.
        if (line.size() < 2 || line.front() != '"') continue;
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) continue;
        std::string_view value = line.substr(1, close - 1);
        // Backslash escapes are not decoded, so a value holding one is skipped rather than taken
        // literally. A zero byte would cut the path short in system calls.
        if (value.find('\0') != std::string_view::npos || value.find('\\') != std::string_view::npos) continue;
        std::filesystem::path path;
        if (value.starts_with("$HOME/")) {
            path = home / std::string(value.substr(6));
        } else if (value == "$HOME") {
            // Equals home, so the check below skips this line and keeps the folder found so far.
            path = home;
        } else if (value.starts_with("/")) {
            path = std::string(value);
        } else {
            continue;
        }
        // XDG's own rule: a Pictures folder equal to home means the user turned it off.
        if (path.lexically_normal() == home.lexically_normal()) continue;
        found = path.lexically_normal();
    }
    return found;
}

std::filesystem::path DesktopShareSheet::ShareFolder() const {
    if (picturesFolder_) return *picturesFolder_ / "Ferrowin";
    const std::filesystem::path home = HomeFolder();
    return PicturesFolder(ReadUserDirs(home), home) / "Ferrowin";
}

// Tries stem.gif, then stem-2.gif up to stem-10000.gif. The .gif ending is added whatever the
// source is called.
std::optional<std::filesystem::path> DesktopShareSheet::CopyExclusive(const std::filesystem::path& source,
                                                                      const std::filesystem::path& folder,
                                                                      const std::string& stem, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::filesystem::path> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail("cannot read " + source.string());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
    for (int n = 1; n <= 10000; ++n) {
        const std::filesystem::path target =
            folder / (n == 1 ? stem + ".gif" : stem + "-" + std::to_string(n) + ".gif");
        // O_EXCL makes the check for a free name and the creation one step, so an existing file is
        // never overwritten, even if another process takes the name meanwhile. O_CLOEXEC keeps the
        // descriptor out of programs started by Spawn.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another number; other errors end the search at once.
            if (errno == EEXIST) continue;
            return fail("cannot create " + target.string() + ": " + std::strerror(errno));
        }
        std::array<char, std::size_t{64} * 1024> buffer{};
        bool ok = true;
        // The last, short read sets both eof and fail, yet its bytes are still written in that
        // pass. A 100 KiB file takes one pass of 64 KiB and one of 36 KiB.
        while (ok && in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            std::streamsize left = in.gcount();
            const char* p = buffer.data();
            while (left > 0) {
                const ssize_t wrote = ::write(fd, p, static_cast<std::size_t>(left));
                if (wrote < 0 && errno == EINTR) continue;
                if (wrote <= 0) {
                    ok = false;
                    break;
                }
                // write may take fewer bytes than offered, so the rest goes out in another turn.
                p += wrote;
                left -= wrote;
            }
        }
        // close stands first so that it runs even after a failed write; it can also report a late
        // write error. eof tells a finished read from a broken one.
        ok = ::close(fd) == 0 && ok && in.eof();
        if (!ok) {
            // This call created the target, so removing the partial copy touches no earlier file.
            std::filesystem::remove(target, ec);
            return fail("cannot write " + target.string());
        }
        return target;
    }
    return fail("no free name in " + folder.string());
}

// True means the copy was saved; the callback is optional and does not affect the result.
bool DesktopShareSheet::Share(const std::filesystem::path& image, const std::string& message,
                              const std::string& /*subject*/) {
    std::string error;
    const std::optional<std::filesystem::path> saved = CopyExclusive(image, ShareFolder(), "Ferrowin", &error);
    if (!saved) {
        Log::Error("Cannot share the clip: {}", error);
        return false;
    }
    Log::Info("Shared clip saved as {}", saved->string());
    if (onShared) onShared(*saved, message);
    return true;
}

bool DesktopShareSheet::OpenFolder(const std::filesystem::path& file) const {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : file;
    if (!opener) return false;
    const bool started = opener("xdg-open", folder.string());
    if (!started) Log::Warning("Could not open the folder {}", folder.string());
    // Tells only whether the opener started, not whether a folder window appeared.
    return started;
}

bool DesktopShareSheet::CopyPath(const std::filesystem::path& file) {
    // SDL's clipboard belongs to its video subsystem, which must be running first.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("No clipboard without a window");
        return false;
    }
    if (SDL_SetClipboardText(file.string().c_str()) != 0) {
        Log::Warning("Cannot set the clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}

// No shell is involved: the argument arrives as one piece, so spaces in a path need no quoting.
// The local copies give argv the writable strings its type asks for.
bool DesktopShareSheet::Spawn(const std::string& program, const std::string& argument) {
    std::string name = program;
    std::string arg = argument;
    std::vector<char*> argv{name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped off the main thread: the opener may wait on what it starts.
    std::thread([pid] {
        // A signal can interrupt the wait; without the retry the ended child could stay behind as
        // a zombie.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Engine
