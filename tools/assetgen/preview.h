#pragma once

#include <filesystem>

#include "image.h"

namespace Assetgen {

// Review pictures put together from an asset root, to judge the art in place: the forging
// screen roughly as the game lays it out (540 x 960), and every costume assembled with a
// hammer. Missing files are left out.
Image PreviewForge(const std::filesystem::path& root, int weaponLevel, int costume, int hammerTier);
Image PreviewCostumes(const std::filesystem::path& root);

}  // namespace Assetgen
