#pragma once

#include <cstdint>

namespace Assetgen {

// Hash of a lattice point to [0, 1).
float HashNoise(int x, int y, uint32_t seed);
// Smooth value noise, about one feature per unit, 0 to 1.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, 0 to 1.
float FractalNoise(float x, float y, uint32_t seed, int octaves = 4);

}  // namespace Assetgen
