#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/task.h"

namespace Engine {

// The cloud key-value slot of a signed-in player. Both calls complete their task on the
// main thread; a failure of the service is a result with its error, never a throw.
struct CloudStoreResult {
    bool ok = false;
    std::string error;  // what failed, for the log
};

struct CloudLoadResult {
    bool ok = false;
    std::map<std::string, std::string> entries;  // every stored entry, by key
    std::string error;
};

class CloudStore {
public:
    virtual ~CloudStore() = default;
    // Stores every entry of the map, replacing an entry of the same key.
    virtual Task<CloudStoreResult> ForceSaveAsync(std::map<std::string, std::string> entries) = 0;
    // The stored entries, with no key filter.
    virtual Task<CloudLoadResult> LoadAsync() = 0;
};

// Why folder cannot hold the desktop cloud slot, or nullopt when it can: it must be
// chosen (not empty), absolute, an existing folder, and outside the local data folder
// (neither that folder nor inside it), so that the slot never shares the saves' files.
std::optional<std::string> CloudFolderProblem(const std::filesystem::path& folder,
                                              const std::filesystem::path& dataFolder);

// The desktop slot: a folder the player chose (one a sync service carries to their other
// machines), one file per entry named after its key. Files are replaced atomically and
// read with a size cap; the work runs on a worker thread and the result comes back
// through the main-thread queue (at once when no runtime runs).
class DesktopCloudStore : public CloudStore {
public:
    // The largest entry read or written: the save file's own cap.
    static constexpr std::size_t kMaxEntryBytes = 1u << 20;
    // The keys the slot keeps (entry names are file names, so only these are used).
    inline static const std::vector<std::string> kKeys{"save"};

    // folder: the chosen cloud folder at the time of each call (empty: none chosen).
    // dataFolder: the local data folder at that time, which the cloud folder must stay out of.
    DesktopCloudStore(std::function<std::filesystem::path()> folder, std::function<std::filesystem::path()> dataFolder);

    Task<CloudStoreResult> ForceSaveAsync(std::map<std::string, std::string> entries) override;
    Task<CloudLoadResult> LoadAsync() override;

    // The work itself, synchronous, for the worker (and tests of the files).
    static CloudStoreResult SaveNow(const std::filesystem::path& folder, const std::filesystem::path& dataFolder,
                                    const std::map<std::string, std::string>& entries);
    static CloudLoadResult LoadNow(const std::filesystem::path& folder, const std::filesystem::path& dataFolder);

private:
    std::function<std::filesystem::path()> folder_;
    std::function<std::filesystem::path()> dataFolder_;
};

}  // namespace Engine
