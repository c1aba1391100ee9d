/*
 * Turns a catalog of asset jobs into files on disk with several threads. Generate collects the
 * jobs that pass the filter, and its workers claim them one at a time through a shared atomic
 * counter. A claimed job is encoded in memory by RenderJob, then SameBytes decides for each
 * resulting file whether the disk needs a write. The workers share one report, which they change
 * under a mutex.
 */
#include "generator.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include "png_codec.h"

namespace Assetgen {

std::vector<AssetFile> RenderJob(const AssetJob& job) {
    std::vector<AssetFile> files;
    if (job.isPicture()) {
        files.push_back({job.fileName(), EncodePng(job.picture())});
        if (job.border) {
            std::ostringstream text;
            // Nothing in the file labels the four numbers, so a reader must take them in this
            // order.
            text << job.border->left << ' ' << job.border->bottom << ' ' << job.border->right << ' ' << job.border->top
                 << '\n';
            std::string s = text.str();
            files.push_back({job.path + ".border", std::vector<uint8_t>(s.begin(), s.end())});
        }
    } else {
        files.push_back({job.fileName(), EncodeWav(job.sound())});
    }
    return files;
}

namespace {
bool SameBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // A missing file sets ec and counts as different instead of throwing. Comparing sizes first
    // saves reading a file that cannot match.
    if (std::filesystem::file_size(file, ec) != bytes.size() || ec) return false;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}
}  // namespace

GenerateReport Generate(const std::vector<AssetJob>& catalog, const std::filesystem::path& outDir,
                        const GenerateOptions& options) {
    std::vector<const AssetJob*> chosen;
    for (const AssetJob& job : catalog) {
        if (!options.filter || options.filter(job.path)) chosen.push_back(&job);
    }
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which the lower bound lifts to 1. The inner max is for an
    // empty choice, as std::clamp needs an upper bound no smaller than the lower one.
    threads = std::clamp(threads, 1, std::max(1, static_cast<int>(chosen.size())));

    GenerateReport report;
    std::mutex reportMutex;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < chosen.size(); i = next++) {
            const AssetJob& job = *chosen[i];
            int written = 0;
            uint64_t bytes = 0;
            std::string error;
            try {
                for (const AssetFile& f : RenderJob(job)) {
                    std::filesystem::path target = outDir / f.name;
                    bytes += f.bytes.size();
                    if (SameBytes(target, f.bytes)) continue;
                    std::filesystem::create_directories(target.parent_path());
                    std::ofstream out(target, std::ios::binary | std::ios::trunc);
                    out.write(reinterpret_cast<const char*>(f.bytes.data()),
                              static_cast<std::streamsize>(f.bytes.size()));
                    if (!out) error = "cannot write " + target.string();
                    ++written;
                }
            } catch (const std::exception& e) {
                error = job.path + ": " + e.what();
            }
            // The tallies stay local until here, so the lock is not held while rendering or
            // writing.
            std::lock_guard lock(reportMutex);
            ++report.assets;
            report.filesWritten += written;
            report.bytes += bytes;
            if (!error.empty()) report.errors.push_back(error);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    // The calling thread works too: with threads at 4, the pool holds 3.
    worker();
    for (std::thread& t : pool) t.join();
    // Jobs finish in a varying order, so sorting keeps the error list comparable between runs.
    std::sort(report.errors.begin(), report.errors.end());
    return report;
}

}  // namespace Assetgen
