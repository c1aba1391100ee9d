/*
 * Draws from the shared engine or from a generator the caller passes in; the overloads without a
 * source forward to those with one.
 */
#include "base/random.h"

namespace Engine {

void Random::InitState(std::uint32_t seed) { engine_.seed(seed); }

float Random::Range(float a, float b) { return Range(engine_, a, b); }

float Random::Range(std::mt19937& source, float a, float b) {
    // The top 24 bits: every step is a float step of [0, 1).
    constexpr float kStep = 1.0f / static_cast<float>(1u << 24);
    const float t = static_cast<float>(source() >> 8) * kStep;
    return a + (b - a) * t;
}

int Random::Range(int a, int b) { return Range(engine_, a, b); }

int Random::Range(std::mt19937& source, int a, int b) {
    if (b <= a) return a;
    // The distribution includes both ends, hence b - 1; b > a here, so the subtraction cannot
    // overflow.
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(source);
}

}  // namespace Engine
