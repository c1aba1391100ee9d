#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "asset_job.h"

namespace Assetgen {

// A file of an asset: its name under the asset root and its bytes.
struct AssetFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The files of one asset: the PNG or WAV, plus a ".border" beside a sliced picture.
std::vector<AssetFile> RenderJob(const AssetJob& job);

struct GenerateOptions {
    int threads = 0;                                    // 0: one per core
    std::function<bool(std::string_view path)> filter;  // empty: every asset
};

struct GenerateReport {
    int assets = 0;
    int filesWritten = 0;  // files whose bytes changed
    uint64_t bytes = 0;
    std::vector<std::string> errors;
};

// Renders the chosen assets in parallel and writes them under outDir. A file whose bytes
// are already there is left untouched, so its time stamp only moves when it changes.
GenerateReport Generate(const std::vector<AssetJob>& catalog, const std::filesystem::path& outDir,
                        const GenerateOptions& options = {});

}  // namespace Assetgen
