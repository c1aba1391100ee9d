#include "base/random.h"

namespace Engine {

void Random::InitState(std::uint32_t seed) { engine_.seed(seed); }

float Random::Range(float a, float b) { return Range(engine_, a, b); }

float Random::Range(std::mt19937& source, float a, float b) {
    // 24 random bits give every float step of [0, 1] including both ends.
    constexpr std::uint32_t kSteps = 1u << 24;
    const std::uint32_t bits = source() >> 8;
    const std::uint32_t k = bits % (kSteps + 1);  // 0..2^24, so 1.0 is reachable
    const float t = static_cast<float>(k) / static_cast<float>(kSteps);
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}

int Random::Range(int a, int b) { return Range(engine_, a, b); }

int Random::Range(std::mt19937& source, int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(source);
}

}  // namespace Engine
