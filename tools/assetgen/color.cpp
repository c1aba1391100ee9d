/*
 * Converts hue, saturation and value to RGB by cutting the hue circle into six sectors, with one
 * channel ramping in each.
 */
#include "color.h"

#include <cmath>

namespace Assetgen {

Color FromHsv(float hue, float saturation, float value, float alpha) {
    // Hue wraps, so -0.25 becomes 0.75 and h is 4.5.
    float h = (hue - std::floor(hue)) * 6.0f;
    // A tiny negative hue can round to a full turn, making h 6; the modulo returns it to sector 0.
    int sector = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    float p = value * (1.0f - saturation);
    // Across a sector q falls from value to p while t rises from p to value, so neighbouring
    // sectors meet without a jump.
    float q = value * (1.0f - saturation * f);
    float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector) {
        case 0:
            return {value, t, p, alpha};
        case 1:
            return {q, value, p, alpha};
        case 2:
            return {p, value, t, alpha};
        case 3:
            return {p, q, value, alpha};
        case 4:
            return {t, p, value, alpha};
        default:
            return {value, p, q, alpha};
    }
}

}  // namespace Assetgen
