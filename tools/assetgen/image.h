#pragma once

#include <cstdint>
#include <vector>

namespace Assetgen {

// 8-bit RGBA pixels, straight alpha, rows top to bottom: what a PNG file holds.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace Assetgen
