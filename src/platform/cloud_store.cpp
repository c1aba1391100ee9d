/*
 * Stores and loads a player's cloud entries as files in a folder that the player chose. The
 * asynchronous calls read both folder paths on the calling thread, then pass the work to SaveNow
 * or LoadNow through OnWorker. Both of those check the folder anew with CloudFolderProblem, since
 * it may have changed or vanished since the last call. Problems travel back as an error text in
 * the result, with ok left false.
 */
#include "platform/cloud_store.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/objects/runtime.h"
#include "platform/file_io.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// The path with its links and dot entries resolved as far as it exists, so that two
// spellings of one folder compare equal.
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    // When the file system cannot be asked, dot entries are still removed by text alone, but links
    // stay unresolved.
    if (ec) resolved = path.lexically_normal();
    // "a/b/" and "a/b" are one folder.
    if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

// Whether inner is outer or lies inside it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Compares whole components, not characters, so "/data2" does not count as inside "/data".
    // Equal paths count as within.
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// Without a runtime there is no queue to return through, so the work runs here and the task comes
// back already completed.
template <class T>
Task<T> OnWorker(std::function<T()> work) {
    Runtime* runtime = Runtime::instance();
    if (runtime == nullptr) {
        TaskSource<T> source;
        source.SetResult(work());
        return source.task();
    }
    return RunOnWorker<T>(runtime->mainThread(), std::move(work));
}

}  // namespace

std::optional<std::string> CloudFolderProblem(const fs::path& folder, const fs::path& dataFolder) {
    if (folder.empty()) return "no cloud folder is chosen";
    if (!folder.is_absolute()) return "the cloud folder " + folder.string() + " is not an absolute path";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "the cloud folder " + folder.string() + " is not an existing folder";
    // Both sides are resolved first, so a link elsewhere that leads into the data folder is caught
    // too. Only this direction is refused: a cloud folder that contains the data folder passes.
    if (!dataFolder.empty() && IsWithin(Resolved(folder), Resolved(dataFolder))) {
        return "the cloud folder " + folder.string() + " is inside the local data folder";
    }
    return std::nullopt;
}

DesktopCloudStore::DesktopCloudStore(std::function<fs::path()> folder, std::function<fs::path()> dataFolder)
    : folder_(std::move(folder)), dataFolder_(std::move(dataFolder)) {}

// Works in two passes: every key and size is checked before the first write, so a refused entry
// leaves the slot as it was. A write that fails in the second pass does not undo the entries
// written before it.
CloudStoreResult DesktopCloudStore::SaveNow(const fs::path& folder, const fs::path& dataFolder,
                                            const std::map<std::string, std::string>& entries) {
    CloudStoreResult result;
    if (std::optional<std::string> problem = CloudFolderProblem(folder, dataFolder)) {
        result.error = *problem;
        return result;
    }
    for (const auto& [key, value] : entries) {
        // The key becomes a file name below folder, so this list is also what keeps a key with
        // slashes or ".." from naming a file elsewhere.
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
            result.error = "the cloud slot keeps no entry named \"" + key + "\"";
            return result;
        }
        if (value.size() > kMaxEntryBytes) {
            result.error = "the entry \"" + key + "\" is larger than " + std::to_string(kMaxEntryBytes) + " bytes";
            return result;
        }
    }
    for (const auto& [key, value] : entries) {
        const FileWriteResult written = WriteFileAtomically((folder / key).string(), value);
        if (!written.ok) {
            result.error = written.error;
            return result;
        }
    }
    result.ok = true;
    return result;
}

// An entry with no file is simply absent from the map, so an empty folder loads as ok with no
// entries. On an error, check ok before using entries, which may hold those read so far.
CloudLoadResult DesktopCloudStore::LoadNow(const fs::path& folder, const fs::path& dataFolder) {
    CloudLoadResult result;
    if (std::optional<std::string> problem = CloudFolderProblem(folder, dataFolder)) {
        result.error = *problem;
        return result;
    }
    for (const std::string& key : kKeys) {
        const fs::path path = folder / key;
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (status.type() == fs::file_type::not_found) continue;
        // A pipe or a device there would hang or flood the reader: only files are entries.
        if (status.type() != fs::file_type::regular) {
            result.error = path.string() + " is not a regular file";
            return result;
        }
        FileReadResult read = ReadFile(path.string(), kMaxEntryBytes);
        // The file can disappear between the status check and the read; that counts as absent,
        // just like the check above.
        if (read.status == FileReadStatus::Missing) continue;
        if (read.status != FileReadStatus::Ok) {
            result.error = read.error;
            return result;
        }
        result.entries.emplace(key, std::move(read.bytes));
    }
    result.ok = true;
    return result;
}

Task<CloudStoreResult> DesktopCloudStore::ForceSaveAsync(std::map<std::string, std::string> entries) {
    // The folders are read here, on the main thread, where their providers live.
    fs::path folder = folder_ ? folder_() : fs::path();
    fs::path dataFolder = dataFolder_ ? dataFolder_() : fs::path();
    // The job owns its copies and does not capture this, so it does not depend on the store still
    // existing when it runs.
    return OnWorker<CloudStoreResult>([folder = std::move(folder), dataFolder = std::move(dataFolder),
                                       entries = std::move(entries)] { return SaveNow(folder, dataFolder, entries); });
}

Task<CloudLoadResult> DesktopCloudStore::LoadAsync() {
    fs::path folder = folder_ ? folder_() : fs::path();
    fs::path dataFolder = dataFolder_ ? dataFolder_() : fs::path();
    return OnWorker<CloudLoadResult>(
        [folder = std::move(folder), dataFolder = std::move(dataFolder)] { return LoadNow(folder, dataFolder); });
}

}  // namespace Engine
