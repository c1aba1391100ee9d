#pragma once

#include <cstdint>

#include "vec2.h"

namespace Assetgen {

// A straight (not premultiplied) colour, each channel 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

inline constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

inline Color MixColor(Color x, Color y, float t) {
    return {Mix(x.r, y.r, t), Mix(x.g, y.g, t), Mix(x.b, y.b, t), Mix(x.a, y.a, t)};
}
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline Color Scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
// Towards white (t > 0) or black (t < 0), keeping alpha.
inline Color Shade(Color c, float t) {
    if (t >= 0.0f) return {Mix(c.r, 1.0f, t), Mix(c.g, 1.0f, t), Mix(c.b, 1.0f, t), c.a};
    return {c.r * (1.0f + t), c.g * (1.0f + t), c.b * (1.0f + t), c.a};
}

// Hue in turns (0 to 1), saturation and value 0 to 1.
Color FromHsv(float hue, float saturation, float value, float alpha = 1.0f);

}  // namespace Assetgen
