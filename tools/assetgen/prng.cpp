/*
 * Expands a 64-bit seed into four state words that NextU32 stirs on each call. The other draws are
 * built on NextU32, so results depend on the seed and the order of calls.
 */
#include "prng.h"

namespace Assetgen {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

Prng::Prng(uint64_t seed) {
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    // The set bit rules out an all-zero state, from which the generator would return zeros
    // forever.
    s_[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

Prng Prng::ForPath(std::string_view path) { return Prng(HashText(path)); }

uint32_t Prng::NextU32() {
    uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// 24 bits fit a float exactly, so the largest result stays below 1.
float Prng::Next01() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Prng::Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

int Prng::RangeInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(NextU32() % static_cast<uint32_t>(hi - lo));
}

float Prng::Gaussian() {
    // Sum of uniforms: cheap, bounded and plenty for noise.
    float s = 0.0f;
    for (int i = 0; i < 4; ++i) s += Next01();
    // Four uniforms have mean 2 and variance 1/3, hence the factor sqrt(3); results stay within
    // about 3.46.
    return (s - 2.0f) * 1.7320508f;
}

uint64_t HashText(std::string_view text) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

}  // namespace Assetgen
