#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The game's one source of uniform random numbers. Seedable, so that tests and
// simulations are reproducible; not for cryptography (see secure_random.h).
class Random {
public:
    static void InitState(std::uint32_t seed);
    // A real draw from a towards b: 2^24 even steps from a, b itself never drawn (a roll
    // under a chance of 100 always wins).
    static float Range(float a, float b);
    // The same draw from another source: decoration that must not shift the game's draws.
    static float Range(std::mt19937& source, float a, float b);
    // An integer draw from a (included) to b (excluded); returns a when b <= a.
    static int Range(int a, int b);
    // The same integer draw from another source.
    static int Range(std::mt19937& source, int a, int b);
    // A real draw from 0 towards 1, as Range.
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937& engine() { return engine_; }

private:
    static inline std::mt19937 engine_{5489u};
};

}  // namespace Engine
