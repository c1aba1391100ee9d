#include "core/env_var.h"

constinit const std::array<std::int32_t, 11> EnvVar::costumePrice = {0,    100,  500,  750,  750, 1200,
                                                                     1200, 1400, 1400, 1800, 1800};

constinit const std::array<std::int32_t, 11> EnvVar::costumeEffectIndex = {0, 2, 4, 1, 3, 7, 6, 10, 8, 11, 7};

constinit const std::array<std::int32_t, 7> EnvVar::abilityRerollPrice = {200, 400, 1000, 3000, 10, 50, 0};

constinit const std::array<float, 8> EnvVar::abilityEffectInitValue = {1, 0, 1, 1, 1, 1, 1, 0};

constinit const std::array<std::array<float, 4>, 8> EnvVar::abilityEffects = {{
    {5, 15, 30, 50},              // forging success chance, per cent
    {1000, 2000, 10000, 100000},  // starting money after an ascension
    {-3, -6, -10, -20},           // hammer upgrade cost, per cent
    {8, 12, 20, 30},              // weapon sale price, per cent
    {-5, -10, -20, -40},          // forging attempt cost, per cent
    {0, 0, 7.5f, 15},             // fragments gained, per cent
    {0, 0, -5, -10},              // fragments needed to ascend, per cent
    {0, 0, 0.1f, 0.2f},           // chance of fragments on a success, percentage points
}};
