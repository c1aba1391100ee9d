// The collection's star charts: the night sky behind them, the star every node shows and the
// line between two stars (both white, tinted by the chart's state colours), and the icons of
// the two constellations' select buttons, drawn like the other small icons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art_kit.h"
#include "asset_catalog.h"
#include "catalog.h"
#include "noise.h"
#include "prng.h"

namespace Assetgen {

namespace {

using namespace Palette;

// ---- The star: four soft points around a bright core, in a faint halo.

Image ChartStar() {
    constexpr int kSide = 128;
    Canvas c(kSide, kSide);
    const Vec2 centre{64, 64};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            Vec2 p = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - centre;
            float r = Length(p);
            // Concave sides (|x|^1/2 + |y|^1/2 constant) draw the points out thin.
            float s = std::sqrt(std::fabs(p.x) / 60.0f) + std::sqrt(std::fabs(p.y) / 60.0f);
            float points = Smoothstep(1.0f, 0.45f, s);
            float core = std::pow(Clamp01(1.0f - r / 20.0f), 1.2f);
            float halo = 0.22f * std::pow(Clamp01(1.0f - r / 63.0f), 2.0f);
            float a = 1.0f - (1.0f - points) * (1.0f - core) * (1.0f - halo);
            if (a > 0.0f) c.Blend(x, y, {1, 1, 1, 1}, a);
        }
    }
    return c.ToImage();
}

// ---- The sky: deep navy with faint bands of haze and tiny fixed stars, darker at its edges.

// How far inside a band of haze a point lies (1 on its middle line), with ragged edges.
float Haze(Vec2 q, Vec2 from, Vec2 to, float width, uint32_t seed) {
    Vec2 along = Normalized(to - from);
    float across = Cross(along, q - from);
    float n = FractalNoise(q.x * 0.006f, q.y * 0.006f, seed, 4);
    float k = across / (width * (0.6f + 0.8f * n));
    return std::exp(-k * k) * Smoothstep(0.25f, 0.75f, FractalNoise(q.x * 0.012f, q.y * 0.012f, seed + 7u, 4));
}

Image Sky() {
    constexpr int kWidth = 1080, kHeight = 1400;
    constexpr float kEdge = 220.0f;  // the darkening towards the frame
    const Vec2 bandFrom{-100, 1250}, bandTo{1180, 150};
    // Everything but the stars changes slowly: painted at half size and enlarged.
    constexpr int kHalf = 2;
    Canvas ground(kWidth / kHalf, kHeight / kHalf);
    for (int y = 0; y < ground.height(); ++y) {
        for (int x = 0; x < ground.width(); ++x) {
            Vec2 q = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} * static_cast<float>(kHalf);
            Color base = MixColor(Hex(0x081030), Hex(0x121C4A), q.y / static_cast<float>(kHeight));
            float haze = Haze(q, bandFrom, bandTo, 260.0f, 401u);
            float thin = Haze(q, {-100, 420}, {1180, 760}, 120.0f, 433u) * 0.6f;
            base = MixColor(base, Hex(0x3A4C8E), haze * 0.35f);
            base = MixColor(base, Hex(0x4A3E86), thin * 0.25f);
            float toEdge = std::min({q.x, static_cast<float>(kWidth) - q.x, q.y, static_cast<float>(kHeight) - q.y});
            base = MixColor(base, Hex(0x02040E), Smoothstep(kEdge, 0.0f, toEdge) * 0.85f);
            ground.At(x, y) = {base.r, base.g, base.b, 1.0f};
        }
    }
    Canvas c = ground.Upsampled(kWidth, kHeight);
    // Tiny stars, thicker in the bright band. All of them stay well below the chart's own
    // stars, even its locked ones, so that the constellation reads over them.
    Prng rng = Prng::ForPath(AssetCatalog::kConstellationSky);
    const Color tints[] = {Hex(0xFFFFFF), Hex(0xCFE0FF), Hex(0xFFF0CC)};
    for (int i = 0; i < 1400; ++i) {
        Vec2 p{rng.Range(0.0f, kWidth), rng.Range(0.0f, kHeight)};
        float keep = rng.Next01();
        float size = rng.Next01();
        float bright = rng.Range(0.15f, 0.45f);
        Color tint = tints[rng.RangeInt(0, 3)];
        if (keep > 0.35f + 0.65f * Haze(p, bandFrom, bandTo, 260.0f, 401u)) continue;
        float toEdge = std::min({p.x, kWidth - p.x, p.y, kHeight - p.y});
        bright *= 0.25f + 0.75f * Smoothstep(0.0f, kEdge, toEdge);
        RadialGlow(c, p, 1.4f + 2.2f * size * size, WithAlpha(tint, bright), 1.4f, BlendMode::Over);
    }
    return c.ToImage();
}

// ---- The select buttons' icons (96 x 96)

// The ram: a woolly head from the front, its horns curling down beside it.
Image IconRam() {
    Canvas c(96, 96);
    const Color wool = Hex(0xFFF6E6), woolShade = Hex(0xC8B8A0);
    const Color horn = Hex(0xE2B878), hornDark = Hex(0x8A5A2E);
    // The ears, under the horns.
    for (float side : {-1.0f, 1.0f}) {
        Vec2 ear{48.0f + side * 27.0f, 50.0f};
        auto shape = [&](Vec2 q) { return Sdf::Ellipse(Rotated(q - ear, side * 0.5f), {0, 0}, {11.0f, 5.5f}); };
        Bevelled(c, BoxAround(ear, 14, 14), shape, woolShade, Shade(woolShade, -0.3f), 2.5f, 2.0f);
    }
    auto head = [&](Vec2 q) {
        return Sdf::SmoothUnion(Sdf::Ellipse(q, {48, 44}, {19.0f, 18.0f}), Sdf::Ellipse(q, {48, 70}, {12.0f, 13.0f}),
                                8.0f);
    };
    Bevelled(c, c.bounds(), head, wool, woolShade, 2.5f, 5.0f);
    // A horn spirals out from the crown: over the top, down the outside, back under.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 centre{48.0f + side * 25.0f, 42.0f};
        std::vector<Vec2> path;
        std::vector<float> radius;
        constexpr int kSteps = 28;
        for (int i = 0; i <= kSteps; ++i) {
            float t = static_cast<float>(i) / kSteps;
            float a = -1.2f - t * 5.2f;  // radians, turning outwards over the top
            float r = Mix(19.0f, 5.0f, t);
            path.push_back(centre + Vec2{-side * std::cos(a) * r, std::sin(a) * r});
            radius.push_back(Mix(8.5f, 3.0f, t));
        }
        auto shape = [&](Vec2 q) {
            float d = 1e9f;
            for (size_t i = 1; i < path.size(); ++i)
                d = std::min(d, Sdf::TaperedCapsule(q, path[i - 1], path[i], radius[i - 1], radius[i]));
            return d;
        };
        Bevelled(c, BoxAround(centre, 30, 30), shape, horn, hornDark, 2.5f, 3.0f);
        // Ridges across the horn.
        for (size_t i = 3; i + 2 < path.size(); i += 3) {
            Vec2 dir = Normalized(path[i + 1] - path[i - 1]);
            Vec2 a = path[i] + Perp(dir) * radius[i], b = path[i] - Perp(dir) * radius[i];
            FillSolid(
                c, Union(BoxAround(a, 3, 3), BoxAround(b, 3, 3)),
                [&](Vec2 q) { return Sdf::Intersect(Sdf::Capsule(q, a, b, 0.9f), shape(q) + 1.0f); },
                WithAlpha(hornDark, 0.7f));
        }
    }
    // The woolly crown between the horns.
    for (Vec2 curl : {Vec2{40, 29}, Vec2{48, 26}, Vec2{56, 29}, Vec2{44, 34}, Vec2{52, 34}}) {
        Bevelled(
            c, BoxAround(curl, 8, 8), [&](Vec2 q) { return Sdf::Circle(q, curl, 6.0f); }, wool, woolShade, 2.0f, 2.0f);
    }
    for (float side : {-1.0f, 1.0f}) {
        Vec2 eye{48.0f + side * 8.0f, 50.0f};
        FillSolid(
            c, BoxAround(eye, 5, 5),
            [&](Vec2 q) {
                return Sdf::Ellipse(q, eye, {3.2f, 4.0f});
            },
            kOutline);
        FillSolid(
            c, BoxAround(eye, 3, 3),
            [&](Vec2 q) {
                return Sdf::Circle(q, eye + Vec2{-1.0f, -1.4f}, 1.2f);
            },
            Hex(0xFFFFFF));
        Vec2 nostril{48.0f + side * 4.0f, 74.0f};
        FillSolid(
            c, BoxAround(nostril, 4, 4),
            [&](Vec2 q) {
                return Sdf::Ellipse(q, nostril, {2.2f, 1.6f});
            },
            WithAlpha(kOutlineSoft, 0.9f));
    }
    Gloss(c, c.bounds(), head, 28.0f, 56.0f, 0.25f);
    return c.ToImage();
}

// The Great Bear: the dipper's seven gold stars joined by thin lines, handle to bowl.
Image IconBigBear() {
    Canvas c(96, 96);
    const Vec2 stars[] = {{8, 24}, {25, 22}, {39, 32}, {51, 45}, {53, 68}, {82, 74}, {87, 48}};
    const int joins[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}};
    for (const auto& j : joins) {
        Vec2 a = stars[j[0]], b = stars[j[1]];
        FillOutlined(
            c, Union(BoxAround(a, 4, 4), BoxAround(b, 4, 4)), [&](Vec2 q) { return Sdf::Capsule(q, a, b, 1.6f); },
            [](Vec2, float) { return kGoldLight; }, 1.5f, kOutline);
    }
    for (size_t i = 0; i < std::size(stars); ++i) {
        Vec2 p = stars[i];
        RadialGlow(c, p, 13.0f, WithAlpha(kGold, 0.6f), 1.8f, BlendMode::Over);
        DrawMetalCircle(c, p, i == 3 ? 5.5f : 6.5f, kGoldMetal, 2.2f);
        FillSolid(
            c, BoxAround(p, 3, 3),
            [&](Vec2 q) {
                return Sdf::Circle(q, p + Vec2{-1.5f, -1.5f}, 1.6f);
            },
            WithAlpha(kHotWhite, 0.9f));
    }
    Twinkle(c, stars[6], 13.0f, WithAlpha(kHotWhite, 0.9f));
    Twinkle(c, stars[0], 10.0f, WithAlpha(kHotWhite, 0.8f));
    return c.ToImage();
}

}  // namespace

void AddConstellation(std::vector<AssetJob>& jobs) {
    namespace P = AssetCatalog;
    // The sky first: the slowest of the family.
    AddPicture(jobs, P::kConstellationSky, [] { return Sky(); });
    AddPicture(jobs, P::kConstellationStar, [] { return ChartStar(); });
    AddPicture(
        jobs, P::kConstellationLine, [] { return SoftBar(64, 8, 8.0f, 2.5f).ToImage(); }, SliceBorder{8, 0, 8, 0});
    AddPicture(jobs, P::kIconRam, [] { return IconRam(); });
    AddPicture(jobs, P::kIconBigBear, [] { return IconBigBear(); });
}

}  // namespace Assetgen
