#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "vec2.h"

// Signed distances in pixels: negative inside a shape, positive outside. Every shape the
// generator paints is one of these or a combination, which gives exact anti-aliased edges
// and, through the gradient, the outward normal used for bevels.
namespace Assetgen::Sdf {

inline float Circle(Vec2 p, Vec2 c, float r) { return Length(p - c) - r; }

inline float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
    // Scaled-circle approximation, corrected by the gradient length so edges stay sharp.
    Vec2 q = {(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    float k0 = Length(q);
    Vec2 g = {q.x / r.x, q.y / r.y};
    float k1 = Length(g);
    if (k1 <= 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

// Axis-aligned box centred at c with half size h and corner radius rad.
inline float RoundBox(Vec2 p, Vec2 c, Vec2 h, float rad) {
    Vec2 d = {std::fabs(p.x - c.x) - h.x + rad, std::fabs(p.y - c.y) - h.y + rad};
    Vec2 o = {std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(o) + std::min(std::max(d.x, d.y), 0.0f) - rad;
}

// Segment a-b thickened to radius r (a capsule).
inline float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f));
    return Length(pa - ba * h) - r;
}

// Segment a-b whose radius goes from ra at a to rb at b.
inline float TaperedCapsule(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    Vec2 pa = p - a, ba = b - a;
    float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f));
    return Length(pa - ba * h) - Mix(ra, rb, h);
}

// Closed polygon, any winding.
inline float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    size_t n = v.size();
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ring of centre c, radius r, thickness 2 * half.
inline float Ring(Vec2 p, Vec2 c, float r, float half) { return std::fabs(Length(p - c) - r) - half; }

// Heart about 1.2 * size wide and 1.1 * size tall, centred on c (point at the bottom).
inline float Heart(Vec2 p, Vec2 c, float size) {
    // Two round lobes meeting a point below: a circle on each diagonal plus the wedge.
    Vec2 q{std::fabs(p.x - c.x) / size, (c.y - p.y) / size + 0.55f};
    auto dot2 = [](Vec2 v) { return Dot(v, v); };
    float d;
    if (q.y + q.x > 1.0f) {
        d = std::sqrt(dot2(q - Vec2{0.25f, 0.75f})) - 0.35355339f;
    } else {
        float m = 0.5f * std::max(q.x + q.y, 0.0f);
        d = std::sqrt(std::min(dot2(q - Vec2{0.0f, 1.0f}), dot2(q - Vec2{m, m}))) * (q.x - q.y > 0.0f ? 1.0f : -1.0f);
    }
    return d * size;
}

// n-pointed star with outer radius ro and inner radius ri, first point upwards.
inline std::vector<Vec2> StarPoints(Vec2 c, int n, float ro, float ri, float turn = 0.0f) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        float ang = -kPi / 2.0f + turn + static_cast<float>(i) * kPi / static_cast<float>(n);
        float r = (i % 2 == 0) ? ro : ri;
        pts.push_back({c.x + r * std::cos(ang), c.y + r * std::sin(ang)});
    }
    return pts;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float SmoothUnion(float a, float b, float k) {
    float h = Clamp01(0.5f + 0.5f * (b - a) / k);
    return Mix(b, a, h) - k * h * (1.0f - h);
}

}  // namespace Assetgen::Sdf
