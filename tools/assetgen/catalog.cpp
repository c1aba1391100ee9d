/*
 * Builds the job list by having each asset family append to one vector in a fixed order, and finds
 * a job by linear search, returning a pointer into the caller's vector or null.
 */
#include "catalog.h"

namespace Assetgen {

std::vector<AssetJob> BuildCatalog() {
    std::vector<AssetJob> jobs;
    AddMusic(jobs);
    AddBackgrounds(jobs);
    AddSounds(jobs);
    AddConstellation(jobs);
    AddWeapons(jobs);
    AddHammers(jobs);
    AddCharacters(jobs);
    AddUi(jobs);
    AddEffects(jobs);
    AddItems(jobs);
    return jobs;
}

const AssetJob* FindJob(const std::vector<AssetJob>& catalog, std::string_view path) {
    for (const AssetJob& job : catalog) {
        if (job.path == path) return &job;
    }
    return nullptr;
}

}  // namespace Assetgen
