#pragma once

#include <cstdlib>
#include <filesystem>

#include "engine/drawing/sprite.h"
#include "engine/resources/resources.h"

// Points the resources at the assets the build generated (FERROWIN_ASSET_ROOT when the test
// presets set it, else the test target's own definition), with a clean cache and the
// picture loader registered, as the game does at start.
inline void UseBuiltAssets() {
    const char* root = std::getenv("FERROWIN_ASSET_ROOT");
    Engine::Resources::Clear();
    Engine::Sprite::RegisterLoader();
    Engine::Resources::SetRoots({root != nullptr && *root != '\0' ? std::filesystem::path(root)
                                                                  : std::filesystem::path(FERROWIN_TEST_ASSET_ROOT)});
}
