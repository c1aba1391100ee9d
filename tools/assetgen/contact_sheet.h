#pragma once

#include <filesystem>
#include <string>

#include "image.h"

namespace Assetgen {

// A review picture: every PNG under dir whose path relative to dir starts with prefix,
// scaled into square cells on a dark checkerboard, each labelled with its path.
Image MakeContactSheet(const std::filesystem::path& dir, const std::string& prefix, int cell, int columns);

}  // namespace Assetgen
