/*
 * Paints reusable parts onto a Canvas, mostly by pairing a signed distance function (negative
 * inside the shape) with a rule that colours each covered pixel. The metal functions differ only
 * in their shape and box and share one private template for gradient and bevel. FitAlongDiagonal
 * stands apart: it calls the caller's painter repeatedly, measures the result and corrects the
 * placement. Polish works on a finished picture and puts its layers underneath it. Y grows
 * downwards here, so negative offsets point up.
 */
#include "art_kit.h"

#include <algorithm>
#include <cmath>

namespace Assetgen {

Frame MakeFrame(Vec2 origin, Vec2 direction) {
    Vec2 a = Normalized(direction);
    return {origin, a, Perp(a)};
}

// The length only ever grows, and the shift adds up over the tries, because each miss is measured
// on a picture that already contains the earlier shifts.
Canvas FitAlongDiagonal(int size, float length, float minShare, float keepShare,
                        const std::function<Canvas(const DiagonalPlacement&)>& draw, DiagonalPlacement* placed) {
    const Vec2 dir = Normalized({1.0f, -1.0f});
    const auto side = static_cast<float>(size);
    const Vec2 mid{side * 0.5f, side * 0.5f};
    constexpr int kTries = 5;
    Vec2 shift{0.0f, 0.0f};
    DiagonalPlacement at;
    Canvas picture;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        at.length = length;
        // The start is stepped back by half the length, so a longer object grows equally at both
        // ends and its middle stays put.
        at.frame = MakeFrame(mid + shift - dir * (length * 0.5f), dir);
        picture = draw(at);
        Box b = picture.OpaqueBounds(0.5f);
        // An empty picture has no bounds to measure, so it is returned as drawn.
        if (b.x1 <= b.x0) break;
        auto covered = static_cast<float>(std::min(b.x1 - b.x0, b.y1 - b.y0));
        if (attempt == 0 && covered >= keepShare * side) break;
        float shortBy = minShare * side - covered;
        Vec2 miss = mid - Vec2{static_cast<float>(b.x0 + b.x1) * 0.5f, static_cast<float>(b.y0 + b.y1) * 0.5f};
        bool centred = std::fabs(miss.x) <= 1.0f && std::fabs(miss.y) <= 1.0f;
        // For a side of 256 and a minShare of 0.9 the target is 230.4; with 200 covered, shortBy
        // is 30.4 and the length grows by about 44.
        if (shortBy <= 0.0f && centred) break;
        // Along the diagonal, a pixel more on each axis takes the square root of two in length.
        if (shortBy > 0.0f) length += shortBy * 1.4142f + 1.0f;
        shift = shift + miss;
    }
    // Length and shift change only after a drawing, so this placement is the one the returned
    // picture was made with, even when the tries run out.
    if (placed) *placed = at;
    return picture;
}

// Both a and the other points are taken by value, so passing pts.back() stays valid when push_back
// reallocates. With steps at zero or below nothing is added.
void AppendQuadratic(std::vector<Vec2>& pts, Vec2 a, Vec2 b, Vec2 c, int steps) {
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
    }
}

void DrawGem(Canvas& canvas, Vec2 c, float r, Color color, bool sparkle) {
    Box box = BoxAround(c, r + 3.0f, r + 3.0f);
    auto shape = [&](Vec2 p) { return Sdf::Circle(p, c, r); };
    Color deep = Shade(color, -0.55f), bright = Shade(color, 0.45f);
    Vec2 hot = c + Vec2{r * 0.25f, r * 0.3f};
    FillOutlined(
        canvas, box, shape,
        [&](Vec2 p, float d) {
            // Light gathers at the lower right inside a cut stone, the rim stays deep.
            float k = Clamp01(Length(p - hot) / (r * 1.3f));
            Color base = MixColor(bright, deep, k);
            // The rim darkens over the outer 0.28 of the radius: the last 5.6 pixels for a radius
            // of 20.
            float rim = Smoothstep(-r * 0.28f, 0.0f, d);
            return MixColor(base, deep, rim * 0.7f);
        },
        std::max(1.0f, r * 0.22f), Palette::kOutline);
    // Table facet and highlight.
    std::vector<Vec2> facet;
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of pi turns the octagon so that flat sides, not corners, face up, down,
        // left and right.
        float a = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
        facet.push_back(c + Vec2{std::cos(a), std::sin(a)} * (r * 0.55f));
    }
    FillSolid(
        canvas, BoxOf(facet, 1.0f), [&](Vec2 p) { return Sdf::Polygon(p, facet); },
        WithAlpha(Shade(color, 0.25f), 0.55f));
    Vec2 highlight = c + Vec2{-r * 0.35f, -r * 0.38f};
    FillSolid(
        canvas, BoxAround(highlight, r * 0.35f, r * 0.25f),
        [&](Vec2 p) {
            return Sdf::Ellipse(p, highlight, {r * 0.3f, r * 0.2f});
        },
        WithAlpha(Palette::kHotWhite, 0.9f));
    if (sparkle) Twinkle(canvas, highlight, r * 1.3f, WithAlpha(Palette::kHotWhite, 0.9f), 0.2f);
}

namespace {
template <class Shape>
void DrawMetal(Canvas& canvas, Box box, const Shape& shape, const Palette::Metal& m, float outline) {
    auto y0 = static_cast<float>(box.y0), y1 = static_cast<float>(box.y1);
    FillOutlined(
        canvas, box, shape,
        [&](Vec2 p, float d) {
            float t = Clamp01((p.y - y0) / std::max(y1 - y0, 1.0f));
            // The factor 1.6 stops the lower half at 0.8 of the way to m.dark, which leaves the
            // bevel room to darken it further.
            Color base = t < 0.5f ? MixColor(m.light, m.mid, t * 2.0f) : MixColor(m.mid, m.dark, (t - 0.5f) * 1.6f);
            float shade = BevelShade(shape, p, d, 3.0f);
            if (shade > 0.0f) return MixColor(base, m.edge, shade * 0.8f);
            return MixColor(base, m.dark, -shade * 0.7f);
        },
        outline, Palette::kOutline);
}
}  // namespace

void DrawMetalPolygon(Canvas& canvas, const std::vector<Vec2>& pts, const Palette::Metal& m, float outline) {
    DrawMetal(
        canvas, BoxOf(pts, 1.0f), [&](Vec2 p) { return Sdf::Polygon(p, pts); }, m, outline);
}

void DrawMetalCircle(Canvas& canvas, Vec2 c, float r, const Palette::Metal& m, float outline) {
    DrawMetal(
        canvas, BoxAround(c, r, r), [&](Vec2 p) { return Sdf::Circle(p, c, r); }, m, outline);
}

void DrawMetalCapsule(Canvas& canvas, Vec2 a, Vec2 b, float r, const Palette::Metal& m, float outline) {
    DrawMetal(
        canvas, Union(BoxAround(a, r, r), BoxAround(b, r, r)), [&](Vec2 p) { return Sdf::Capsule(p, a, b, r); }, m,
        outline);
}

void DrawTick(Canvas& c, Vec2 centre, float scale, Color top, Color bottom, float outline) {
    // The tick's corners around its centre at scale 1.
    static const Vec2 kCorners[] = {{-39, 4}, {-25, -10}, {-11, 4}, {25, -34}, {39, -20}, {-11, 34}};
    std::vector<Vec2> tick;
    for (Vec2 p : kCorners) tick.push_back(centre + p * scale);
    // Subtracting from the distance grows the polygon by 2 * scale and rounds its corners; the box
    // margin has to cover that growth.
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, tick) - 2.0f * scale; };
    Bevelled(c, BoxOf(tick, 6.0f * scale), shape, top, bottom, outline, 5.0f * scale);
    Gloss(c, BoxOf(tick, 6.0f * scale), shape, centre.y - 36.0f * scale, centre.y + 14.0f * scale, 0.3f);
}

Canvas SoftBar(int width, int height, float end, float soft) {
    Canvas c(width, height);
    const float mid = static_cast<float>(height) * 0.5f;
    // One pixel stays clear above and below the bar. The caps reach radius beyond the axis ends,
    // so end must be at least radius or the picture cuts them off.
    const float radius = mid - 1.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = Sdf::Capsule(q, {end, mid}, {static_cast<float>(width) - end, mid}, radius);
            // -d is the depth inside the bar. If soft exceeds radius, even the middle line stays
            // partly transparent.
            float a = Smoothstep(0.0f, soft, -d);
            if (a > 0.0f) c.Blend(x, y, {1, 1, 1, 1}, a);
        }
    }
    return c;
}

// Each layer goes under those already drawn, so the order is outline, tight halo, wide halo. The
// halos come from body, not out, so the outline does not widen them.
Canvas Polish(const Canvas& body, float outline, Color glow, float glowAmount, float glowSigma) {
    Canvas out = body;
    if (outline > 0.0f) out.Draw(body.Dilated(outline, Palette::kOutline), 0, 0, 1.0f, BlendMode::Under);
    if (glowAmount > 0.0f) {
        Canvas halo = body.Silhouette(glow);
        out.Draw(halo.Blurred(glowSigma * 0.45f), 0, 0, Clamp01(glowAmount * 1.2f), BlendMode::Under);
        Canvas wide = halo.Blurred(glowSigma);
        wide.Fade(std::min(1.6f, glowAmount * 1.4f));
        out.Draw(wide, 0, 0, 1.0f, BlendMode::Under);
    }
    return out;
}

}  // namespace Assetgen
