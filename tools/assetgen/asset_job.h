#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image.h"
#include "wav_codec.h"

namespace Assetgen {

// Borders of a picture meant to be drawn sliced (9-slice), in pixels.
struct SliceBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

// One file the game loads, by its resource path without extension ("Sprites/Swords/12"),
// and how to make it. Exactly one of picture and sound is set.
struct AssetJob {
    std::string path;
    std::function<Image()> picture;
    std::function<Sound()> sound;
    std::optional<SliceBorder> border;

    bool isPicture() const { return static_cast<bool>(picture); }
    // The file name under the asset root: path plus ".png" or ".wav".
    std::string fileName() const { return path + (isPicture() ? ".png" : ".wav"); }
};

// Adds the job of the picture at path that make draws, sliced with border when given.
inline void AddPicture(std::vector<AssetJob>& jobs, std::string path, std::function<Image()> make,
                       std::optional<SliceBorder> border = std::nullopt) {
    AssetJob job;
    job.path = std::move(path);
    job.picture = std::move(make);
    job.border = border;
    jobs.push_back(std::move(job));
}

}  // namespace Assetgen
