// The forge behind the blacksmith: a brick wall lit by the furnace, the floor, the anvil
// on its stump, the furnace, and a soft shadow for under objects.
#include <cmath>

#include "art_kit.h"
#include "asset_catalog.h"
#include "catalog.h"
#include "noise.h"

namespace Assetgen {

namespace {

using namespace Palette;

constexpr int kWallW = 540, kWallH = 960;

// Every brick pixel is computed from its position alone; the beam and then the tools are painted
// over the finished wall, so those steps must stay in this order.
Image Wall() {
    Canvas c(kWallW, kWallH);
    const float brickW = 72.0f, brickH = 34.0f, mortar = 3.0f;
    const Vec2 fire{120.0f, 760.0f};  // the furnace glows from the lower left
    for (int y = 0; y < kWallH; ++y) {
        for (int x = 0; x < kWallW; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            int row = static_cast<int>(p.y / brickH);
            float off = (row % 2) ? brickW * 0.5f : 0.0f;
            // The column uses the same half-brick offset as bx, so the tone changes exactly at a
            // joint. At x = 50.5 in an odd row, 86.5 / 72 gives column 1 and bx = 14.5.
            int col = static_cast<int>(std::floor((p.x + off) / brickW));
            float bx = std::fmod(p.x + off, brickW), by = std::fmod(p.y, brickH);
            // Distance into the brick from its nearest side; mortar where it is small.
            float inside = std::min({bx, brickW - bx, by, brickH - by});
            // The noise is taken per column and row, which gives a whole brick one tone; the
            // fractal noise below then varies it from pixel to pixel.
            float tone = HashNoise(col, row, 5u);
            Color brick = MixColor(Hex(0x3A2A25), Hex(0x54392E), tone);
            brick = Shade(brick, (FractalNoise(p.x * 0.05f, p.y * 0.05f, 9u, 3) - 0.5f) * 0.35f);
            // Each brick lit on its upper edge, shadowed on its lower one.
            if (by < 5.0f) brick = Shade(brick, 0.12f * (1.0f - by / 5.0f));
            // Mortar replaces the outer 3 pixels, so only the band from 3 to 5 pixels shows. It
            // starts at -0.25 * (1 - 3 / 5) = -0.1 here and at about 0.05 on the upper edge.
            if (brickH - by < 5.0f) brick = Shade(brick, -0.25f * (1.0f - (brickH - by) / 5.0f));
            Color col0 = inside < mortar ? Hex(0x22160F) : brick;
            // Warm light from the fire, darkness towards the top and the edges.
            float light = std::exp(-Length(p - fire) / 420.0f);
            // On the middle column this climbs from 0 at the top to 1 at y = 528, and the side
            // edges keep 0.65 of it. The shade below therefore runs from -0.62 to -0.2.
            float vignette = Smoothstep(0.0f, 0.55f, p.y / kWallH) *
                             (1.0f - 0.35f * std::pow(std::fabs(p.x / kWallW - 0.5f) * 2.0f, 2.0f));
            Color lit = Shade(col0, -0.62f + 0.42f * vignette);
            lit = MixColor(lit, Shade(kEmber, -0.35f), light * 0.3f);
            lit.r += light * 0.05f;
            c.At(x, y) = {lit.r, lit.g, lit.b, 1.0f};
        }
    }
    // A heavy beam across the upper wall with hanging tongs and hammers as silhouettes.
    auto beam = [](Vec2 q) { return Sdf::RoundBox(q, {270, 250}, {300, 22}, 3.0f); };
    // The beam spans x from -30 to 570, past both sides of the picture, so no end or end outline
    // shows.
    FillOutlined(
        c, c.bounds(), beam,
        [&](Vec2 q, float) {
            // The noise moves twenty times slower along x than along y, which stretches it into
            // grain running along the beam.
            float grain = FractalNoise(q.x * 0.01f, q.y * 0.2f, 21u, 3);
            return Shade(kWoodDark, -0.35f + (grain - 0.5f) * 0.4f + (q.y < 238.0f ? 0.1f : 0.0f));
        },
        3.0f, kOutline);
    // The handles start at y = 272, the beam's lower edge. Even ones end at 340 under a hammer
    // head, odd ones at 352 with a short slanted piece.
    for (int i = 0; i < 4; ++i) {
        float x = 330.0f + 48.0f * static_cast<float>(i);
        Color tool = Hex(0x1A110C, 0.85f);
        FillSolid(
            c, c.bounds(),
            [&](Vec2 q) {
                return Sdf::Capsule(q, {x, 272}, {x, 340.0f + 12.0f * static_cast<float>((i % 2))}, 3.0f);
            },
            tool);
        if (i % 2 == 0) {
            FillSolid(
                c, c.bounds(),
                [&](Vec2 q) {
                    return Sdf::RoundBox(q, {x, 350}, {14, 9}, 3.0f);
                },
                tool);
        } else {
            FillSolid(
                c, c.bounds(),
                [&](Vec2 q) {
                    return Sdf::Capsule(q, {x - 6.0f, 355}, {x + 6.0f, 362}, 3.0f);
                },
                tool);
        }
    }
    return c.ToImage();
}

Image Floor() {
    Canvas c(540, 360);
    for (int y = 0; y < 360; ++y) {
        // Flagstones, rows growing towards the viewer.
        float t = static_cast<float>(y) / 360.0f;
        float rowH = 40.0f + 50.0f * t;
        float rowPos = 0.0f;
        int row = 0;
        // Each row's height depends on where it starts, so the rows are walked from the top for
        // every line. For y = 100 the starts are 0, 40 and 85.6, the next would be 137.4, so row
        // is 2 and inRow 14.4. Every step is at least 40, so the walk ends.
        while (rowPos + 40.0f + 50.0f * (rowPos / 360.0f) <= static_cast<float>(y)) {
            rowPos += 40.0f + 50.0f * (rowPos / 360.0f);
            ++row;
        }
        float inRow = static_cast<float>(y) - rowPos;
        for (int x = 0; x < 540; ++x) {
            // Stones widen from 110 pixels at the top to almost 150 at the bottom, so the upright
            // joints lean outwards to the right and suggest depth.
            float stoneW = 110.0f + 40.0f * t;
            float off = (row % 2) ? stoneW * 0.5f : 0.0f;
            float px = static_cast<float>(x) + off;
            int col = static_cast<int>(std::floor(px / stoneW));
            float bx = std::fmod(px, stoneW);
            float inside = std::min({bx, stoneW - bx, inRow, rowH - inRow});
            Color stone = MixColor(kStoneDark, kStone, 0.25f + 0.5f * HashNoise(col, row, 3u));
            stone = Shade(
                stone,
                (FractalNoise(static_cast<float>(x) * 0.04f, static_cast<float>(y) * 0.06f, 4u, 3) - 0.5f) * 0.4f);
            if (inRow < 4.0f) stone = Shade(stone, 0.15f);
            Color col0 = inside < 3.0f ? Hex(0x1A1310) : stone;
            // The glow depends on the distance from the column x = 140, not from a point, and
            // loses up to 40 percent towards the viewer.
            float glow = std::exp(-std::fabs(static_cast<float>(x) - 140.0f) / 300.0f) * (1.0f - t * 0.4f);
            Color lit = MixColor(Shade(col0, -0.45f + 0.25f * t), Shade(kEmber, -0.3f), glow * 0.3f);
            // The top edge meets the wall in shadow.
            lit = Shade(lit, -0.5f * Clamp01(1.0f - static_cast<float>(y) / 30.0f));
            c.At(x, y) = {lit.r, lit.g, lit.b, 1.0f};
        }
    }
    return c.ToImage();
}

// Painted from back to front: stump, its cut top, the iron body, the bright face and the twinkle.
// The iron has to follow the stump because it stands on it.
Image Anvil() {
    Canvas c(320, 256);
    // Tree stump under the anvil.
    auto stump = [](Vec2 q) { return Sdf::RoundBox(q, {166, 200}, {62, 48}, 10.0f); };
    FillOutlined(
        c, c.bounds(), stump,
        [&](Vec2 q, float d) {
            // The scales are the reverse of the beam's: slow along y, so the grain runs up the
            // stump.
            float grain = FractalNoise(q.x * 0.15f, q.y * 0.02f, 31u, 3);
            Color base = Shade(kWood, (grain - 0.5f) * 0.5f - 0.1f);
            float s = BevelShade(stump, q, d, 8.0f);
            return s > 0 ? MixColor(base, kWoodLight, s * 0.6f) : MixColor(base, kWoodDark, -s);
        },
        3.0f, kOutline);
    FillOutlined(
        c, c.bounds(),
        [](Vec2 q) {
            return Sdf::Ellipse(q, {166, 154}, {62, 12});
        },
        [](Vec2 q, float) {
            return MixColor(kWoodLight, kWood, Clamp01(Length(q - Vec2{166, 154}) / 50.0f));
        },
        3.0f, kOutline);
    // Anvil: horn to the left, face on top, waist, spread feet.
    std::vector<Vec2> body = {{22, 58}};
    // The curve leaves out its first point, so the horn's tip, already in the list, is not
    // doubled. This stretch is the horn's underside.
    AppendQuadratic(body, body.back(), {60, 70}, {96, 74}, 8);
    // The points must stay in order around the outline: left waist and foot, along the base, up
    // the right side to the heel, then back along the top at y = 40.
    body.insert(body.end(), {{128, 84},
                             {136, 118},
                             {108, 142},
                             {102, 152},
                             {230, 152},
                             {224, 142},
                             {198, 118},
                             {206, 84},
                             {262, 76},
                             {286, 60},
                             {292, 40},
                             {106, 40}});
    AppendQuadratic(body, body.back(), {60, 42}, {22, 58}, 8);
    // A copy, so the darker tones stay with this anvil and the shared palette keeps its own.
    Palette::Metal m = kIronMetal;
    m.dark = Hex(0x1E2126);
    m.mid = Hex(0x3C424A);
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, body); };
    FillOutlined(
        c, c.bounds(), shape,
        [&](Vec2 q, float d) {
            // 40 is the top of the anvil and 152 its base, so the gradient spans exactly its
            // height of 112.
            float t = Clamp01((q.y - 40.0f) / 112.0f);
            Color base = MixColor(m.mid, m.dark, t);
            float s = BevelShade(shape, q, d, 6.0f);
            base = s > 0 ? MixColor(base, m.light, s * 0.6f) : MixColor(base, Hex(0x0A0B0D), -s * 0.7f);
            // Fire light on the left flank.
            base = MixColor(base, kEmber, Clamp01(1.0f - q.x / 160.0f) * 0.18f);
            return base;
        },
        3.0f, kOutline);
    // The polished face catches the light.
    FillShape(
        c, c.bounds(),
        [](Vec2 q) {
            // The strip covers y from 41 to 51, just under the top edge, and the gradient below
            // uses the same 41 and 10. Move them together.
            return Sdf::RoundBox(q, {200, 46}, {90, 5}, 3.0f);
        },
        [](Vec2 q, float) { return MixColor(Hex(0xE8EEF4), Hex(0x9AA4B0), Clamp01((q.y - 41.0f) / 10.0f)); });
    Twinkle(c, {150, 44}, 16.0f, WithAlpha(kHotWhite, 0.8f));
    return c.ToImage();
}

Image Furnace() {
    Canvas c(288, 352);
    // Chimney, stone body, arched mouth with fire.
    auto chimney = [](Vec2 q) { return Sdf::RoundBox(q, {144, 60}, {44, 62}, 4.0f); };
    auto body = [](Vec2 q) { return Sdf::RoundBox(q, {144, 240}, {132, 108}, 18.0f); };
    for (int pass = 0; pass < 2; ++pass) {
        // The parameter is auto because each lambda has its own type, so one variable could not
        // hold both shapes. The body comes second and covers the chimney wherever they overlap.
        auto draw = [&](auto shape) {
            FillOutlined(
                c, c.bounds(), shape,
                [&](Vec2 q, float d) {
                    float sx = 36.0f, sy = 24.0f;
                    int row = static_cast<int>(q.y / sy);
                    float bx = std::fmod(q.x + (row % 2 ? sx * 0.5f : 0.0f), sx), by = std::fmod(q.y, sy);
                    float inside = std::min({bx, sx - bx, by, sy - by});
                    // The column repeats the row offset used for bx; without it the tones would
                    // change in the middle of the stones of odd rows.
                    Color stone = MixColor(
                        kStoneDark, kStone,
                        0.3f + 0.5f * HashNoise(static_cast<int>((q.x + (row % 2 ? sx * 0.5f : 0.0f)) / sx), row, 8u));
                    Color base = inside < 2.5f ? Hex(0x1E1814) : stone;
                    float s = BevelShade(shape, q, d, 8.0f);
                    base = s > 0 ? Shade(base, s * 0.3f) : Shade(base, s * 0.5f);
                    return Shade(base, -0.2f);
                },
                3.0f, kOutline);
        };
        if (pass == 0)
            draw(chimney);
        else
            draw(body);
    }
    // Fire in the mouth.
    auto mouth = [](Vec2 q) {
        // Circle and box are both 140 wide and the box begins at the circle's centre, which makes
        // a round arch on straight sides from y = 160 to 320.
        return Sdf::Union(Sdf::Circle(q, {144, 230}, 70.0f), Sdf::RoundBox(q, {144, 275}, {70, 45}, 0.0f));
    };
    FillOutlined(
        c, c.bounds(), mouth,
        [](Vec2 q, float) {
            float t = Clamp01((q.y - 160.0f) / 160.0f);
            float flicker = FractalNoise(q.x * 0.05f, q.y * 0.03f, 51u, 4);
            Color base = MixColor(Hex(0x3A0A04), Hex(0xFF6A12), Clamp01(t * 1.2f * (0.6f + flicker * 0.8f)));
            // Yellow joins below y = 248, where t passes 0.55. At the bottom with flicker at 0.5
            // the mix is 0.45 * 2.5 * 0.5 * 1.3, about 0.73.
            if (t > 0.55f) base = MixColor(base, Hex(0xFFE27A), Clamp01((t - 0.55f) * 2.5f * flicker * 1.3f));
            return base;
        },
        6.0f, Hex(0x2A1C16));
    for (int i = 0; i < 5; ++i) {
        float x = 96.0f + 24.0f * static_cast<float>(i);
        // The bases are 32 wide but only 24 apart, so neighbours overlap and leave no gaps. Odd
        // flames rise to 210, even ones to 228, before the 3 pixels of rounding.
        std::vector<Vec2> flame = {
            {x - 16.0f, 318}, {x + 2.0f, 228.0f - 18.0f * static_cast<float>((i % 2))}, {x + 16.0f, 318}};
        FillSolid(
            c, c.bounds(), [&](Vec2 q) { return Sdf::Polygon(q, flame) - 3.0f; },
            WithAlpha(i % 2 ? kFire : kFlame, 0.8f));
    }
    // Drawn last with a radius of 120 against the mouth's half width of 70, so the glow also
    // spills onto the stones around it.
    RadialGlow(c, {144, 300}, 120.0f, WithAlpha(kFire, 0.35f), 2.0f);
    return c.ToImage();
}

Image Shadow() {
    Canvas c(256, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - 128.0f) / 124.0f,
                  dy = (static_cast<float>(y) + 0.5f - 32.0f) / 30.0f;
            // r is 0 in the middle and 1 on an ellipse 124 by 30, which ends 4 pixels short of the
            // sides and 2 short of top and bottom.
            float r = std::sqrt(dx * dx + dy * dy);
            // Opacity falls from 0.6 in the middle to about 0.24 at r = 0.5 and 0 at the rim. The
            // test also keeps the base of pow positive.
            if (r < 1.0f) c.Blend(x, y, {0, 0, 0, 1}, 0.6f * std::pow(1.0f - r, 1.3f));
        }
    }
    return c.ToImage();
}

}  // namespace

// Only the drawing functions are stored; nothing is painted until a job's picture is called. No
// border is passed, so these pictures are not sliced.
void AddBackgrounds(std::vector<AssetJob>& jobs) {
    namespace P = AssetCatalog;
    AddPicture(jobs, P::kBackgroundWall, Wall);
    AddPicture(jobs, P::kBackgroundFloor, Floor);
    AddPicture(jobs, P::kBackgroundAnvil, Anvil);
    AddPicture(jobs, P::kBackgroundFurnace, Furnace);
    AddPicture(jobs, P::kBackgroundShadow, Shadow);
}

}  // namespace Assetgen
