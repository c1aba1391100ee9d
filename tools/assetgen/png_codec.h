#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace Assetgen {

// 8-bit RGBA PNG, adaptive row filters, zlib level 6. The bytes depend only on the pixels.
std::vector<uint8_t> EncodePng(const Image& image);

// Reads 8-bit, non-interlaced grey, grey+alpha, RGB and RGBA PNGs (what this tool writes and
// what common editors save). Returns nothing for other kinds, with the reason in *error.
std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

// Width and height from the header, without decoding.
std::optional<std::pair<int, int>> PngSize(const std::vector<uint8_t>& bytes);

}  // namespace Assetgen
