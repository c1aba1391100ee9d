/*
 * Makes repeatable noise in layers: a hash gives each lattice point a value, four of these are
 * blended across a cell, and octaves of that are summed. No state is kept, so equal inputs give
 * equal results in any call order.
 */
#include "noise.h"

#include <cmath>

namespace Assetgen {

float HashNoise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result, 16777215 / 16777216, stays below 1.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    float a = HashNoise(ix, iy, seed), b = HashNoise(ix + 1, iy, seed);
    float c = HashNoise(ix, iy + 1, seed), d = HashNoise(ix + 1, iy + 1, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, uint32_t seed, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 131u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.9375 for four octaves, keeps the range; octaves must be at
    // least 1.
    return sum / norm;
}

}  // namespace Assetgen
