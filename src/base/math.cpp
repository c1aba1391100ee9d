#include "base/math.h"

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vector3 p, Vector3 e, Vector3 s) {
    // Rotation order Z, then X, then Y (applied to a vector: Y * X * Z), the usual
    // convention for Euler angles in a scene editor.
    const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Matrix4x4 r;
    r.m[0] = r00 * s.x;
    r.m[1] = r10 * s.x;
    r.m[2] = r20 * s.x;
    r.m[3] = 0;
    r.m[4] = r01 * s.y;
    r.m[5] = r11 * s.y;
    r.m[6] = r21 * s.y;
    r.m[7] = 0;
    r.m[8] = r02 * s.z;
    r.m[9] = r12 * s.z;
    r.m[10] = r22 * s.z;
    r.m[11] = 0;
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    const float a = m[0], b = m[4];
    const float d = m[1], e = m[5];
    const float g = m[2], h = m[6];
    float c = m[8], f = m[9], i = m[10];
    if (c == 0.0f && f == 0.0f && i == 0.0f) {
        // Only depth is flattened (UI objects drawn with scale (1, 1, 0)): invert as if that
        // axis had unit length, so points in the plane map back where they are instead of
        // all to the origin.
        const float nx = d * h - g * e, ny = g * b - a * h, nz = a * e - d * b;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length > 0.0f) {
            c = nx / length;
            f = ny / length;
            i = nz / length;
        }
    }
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Matrix4x4 r;
    if (det == 0.0f) {
        // A zero scale collapses the space; map everything to the origin rather than divide by zero.
        for (float& v : r.m) v = 0.0f;
        r.m[15] = 1.0f;
        return r;
    }
    const float inv = 1.0f / det;
    r.m[0] = (e * i - f * h) * inv;
    r.m[4] = (c * h - b * i) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = (f * g - d * i) * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = (c * d - a * f) * inv;
    r.m[2] = (d * h - e * g) * inv;
    r.m[6] = (b * g - a * h) * inv;
    r.m[10] = (a * e - b * d) * inv;
    r.m[3] = r.m[7] = r.m[11] = 0.0f;
    const Vector3 t{m[12], m[13], m[14]};
    const Vector3 it = r.MultiplyVector(t);
    r.m[12] = -it.x;
    r.m[13] = -it.y;
    r.m[14] = -it.z;
    r.m[15] = 1.0f;
    return r;
}

}  // namespace Engine
