/*
 * Value-type vector arithmetic with scalar clamping and blending helpers, all stateless and free
 * to call in any order. Because y grows downwards, a positive angle in Rotated turns clockwise on
 * screen: (1, 0) turned by kPi / 2 gives about (0, 1), which points down.
 */
#pragma once

#include <cmath>

namespace Assetgen {

// A point or direction in pixel space (x right, y down).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A zero vector comes back as zero instead of being divided by its own length.
inline Vec2 Normalized(Vec2 a) {
    float l = Length(a);
    return l > 0.0f ? a / l : Vec2{0.0f, 0.0f};
}
inline Vec2 Rotated(Vec2 a, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
inline Vec2 Perp(Vec2 a) { return {-a.y, a.x}; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
// The edges must differ, since their difference is the divisor. Passing e0 greater than e1
// reverses the ramp: Smoothstep(0.08, 0, 0) is 1.
inline float Smoothstep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

inline constexpr float kPi = 3.14159265358979f;

}  // namespace Assetgen
