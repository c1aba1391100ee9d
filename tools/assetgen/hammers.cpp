// Hammers "Sprites/Hammer/0" to "26", one per tier: the head grows, the material climbs
// from wood and stone to legendary metals, and ornaments pile up. Drawn upright: handle
// down, head on top; the hand holds the handle at kHammerGrip (asset_catalog.h).
#include <cmath>
#include <string>

#include "art_kit.h"
#include "catalog.h"
#include "noise.h"
#include "prng.h"

namespace Assetgen {

namespace {

using Palette::Metal;

// Canvas side in pixels. Heights such as headY and the handle's end are fixed numbers chosen
// within 256, so changing this alone moves the centre line but does not scale the hammer.
constexpr int kSize = 256;
constexpr int kTiers = 27;

// Mallet and WarPick have drawing code of their own in RenderHammer. The other five share one body
// and differ in the waist, the striking faces and the extras added later: Block has neither waist
// nor faces, and Ornate and Divine get spikes and runes.
enum class HeadShape { Mallet, Block, Sledge, WarPick, Flared, Ornate, Divine };

// The materials of one tier. The trim covers the rings, striking faces, collar, rivets, spikes and
// wings, so it shows nearly as much as the head metal.
struct TierLook {
    HeadShape shape;
    Metal head;
    Metal trim;
    Color handle;
    Color gem;
};

// The tier is used directly as the row number and must lie in 0 to kTiers - 1, which the loop in
// AddHammers keeps to.
TierLook LookForTier(int tier) {
    using namespace Palette;
    // Built on the first call and only read afterwards. C++ runs the initialiser once even if
    // several render threads arrive together. Row order is tier order, so inserting a row shifts
    // the look of all later tiers and needs a larger kTiers.
    static const TierLook looks[kTiers] = {
        {HeadShape::Mallet, kWoodMetal, kWoodMetal, kWood, Hex(0)},
        {HeadShape::Block, kStoneMetal, kWoodMetal, kWood, Hex(0)},
        {HeadShape::Block, kCopper, kIronMetal, kWood, Hex(0)},
        {HeadShape::Sledge, kRustyIron, kWoodMetal, kWoodDark, Hex(0)},
        {HeadShape::Sledge, kIronMetal, kIronMetal, kWood, Hex(0)},
        {HeadShape::WarPick, kSteel, kIronMetal, kLeather, Hex(0x3FA0FF)},
        {HeadShape::Flared, kBronze, kIronMetal, kWoodDark, Hex(0x3FD06A)},
        {HeadShape::Sledge, kSilver, kGoldMetal, Hex(0x2F3F7A), Hex(0x4F7BFF)},
        {HeadShape::Flared, kGoldMetal, kSilver, Hex(0x8E1626), Hex(0xFF2F4F)},
        {HeadShape::WarPick, kObsidian, kGoldMetal, Hex(0x2A1F2E), Hex(0xB35CFF)},
        {HeadShape::Flared, kEmerald, kGoldMetal, Hex(0x1E4A2A), Hex(0x6CFFB0)},
        {HeadShape::Ornate, kRuby, kGoldMetal, Hex(0x3A1010), Hex(0xFFD040)},
        {HeadShape::Sledge, kMithril, kSilver, Hex(0x2A4A5A), Hex(0x9FF6FF)},
        {HeadShape::Ornate, kCrystal, kSilver, Hex(0x2A5F8A), Hex(0xB8F6FF)},
        {HeadShape::WarPick, kFlameMetal, kObsidian, Hex(0x3A0D0A), Hex(0xFFD040)},
        {HeadShape::Ornate, kVoid, kObsidian, Hex(0x2A1042), Hex(0xFF5CE1)},
        {HeadShape::Flared, kCelestial, kGoldMetal, Hex(0xF4EEDC), Hex(0x7FF4FF)},
        {HeadShape::Ornate, kGoldMetal, kRuby, Hex(0x5A0A14), Hex(0xFF2F4F)},
        {HeadShape::WarPick, kObsidian, kFlameMetal, Hex(0x1A0A08), Hex(0xFF8A20)},
        {HeadShape::Ornate, kCrystal, kMithril, Hex(0xDDEEFF), Hex(0xFFFFFF)},
        {HeadShape::Flared, kSteel, kMithril, Hex(0x1A2A4A), Hex(0x5FF0FF)},
        {HeadShape::Ornate, kEmerald, kWoodMetal, Hex(0x4A3018), Hex(0xB6FF5A)},
        {HeadShape::Divine, kVoid, kObsidian, Hex(0x140822), Hex(0xD04CFF)},
        {HeadShape::Divine, kGoldMetal, kFlameMetal, Hex(0x6A1A08), Hex(0xFFF06A)},
        {HeadShape::Divine, kSilver, kVoid, Hex(0x1A1430), Hex(0xC8D8FF)},
        {HeadShape::Divine, kCelestial, kCrystal, Hex(0xEAF6FF), Hex(0x7FE8FF)},
        {HeadShape::Divine, kCelestial, kGoldMetal, Hex(0xFFF6DC), Hex(0xFF7AF0)},
    };
    return looks[tier];
}

// Draws the shaft as a capsule from top to bottom, then lays the ring and end cap over it.
// RenderHammer calls this before drawing the head, so that the head hides the upper end.
void DrawHandle(Canvas& c, int tier, const TierLook& look, float top, float bottom, float r) {
    Vec2 a{kSize * 0.5f, top}, b{kSize * 0.5f, bottom};
    auto shape = [&](Vec2 q) { return Sdf::Capsule(q, a, b, r); };
    Box box = Union(BoxAround(a, r, r), BoxAround(b, r, r));
    auto seed = static_cast<uint32_t>(tier * 97 + 5);
    float gripTop = Mix(top, bottom, 0.55f);
    Color wrap = tier >= 8 ? look.trim.mid : Shade(look.handle, -0.35f);
    FillOutlined(
        c, box, shape,
        [&](Vec2 q, float) {
            // Runs from -1 at the left edge of the shaft to 1 at the right. It slants the wrap,
            // whose bands repeat every 8 pixels with 5.5 of wrap and 2.5 of bare wood, and it also
            // drives the light below.
            float across = (q.x - a.x) / r;
            // The noise frequency is ten times lower along the shaft than across it, which
            // stretches the pattern into lengthwise grain.
            float grain = FractalNoise(q.x * 0.4f, q.y * 0.04f, seed, 3);
            Color base = Shade(look.handle, (grain - 0.5f) * 0.35f);
            // Leather wrap on the lower part where the hand goes.
            if (q.y > gripTop && std::fmod(q.y + across * 3.0f, 8.0f) < 5.5f) base = Shade(wrap, 0.1f);
            // Light comes from the left. The left edge gets 0.55 * 0.6 = 0.33 of brightening and
            // the right edge the full -0.55, so the shadow is stronger than the highlight.
            float light = -across * 0.55f;
            return Shade(base, light > 0 ? light * 0.6f : light);
        },
        2.0f, Palette::kOutline);
    // Rings and an end cap.
    DrawMetalCapsule(c, {a.x - r - 1.5f, gripTop}, {a.x + r + 1.5f, gripTop}, 2.6f, look.trim, 1.4f);
    // At the last tier r is 10, so the cap has radius 14.5 around y = 238 and reaches y = 252.5.
    // There is little room left below it on the canvas.
    DrawMetalCircle(c, {a.x, bottom + 2.0f}, r + 2.5f + (tier >= 10 ? 2.0f : 0.0f), look.trim, 1.6f);
    if (tier >= 10 && look.gem.a > 0.0f) DrawGem(c, {a.x, bottom + 2.0f}, r * 0.8f, look.gem, tier >= 14);
}

// Metal block with its gradient, bevel and a gleam along the top.
template <class Shape>
void DrawHeadBlock(Canvas& c, Box box, const Shape& shape, const Metal& m, float top, float bottom, uint32_t seed,
                   bool stone) {
    FillOutlined(
        c, box, shape,
        [&](Vec2 q, float d) {
            // Height within the head, 0 at top and 1 at bottom, held there for pixels outside that
            // span. The max avoids dividing by zero for a flat head.
            float t = Clamp01((q.y - top) / std::max(bottom - top, 1.0f));
            // The lower part divides by 0.9 although only 0.65 remains, so the bottom stops at
            // about 0.72 of the way to m.dark. That leaves the bevel room to darken the lower edge
            // further.
            Color base = t < 0.35f ? MixColor(m.light, m.mid, t / 0.35f) : MixColor(m.mid, m.dark, (t - 0.35f) / 0.9f);
            if (stone) base = Shade(base, (FractalNoise(q.x * 0.08f, q.y * 0.08f, seed, 4) - 0.5f) * 0.6f);
            // A narrow bell curve centred a fifth of the way down. At t = 0.27 it has dropped to
            // about 0.37, so the gleam stays a thin band.
            float gleam = std::exp(-std::pow((t - 0.2f) / 0.07f, 2.0f));
            base = MixColor(base, m.edge, gleam * 0.5f);
            float shade = BevelShade(shape, q, d, 5.0f);
            return shade > 0 ? MixColor(base, m.edge, shade * 0.75f) : MixColor(base, m.dark, -shade * 0.6f);
        },
        2.2f, Palette::kOutline);
}

// Paints back to front on one canvas: handle, wings, head, collar, rivets, spikes and runes, gem.
// Polish then makes a second canvas, and the halo and sparkles go onto that one. Moving a step
// changes what covers what.
Image RenderHammer(int tier) {
    TierLook look = LookForTier(tier);
    // Progress through the tiers, 0 for the first and 1 for the last. Most sizes below grow with
    // it.
    float g = static_cast<float>(tier) / static_cast<float>(kTiers - 1);
    // Seeding from the path keeps a tier's random choices tied to that tier. The head width takes
    // the first number and the sparkles the later ones, so an extra draw in between would move the
    // sparkles.
    Prng rng = Prng::ForPath("Sprites/Hammer/" + std::to_string(tier));
    Canvas body(kSize, kSize);
    const float cx = kSize * 0.5f;
    // About 46 at tier 0 and 96 at tier 26, give or take 3, which stays inside the 128 pixels on
    // either side of the centre.
    float hw = 46.0f + 50.0f * g + rng.Range(-3.0f, 3.0f);  // half width of the head
    float hh = 22.0f + 14.0f * g;                           // half height
    float headY = 74.0f;
    float handleR = 7.0f + 3.0f * g;
    DrawHandle(body, tier, look, headY, 236.0f, handleR);
    auto seed = static_cast<uint32_t>(tier * 131 + 3);
    bool stone = tier == 1;

    // Wings rise behind the divine heads.
    if (look.shape == HeadShape::Divine) {
        for (int side = -1; side <= 1; side += 2) {
            for (int f = 0; f < 4; ++f) {
                auto s = static_cast<float>(side);
                auto k = static_cast<float>(f);
                // Feathers fan out upwards from the top corners of the head.
                Vec2 root{cx + s * (hw * 0.35f + k * 9.0f), headY - hh + 6.0f};
                // Each feather further out ends 10 pixels wider and 7 lower. The innermost is the
                // tallest: at tier 26, hh is 36 and its tip lies at y = 74 - 36 - 34 = 4, close to
                // the canvas edge.
                Vec2 tip{cx + s * (hw * 0.55f + 14.0f + k * 10.0f), headY - hh - 34.0f + k * 7.0f};
                std::vector<Vec2> feather = {{root.x - s * 6.0f, root.y}, {root.x + s * 8.0f, root.y + 4.0f}, tip};
                DrawMetalPolygon(body, feather, look.trim, 1.6f);
            }
        }
    }

    switch (look.shape) {
        case HeadShape::Mallet: {
            // A wooden barrel with end grain on its faces.
            auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {cx, headY}, {hw * 0.85f, hh * 1.05f}, hh * 0.5f); };
            DrawHeadBlock(body, BoxAround({cx, headY}, hw, hh * 1.2f), shape, look.head, headY - hh, headY + hh, seed,
                          false);
            for (int side = -1; side <= 1; side += 2) {
                Vec2 fc{cx + static_cast<float>(side) * hw * 0.8f, headY};
                DrawMetalCapsule(body, {fc.x, headY - hh * 0.95f}, {fc.x, headY + hh * 0.95f}, 3.0f,
                                 Palette::kIronMetal, 1.2f);
            }
            break;
        }
        case HeadShape::Block:
        case HeadShape::Sledge:
        case HeadShape::Flared:
        case HeadShape::Ornate:
        case HeadShape::Divine: {
            bool sledge = look.shape != HeadShape::Block;
            float waist = sledge ? 0.82f : 1.0f;
            auto shape = [&](Vec2 q) {
                // Slight waist in the middle for forged heads.
                float dx = std::fabs(q.x - cx) / hw;
                // The half height is waist * hh at the centre and grows with the square of the
                // distance. With hh = 36 and a waist of 0.82 it is about 29.5 in the middle and
                // 34.8 at the ends. A waist of 1 gives a plain box.
                float h = hh * (waist + (1.0f - waist) * dx * dx);
                return Sdf::RoundBox(q, {cx, headY}, {hw * 0.9f, h}, 6.0f);
            };
            DrawHeadBlock(body, BoxAround({cx, headY}, hw, hh * 1.2f), shape, look.head, headY - hh, headY + hh, seed,
                          stone);
            if (look.shape != HeadShape::Block) {
                // Striking faces, flared on the grander heads.
                float flare = look.shape == HeadShape::Sledge ? 1.08f : 1.25f;
                for (int side = -1; side <= 1; side += 2) {
                    float fx = cx + static_cast<float>(side) * hw * 0.92f;
                    auto face = [&](Vec2 q) {
                        return Sdf::RoundBox(q, {fx, headY}, {7.0f + 3.0f * g, hh * flare}, 4.0f);
                    };
                    // The gradient limits use the flared height, so the colours spread over the
                    // whole face and not just the part level with the body.
                    DrawHeadBlock(body, BoxAround({fx, headY}, 14.0f, hh * flare + 2.0f), face, look.trim,
                                  headY - hh * flare, headY + hh * flare, seed, false);
                }
            }
            break;
        }
        case HeadShape::WarPick: {
            // One striking face and a curved spike on the other side.
            std::vector<Vec2> spike = {{cx, headY - hh * 0.75f},
                                       {cx - hw * 0.55f, headY - hh * 0.55f},
                                       {cx - hw * 1.1f, headY + hh * 0.9f},
                                       {cx - hw * 0.5f, headY + hh * 0.25f},
                                       {cx, headY + hh * 0.7f}};
            // Drawn before the block, which then covers the blunt root of the spike around the
            // centre line.
            DrawMetalPolygon(body, spike, look.head, 2.2f);
            auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {cx + hw * 0.3f, headY}, {hw * 0.6f, hh}, 6.0f); };
            DrawHeadBlock(body, BoxAround({cx + hw * 0.3f, headY}, hw * 0.7f, hh * 1.2f), shape, look.head, headY - hh,
                          headY + hh, seed, false);
            float fx = cx + hw * 0.9f;
            auto face = [&](Vec2 q) { return Sdf::RoundBox(q, {fx, headY}, {8.0f, hh * 1.15f}, 4.0f); };
            DrawHeadBlock(body, BoxAround({fx, headY}, 12.0f, hh * 1.2f), face, look.trim, headY - hh, headY + hh, seed,
                          false);
            break;
        }
    }

    // Collar where the handle enters, rivets, emblem.
    auto collar = [&](Vec2 q) { return Sdf::RoundBox(q, {cx, headY}, {handleR + 6.0f + 4.0f * g, hh * 1.08f}, 4.0f); };
    if (look.shape != HeadShape::Mallet) {
        // The box half width of handleR + 12 must stay above that of the collar, which reaches
        // handleR + 10 at the last tier.
        DrawHeadBlock(body, BoxAround({cx, headY}, handleR + 12.0f, hh * 1.2f), collar, look.trim, headY - hh,
                      headY + hh, seed, false);
    }
    // A war pick's block ends 0.3 * hw left of the centre, so rivets at 0.55 * hw would land on
    // the spike.
    if (tier >= 3 && look.shape != HeadShape::WarPick) {
        for (int side = -1; side <= 1; side += 2) {
            for (int row = -1; row <= 1; row += 2) {
                Vec2 rp{cx + static_cast<float>(side) * hw * 0.55f, headY + static_cast<float>(row) * hh * 0.55f};
                DrawMetalCircle(body, rp, 2.6f + 1.2f * g, look.trim, 1.2f);
            }
        }
    }
    if (look.shape == HeadShape::Ornate || look.shape == HeadShape::Divine) {
        // Spikes on top and a band of runes.
        for (int i = -1; i <= 1; ++i) {
            float x = cx + static_cast<float>(i) * hw * 0.5f;
            float h = i == 0 ? 20.0f + 8.0f * g : 12.0f + 6.0f * g;
            std::vector<Vec2> spike = {
                {x - 7.0f, headY - hh + 3.0f}, {x, headY - hh - h}, {x + 7.0f, headY - hh + 3.0f}};
            DrawMetalPolygon(body, spike, look.trim, 1.6f);
        }
        for (int i = 0; i < 6; ++i) {
            float x = cx - hw * 0.72f + static_cast<float>(i) * hw * 0.288f;
            // The six positions are symmetric about the centre, at 0.144, 0.432 and 0.72 of hw.
            // The inner two fall on the collar and are skipped, which leaves two runes on each
            // side.
            if (std::fabs(x - cx) < handleR + 10.0f) continue;
            Vec2 a{x - 3.0f, headY + hh * 0.35f}, b{x + 3.0f, headY + hh * 0.05f};
            FillSolid(
                body, Union(BoxAround(a, 2, 2), BoxAround(b, 2, 2)),
                [&](Vec2 q) { return Sdf::Capsule(q, a, b, 1.1f); }, WithAlpha(Shade(look.head.glow, 0.5f), 0.9f),
                BlendMode::Add);
        }
    }
    // Comes after the collar because both are centred on the head, and the gem has to lie on top.
    if (look.gem.a > 0.0f && tier >= 5) DrawGem(body, {cx, headY}, 7.0f + 5.0f * g, look.gem, tier >= 12);

    // The stronger of the two metals sets the amount, but the colour passed to Polish is that of
    // the head. The last factor runs from 0.4 at the first tier to 1 at the last.
    float glow = std::max(look.head.glowAmount, look.trim.glowAmount) * (0.4f + 0.6f * g);
    Canvas out = Polish(body, 1.6f, look.head.glow, glow, 6.0f + 6.0f * g);
    if (tier >= 16) {
        Canvas halo(kSize, kSize);
        RadialGlow(halo, {cx, headY}, hw + 30.0f, WithAlpha(look.head.glow, 0.3f), 2.0f, BlendMode::Over);
        // The halo has a canvas of its own so that it can be slipped under the finished hammer.
        // Painted straight onto out, it would tint the metal.
        out.Draw(halo, 0, 0, 1.0f, BlendMode::Under);
    }
    if (tier >= 8) {
        // Integer division adds a sparkle every five tiers: 1 for tiers 8 to 12, 2 from 13, 3 from
        // 18 and 4 from 23.
        int sparkles = 1 + (tier - 8) / 5;
        for (int i = 0; i < sparkles; ++i) {
            Vec2 at{cx + rng.Range(-hw, hw), headY + rng.Range(-hh * 1.3f, hh * 1.3f)};
            Twinkle(out, at, rng.Range(8.0f, 14.0f), WithAlpha(Shade(look.head.glow, 0.6f), 0.9f),
                    rng.Range(0.0f, 0.4f));
        }
    }
    return out.ToImage();
}

}  // namespace

void AddHammers(std::vector<AssetJob>& jobs) {
    for (int tier = 0; tier < kTiers; ++tier) {
        AssetJob job;
        job.path = "Sprites/Hammer/" + std::to_string(tier);
        // The tier is captured by value because the picture is rendered later, when the loop
        // variable no longer exists.
        job.picture = [tier] { return RenderHammer(tier); };
        jobs.push_back(std::move(job));
    }
}

}  // namespace Assetgen
