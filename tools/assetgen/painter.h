#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas.h"
#include "sdf.h"

// Painting of signed-distance shapes onto a canvas. A shape is any callable
// float(Vec2 p) giving the signed distance in pixels; a paint is Color(Vec2 p, float d)
// (d is the distance at p, negative inside). Coverage comes from the distance, so every
// edge is anti-aliased over one pixel.
namespace Assetgen {

inline Box BoxAround(Vec2 c, float rx, float ry) {
    return {static_cast<int>(std::floor(c.x - rx)) - 2, static_cast<int>(std::floor(c.y - ry)) - 2,
            static_cast<int>(std::ceil(c.x + rx)) + 2, static_cast<int>(std::ceil(c.y + ry)) + 2};
}

inline Box BoxOf(const std::vector<Vec2>& pts, float margin) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    return {static_cast<int>(std::floor(x0 - margin)) - 2, static_cast<int>(std::floor(y0 - margin)) - 2,
            static_cast<int>(std::ceil(x1 + margin)) + 2, static_cast<int>(std::ceil(y1 + margin)) + 2};
}

inline Box Union(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

template <class Shape, class Paint>
void FillShape(Canvas& canvas, Box box, const Shape& shape, const Paint& paint, BlendMode mode = BlendMode::Over) {
    box = canvas.Clip(box);
    // Tiles whose centre lies far outside the shape are skipped whole: a distance bound
    // keeps long diagonal shapes from paying for their empty bounding box.
    constexpr int kTile = 8;
    constexpr float kSkip = kTile * 0.7072f * 1.5f + 2.0f;
    for (int ty = box.y0; ty < box.y1; ty += kTile) {
        for (int tx = box.x0; tx < box.x1; tx += kTile) {
            int ex = std::min(tx + kTile, box.x1), ey = std::min(ty + kTile, box.y1);
            Vec2 centre{static_cast<float>(tx + ex) * 0.5f, static_cast<float>(ty + ey) * 0.5f};
            if (shape(centre) > kSkip) continue;
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    float d = shape(p);
                    float coverage = Clamp01(0.5f - d);
                    if (coverage <= 0.0f) continue;
                    canvas.Blend(x, y, paint(p, d), coverage, mode);
                }
            }
        }
    }
}

template <class Shape>
void FillSolid(Canvas& canvas, Box box, const Shape& shape, Color c, BlendMode mode = BlendMode::Over) {
    FillShape(
        canvas, box, shape, [c](Vec2, float) { return c; }, mode);
}

// The shape with a dark line of `width` pixels around it, in one pass.
template <class Shape, class Paint>
void FillOutlined(Canvas& canvas, Box box, const Shape& shape, const Paint& paint, float width, Color line) {
    int grow = static_cast<int>(std::ceil(width)) + 1;
    FillShape(
        canvas, Box{box.x0 - grow, box.y0 - grow, box.x1 + grow, box.y1 + grow},
        [&](Vec2 p) { return shape(p) - width; },
        [&](Vec2 p, float dOuter) {
            float d = dOuter + width;
            float inner = Clamp01(0.5f - d);
            if (inner <= 0.0f) return line;
            Color fill = paint(p, d);
            if (inner >= 1.0f) return fill;
            // Edge pixel: the fill over the line, folded into one colour.
            float a = fill.a * inner;
            float outA = a + line.a * (1.0f - a);
            Color c{(fill.r * a + line.r * line.a * (1.0f - a)) / outA,
                    (fill.g * a + line.g * line.a * (1.0f - a)) / outA,
                    (fill.b * a + line.b * line.a * (1.0f - a)) / outA, outA};
            return c;
        });
}

// A band of the given width around the shape's edge, outside it (an outline).
template <class Shape>
void StrokeOutside(Canvas& canvas, Box box, const Shape& shape, float width, Color c) {
    FillShape(
        canvas,
        Box{box.x0 - static_cast<int>(width) - 1, box.y0 - static_cast<int>(width) - 1,
            box.x1 + static_cast<int>(width) + 1, box.y1 + static_cast<int>(width) + 1},
        [&](Vec2 p) { return std::fabs(shape(p) - width * 0.5f) - width * 0.5f; }, [c](Vec2, float) { return c; });
}

// A line along the shape's edge, centred on it.
template <class Shape>
void StrokeEdge(Canvas& canvas, Box box, const Shape& shape, float width, Color c) {
    FillShape(
        canvas,
        Box{box.x0 - static_cast<int>(width) - 1, box.y0 - static_cast<int>(width) - 1,
            box.x1 + static_cast<int>(width) + 1, box.y1 + static_cast<int>(width) + 1},
        [&](Vec2 p) { return std::fabs(shape(p)) - width * 0.5f; }, [c](Vec2, float) { return c; });
}

// A paint averaged over four points inside each pixel, for paints with hard inner edges
// (the facets of a cut stone) that would otherwise show stair steps.
template <class Paint>
auto Supersampled(Paint paint) {
    return [paint](Vec2 p, float d) {
        const Vec2 offsets[4] = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, 0.25f}};
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        for (Vec2 o : offsets) {
            Color c = paint(p + o, d);
            r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
        if (a <= 0.0f) return Color{0.0f, 0.0f, 0.0f, 0.0f};
        return Color{r / a, g / a, b / a, a * 0.25f};
    };
}

// Outward normal of a shape at p.
template <class Shape>
Vec2 Gradient(const Shape& shape, Vec2 p) {
    const float e = 0.5f;
    return Normalized({shape({p.x + e, p.y}) - shape({p.x - e, p.y}), shape({p.x, p.y + e}) - shape({p.x, p.y - e})});
}

// Light comes from the upper left in every picture of the game.
inline const Vec2 kToLight = Normalized({-0.55f, -0.85f});

// Rim lighting of a bevel: within `width` pixels of the edge, brighter where the edge
// faces the light and darker where it faces away. Returns -1 to 1.
template <class Shape>
float BevelShade(const Shape& shape, Vec2 p, float d, float width) {
    float inside = -d;
    if (inside >= width) return 0.0f;
    float t = 1.0f - Clamp01(inside / width);
    return Dot(Gradient(shape, p), kToLight) * t;
}

// Base colours of a shaded surface: a vertical gradient plus the bevel.
struct Finish {
    Color top;
    Color bottom;
    Color light;   // where the bevel faces the light
    Color shadow;  // where it faces away
    float bevel = 6.0f;
    float y0 = 0.0f;  // gradient span in pixels
    float y1 = 1.0f;
};

inline Color FinishColor(const Finish& f, Vec2 p, float shade) {
    Color base = MixColor(f.top, f.bottom, Clamp01((p.y - f.y0) / std::max(f.y1 - f.y0, 1.0f)));
    if (shade > 0.0f) return MixColor(base, f.light, shade);
    return MixColor(base, f.shadow, -shade);
}

// A shape with its finish and a dark outline of `outline` pixels.
template <class Shape>
void DrawFinished(Canvas& canvas, Box box, const Shape& shape, const Finish& f, float outline, Color outlineColor) {
    auto paint = [&](Vec2 p, float d) { return FinishColor(f, p, BevelShade(shape, p, d, f.bevel)); };
    if (outline > 0.0f) {
        FillOutlined(canvas, box, shape, paint, outline, outlineColor);
    } else {
        FillShape(canvas, box, shape, paint);
    }
}

// Soft round light, brightest at the centre: glows, halos and highlights.
inline void RadialGlow(Canvas& canvas, Vec2 c, float radius, Color color, float falloff = 2.0f,
                       BlendMode mode = BlendMode::Add) {
    Box box = canvas.Clip(BoxAround(c, radius, radius));
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            float r = Length(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c) / radius;
            if (r >= 1.0f) continue;
            float k = std::pow(1.0f - r, falloff);
            canvas.Blend(x, y, color, k, mode);
        }
    }
}

// A four-pointed twinkle: two crossed thin spikes plus a small glow.
void Twinkle(Canvas& canvas, Vec2 c, float size, Color color, float turn = 0.0f);

}  // namespace Assetgen
