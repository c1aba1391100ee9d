/*
 * Plain float value types for positions, colours and transforms. TRS builds a matrix from a
 * position, Euler angles in degrees and a scale; multiplying matrices chains them, and
 * MultiplyPoint or MultiplyVector carries a vector through the result. InverseAffine gives the
 * matrix for the way back. The vector and colour arithmetic is inline, while the matrix work is
 * defined out of line.
 */
#pragma once

#include <cmath>

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    // Exact comparison per component, without a tolerance, so values that were rounded differently
    // compare unequal.
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
    Vector2& operator+=(Vector2 b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    Vector2& operator-=(Vector2 b) {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    float Magnitude() const { return std::sqrt(x * x + y * y); }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // 2D points widen freely, z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor)

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
    Vector3& operator+=(Vector3 b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3& operator-=(Vector3 b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    constexpr Vector2 xy() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15. At t = 1 rounding can leave the result
    // slightly off b.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

// Linear RGBA in 0..1, as the engine's image and text colours are set.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Alpha blends like the other channels, and t is not clamped. Clear is black underneath, so
    // Clear to White at 0.5 gives 0.5 in all four channels: a half-transparent grey.
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

// Column-major affine transform; enough for a hierarchy of translate/rotate/scale.
struct Matrix4x4 {
    // Row r of column c is m[c * 4 + r], which puts the translation in m[12] to m[14]. Starts as
    // the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
    // The right operand acts first, so parent * child takes a point from the child's space through
    // the parent's.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Adds the translation; the bottom row is not read, so there is no perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Leaves the translation out, as directions and offsets need.
    Vector3 MultiplyVector(Vector3 v) const;
    // A flattened depth axis (an all-zero third column) inverts as if it had unit length;
    // any other singular matrix maps every point to the origin.
    Matrix4x4 InverseAffine() const;
};

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace Engine
