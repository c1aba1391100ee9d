#pragma once

#include <cstdint>
#include <string_view>

namespace Assetgen {

// A small seeded generator (xoshiro128**), so that every asset draws the same numbers on
// every run and on every thread order: each asset seeds its own from its path.
class Prng {
public:
    explicit Prng(uint64_t seed);
    static Prng ForPath(std::string_view path);

    uint32_t NextU32();
    // Uniform in [0, 1).
    float Next01();
    // Uniform in [lo, hi).
    float Range(float lo, float hi);
    // Uniform integer in [lo, hi).
    int RangeInt(int lo, int hi);
    // Roughly normal, mean 0, deviation 1.
    float Gaussian();

private:
    uint32_t s_[4];
};

// FNV-1a over the bytes of a text.
uint64_t HashText(std::string_view text);

}  // namespace Assetgen
