#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/drawing/sprite.h"
#include "engine/resources/resources.h"

// Where the assets the build generated lie: FERROWIN_ASSET_ROOT when the test presets set it,
// else the test target's own definition.
inline std::filesystem::path BuiltAssetRoot() {
    const char* root = std::getenv("FERROWIN_ASSET_ROOT");
    return root != nullptr && *root != '\0' ? std::filesystem::path(root)
                                            : std::filesystem::path(FERROWIN_TEST_ASSET_ROOT);
}

// The bytes of one built asset as the game ships it (empty when it is missing).
inline std::string ReadBuiltAsset(const std::filesystem::path& relative) {
    std::ifstream in(BuiltAssetRoot() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points the resources at the built assets, with a clean cache and the picture loader
// registered, as the game does at start.
inline void UseBuiltAssets() {
    Engine::Resources::Clear();
    Engine::Sprite::RegisterLoader();
    Engine::Resources::SetRoots({BuiltAssetRoot()});
}
