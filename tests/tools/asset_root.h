/*
 * Finds the assembled asset root and turns its files into decoded pictures and sounds that tests
 * can measure. Callers pass a path relative to the root without an extension; Picture and Clip add
 * it, read the bytes and decode them. OpaquePixels and Rms then reduce a decoded result to one
 * number.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "image.h"
#include "png_codec.h"
#include "wav_codec.h"

// Reading the asset root the build assembled (generated files with assets/ on top).
namespace AssetRoot {

inline std::filesystem::path Dir() {
    // A variable that is set but empty falls through to the compiled-in path.
    if (const char* env = std::getenv("FERROWIN_ASSET_ROOT"); env && *env) return env;
    return FERROWIN_TEST_ASSET_ROOT;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    // A file that cannot be opened yields an empty vector, just like an empty file.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::optional<Assetgen::Image> Picture(const std::string& path) {
    return Assetgen::DecodePng(ReadBytes(Dir() / (path + ".png")));
}

inline std::optional<Assetgen::Sound> Clip(const std::string& path) {
    return Assetgen::DecodeWav(ReadBytes(Dir() / (path + ".wav")));
}

inline int OpaquePixels(const Assetgen::Image& img, int threshold = 128) {
    int n = 0;
    // Alpha is the fourth byte of a pixel, hence the start at 3.
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] >= threshold ? 1 : 0;
    return n;
}

// Root mean square of samples [from, to) seconds.
inline float Rms(const Assetgen::Sound& s, float from, float to) {
    size_t a = static_cast<size_t>(std::max(0.0f, from) * static_cast<float>(s.sampleRate));
    // An end beyond the clip is clamped to its last sample.
    size_t b = std::min(s.samples.size(), static_cast<size_t>(to * static_cast<float>(s.sampleRate)));
    if (b <= a) return 0.0f;
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s.samples[i]) * s.samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

}  // namespace AssetRoot
