// Particle and effect pictures. Most are white so that a particle system can tint them
// (colour over life); the god ray, sunburst and shield carry their own light colours.
#include <cmath>

#include "art_kit.h"
#include "asset_catalog.h"
#include "catalog.h"
#include "noise.h"

namespace Assetgen {

namespace {

using namespace Palette;

const Color kWhite{1, 1, 1, 1};

Image Spark() {
    // A short streak pointing right (along the particle's motion), hot core, soft tail.
    Canvas c(64, 32);
    FillShape(
        c, c.bounds(),
        [](Vec2 q) {
            return Sdf::TaperedCapsule(q, {8, 16}, {58, 16}, 2.0f, 6.0f);
        },
        [](Vec2 q, float d) {
            // Opacity rises along the streak from 0.35 at x = 8 to full at x = 47. Across it, d is
            // negative inside, so the edge has 0.4 and full strength starts 1.8 pixels in.
            return WithAlpha(kWhite, Clamp01(0.35f + (q.x - 8.0f) / 60.0f) * Clamp01(-d / 3.0f + 0.4f));
        });
    Canvas glow = c.Blurred(3.0f);
    // The blurred copy goes beneath the streak, which adds a halo without softening the core.
    c.Draw(glow, 0, 0, 0.9f, BlendMode::Under);
    return c.ToImage();
}

Image Glow() {
    Canvas c(128, 128);
    RadialGlow(c, {64, 64}, 63.0f, kWhite, 2.2f, BlendMode::Over);
    return c.ToImage();
}

Image Star() {
    Canvas c(64, 64);
    Twinkle(c, {32, 32}, 30.0f, kWhite);
    RadialGlow(c, {32, 32}, 16.0f, WithAlpha(kWhite, 0.6f), 2.0f);
    return c.ToImage();
}

Image Smoke() {
    Canvas c(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // r reaches 1 at 60 pixels, 4 short of the border, so the puff is never cut off by the
            // picture's edge.
            float r = Length(p - Vec2{64, 64}) / 60.0f;
            float n = FractalNoise(p.x * 0.045f, p.y * 0.045f, 77u, 4);
            // The first factor is full up to r = 0.375 and zero from r = 1. In the second, the
            // centre adds 0.35 to the noise, so the middle stays dense while the outer part breaks
            // into wisps.
            float a = Clamp01((1.0f - r) * 1.6f) * Smoothstep(0.25f, 0.75f, n + (1.0f - r) * 0.35f);
            if (a > 0.0f) c.Blend(x, y, {0.92f, 0.9f, 0.88f, 1.0f}, a * 0.85f);
        }
    }
    return c.ToImage();
}

Image Ring() {
    Canvas c(128, 128);
    FillShape(
        c, c.bounds(),
        [](Vec2 q) {
            return Sdf::Ring(q, {64, 64}, 52.0f, 5.0f);
        },
        [](Vec2 q, float) {
            // Opacity goes from 0.6 at the inner radius, 47, to 1 at the outer, 57, so the leading
            // edge of the ring is the brightest.
            return WithAlpha(kWhite, 0.6f + 0.4f * Clamp01((Length(q - Vec2{64, 64}) - 47.0f) / 10.0f));
        });
    c.Draw(c.Blurred(3.0f), 0, 0, 1.0f, BlendMode::Under);
    return c.ToImage();
}

Image Ember() {
    Canvas c(32, 32);
    RadialGlow(c, {16, 16}, 15.0f, kFire, 1.8f, BlendMode::Over);
    // Drawn after the glow so that the small hot core sits on top of it.
    FillSolid(
        c, c.bounds(),
        [](Vec2 q) {
            return Sdf::Circle(q, {16, 16}, 3.5f);
        },
        kHotWhite);
    return c.ToImage();
}

Image Shard() {
    Canvas c(48, 48);
    std::vector<Vec2> pts = {{8, 36}, {18, 10}, {40, 6}, {30, 26}, {38, 40}};
    FillOutlined(
        c, c.bounds(), [&](Vec2 q) { return Sdf::Polygon(q, pts); },
        [&](Vec2 q, float) {
            // The sign tells which side of the diagonal from (8, 36) towards the upper right q is
            // on. The corner (18, 10) gives 30 * -26 + 30 * 10 = -480, so the upper left facet is
            // the light one.
            return Cross(Vec2{30, -30}, q - Vec2{8, 36}) < 0 ? kIronMetal.light : kIronMetal.mid;
        },
        2.0f, kOutline);
    return c.ToImage();
}

Image Flash() {
    // A burst of rays around a bright core.
    Canvas c(128, 128);
    Vec2 centre{64, 64};
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            Vec2 d = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - centre;
            float r = Length(d) / 62.0f;
            if (r >= 1.0f) continue;
            float a = std::atan2(d.y, d.x);
            // The absolute value gives eight rays per turn, one every 45 degrees. The power makes
            // them thin: 11.25 degrees off a ray's axis only 1/64 is left.
            float rays = std::pow(std::fabs(std::cos(a * 4.0f)), 12.0f) * (1.0f - r);
            // The core ends at r = 0.45. Clamping comes first because pow of a negative base with
            // a fractional exponent is NaN.
            float core = std::pow(Clamp01(1.0f - r * 2.2f), 1.5f);
            c.Blend(x, y, kWhite, Clamp01(rays + core + 0.25f * (1.0f - r) * (1.0f - r)));
        }
    }
    return c.ToImage();
}

Image GodRay() {
    // Beams falling from the top centre, fanning out, fading downwards.
    Canvas c(256, 512);
    // The source lies 40 pixels above the picture, so the beams already have some width at the top
    // row.
    Vec2 source{128, -40};
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 256; ++x) {
            Vec2 d = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - source;
            // With x passed first, the angle is measured from straight down: 0 under the source,
            // positive to the right.
            float a = std::atan2(d.x, d.y);
            if (std::fabs(a) > 0.55f) continue;
            // Two sines of unrelated frequency make beams of uneven width and strength, within 0.2
            // to 1.
            float beams = 0.6f + 0.4f * std::sin(a * 38.0f) * std::sin(a * 17.0f + 1.0f);
            // The edges run from high to low, so this is 1 up to 0.15 radians and falls to 0 at
            // 0.55, where the loop stops drawing.
            float spread = Smoothstep(0.55f, 0.15f, std::fabs(a));
            float fall = Clamp01(1.0f - static_cast<float>(y) / 512.0f);
            float k = beams * spread * std::pow(fall, 0.8f);
            if (k > 0.0f)
                c.Blend(x, y, MixColor(kHotWhite, kGoldLight, static_cast<float>(y) / 512.0f), Clamp01(k * 1.1f));
        }
    }
    return c.Blurred(1.5f).ToImage();
}

Image Sunburst() {
    Canvas c(512, 512);
    Vec2 centre{256, 256};
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            Vec2 d = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - centre;
            float r = Length(d) / 254.0f;
            if (r >= 1.0f) continue;
            float a = std::atan2(d.y, d.x);
            // The cosine keeps its sign here, so there are twelve rays, not twenty-four. The low
            // thresholds make the rays wider than the gaps, and the next line leaves the gaps a
            // quarter of the strength.
            float ray = Smoothstep(0.2f, 0.5f, std::cos(a * 12.0f) * 0.5f + 0.5f);
            float k = (0.25f + 0.75f * ray) * std::pow(1.0f - r, 1.4f);
            c.Blend(x, y, MixColor(kHotWhite, kGold, r), Clamp01(k));
        }
    }
    return c.ToImage();
}

Image Shield() {
    // A bubble with a bright rim, a honeycomb, and a highlight.
    Canvas c(256, 256);
    Vec2 centre{128, 128};
    const float R = 120.0f;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            Vec2 d = p - centre;
            float r = Length(d) / R;
            // Pixel coverage at the rim: 1 from half a pixel inside the circle, 0.5 on it, 0 from
            // half a pixel outside.
            float edge = Clamp01((1.0f - r) * R + 0.5f);
            if (edge <= 0.0f) continue;
            // Hexagonal cells: the nearer of two offset lattices gives the cell centre.
            Vec2 g = d / 16.0f;
            const float sx = 1.0f, sy = 1.7320508f;
            // Using floor keeps the result in 0 to m for negative a too: wrap(-0.25, 1) is 0.75
            // where fmod gives -0.25. Without it the pattern would break left of and above the
            // centre.
            auto wrap = [](float a, float m) { return a - m * std::floor(a / m); };
            Vec2 ca{wrap(g.x, sx) - sx * 0.5f, wrap(g.y, sy) - sy * 0.5f};
            Vec2 cb{wrap(g.x - sx * 0.5f, sx) - sx * 0.5f, wrap(g.y - sy * 0.5f, sy) - sy * 0.5f};
            Vec2 cell = Dot(ca, ca) < Dot(cb, cb) ? ca : cb;
            // Distance to the cell's sides, 0 in the centre and 0.5 on the border, because
            // neighbouring centres are 1 apart, or 16 pixels.
            float hex = std::max(std::fabs(cell.x) * 0.5f + std::fabs(cell.y) * 0.8660254f, std::fabs(cell.x));
            float line = Smoothstep(0.41f, 0.49f, hex);
            // The sixth power keeps the brightening at the edge: 0.02 at half the radius, 0.53 at
            // 0.9.
            float rim = std::pow(r, 6.0f);
            float a = Clamp01(0.12f + rim * 0.75f + line * 0.18f * (0.3f + r));
            Color col = MixColor(Hex(0x7FE8FF), kHotWhite, rim);
            c.Blend(x, y, col, a * edge);
        }
    }
    FillSolid(
        c, c.bounds(),
        [](Vec2 q) {
            return Sdf::Ellipse(q, {88, 72}, {34, 18});
        },
        WithAlpha(kHotWhite, 0.45f));
    return c.ToImage();
}

}  // namespace

// The drawing functions are passed uncalled, each with its catalogue name. They are local to this
// file, so one that is not listed here is never rendered.
void AddEffects(std::vector<AssetJob>& jobs) {
    namespace P = AssetCatalog;
    AddPicture(jobs, P::kSpark, Spark);
    AddPicture(jobs, P::kGlow, Glow);
    AddPicture(jobs, P::kStar, Star);
    AddPicture(jobs, P::kSmoke, Smoke);
    AddPicture(jobs, P::kRing, Ring);
    AddPicture(jobs, P::kEmber, Ember);
    AddPicture(jobs, P::kShard, Shard);
    AddPicture(jobs, P::kFlash, Flash);
    AddPicture(jobs, P::kGodRay, GodRay);
    AddPicture(jobs, P::kSunburst, Sunburst);
    AddPicture(jobs, P::kShield, Shield);
}

}  // namespace Assetgen
