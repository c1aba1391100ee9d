// Weapons "Sprites/Swords/0" to "153": each level its own weapon, growing in size, shape,
// material and aura. Drawn along the diagonal, hilt at the lower left, tip at the upper right.
// The first levels are drawn one by one (first_weapons.cpp); from level 12 on, a plan per
// level picks the shape, sizes and fittings.
#include <cmath>
#include <string>

#include "art_kit.h"
#include "catalog.h"
#include "first_weapons.h"
#include "noise.h"
#include "prng.h"

namespace Assetgen {

namespace {

using Palette::Metal;

constexpr int kSize = 256;
constexpr int kLevels = 154;
// 154 levels in groups of 14 give bands 0 to 10, one for each row of the table in LookForBand.
// Changing either count means changing that table too.
constexpr int kLevelsPerBand = 14;
// A weapon whose planned length leaves it too small (covering less than kSmallCover of its
// picture on either axis, before the outline) is drawn longer: to cover about 72% with its
// outline at level 12, rising to about 80% at level 84, so that the lengthened levels still
// grow towards those drawn at their planned length (from about level 85).
constexpr float kSmallCover = 0.7f;
float MinCover(int level) { return 0.705f + 0.095f * Clamp01(static_cast<float>(level - 12) / 72.0f); }

// The last four kinds are shafted weapons drawn by DrawPolearm, the others go through DrawSword.
// MakePlan and RenderWeapon each spell out that split, so a new shafted kind must be added in
// both.
enum class Kind {
    ShortSword,
    LongSword,
    BroadSword,
    Sabre,
    Katana,
    Rapier,
    GreatSword,
    Flamberge,
    Legendary,
    Axe,
    DoubleAxe,
    Spear,
    Halberd
};

// Shapes grow grander with the level: short swords, long swords, broad and curved blades,
// great swords, ornate and legendary blades; axes and spears mixed in.
Kind KindForLevel(int level) {
    // A stage starts at level `first` and repeats its cycle until the next stage takes over.
    struct Stage {
        int first;
        std::vector<Kind> cycle;
    };
    // Must stay sorted by first level, because the search below keeps the last stage that matches.
    // Levels are expected from 10 up: below that the offset into the cycle goes negative before
    // its cast to size_t.
    static const std::vector<Stage> stages = {
        {10, {Kind::ShortSword, Kind::ShortSword, Kind::Axe, Kind::ShortSword, Kind::Sabre, Kind::Spear}},
        {25, {Kind::LongSword, Kind::Sabre, Kind::LongSword, Kind::Axe, Kind::Spear, Kind::LongSword, Kind::Rapier}},
        {45, {Kind::BroadSword, Kind::Katana, Kind::Spear, Kind::BroadSword, Kind::Axe, Kind::Sabre, Kind::Rapier}},
        {70, {Kind::GreatSword, Kind::Katana, Kind::Halberd, Kind::GreatSword, Kind::DoubleAxe, Kind::Flamberge}},
        {100, {Kind::Flamberge, Kind::GreatSword, Kind::DoubleAxe, Kind::Katana, Kind::Halberd, Kind::Legendary}},
        {130, {Kind::Legendary, Kind::GreatSword, Kind::Legendary, Kind::DoubleAxe, Kind::Legendary, Kind::Halberd}},
    };
    // The last weapon is the grandest sword of all.
    if (level == kLevels - 1) return Kind::Legendary;
    // Level 53 lands in the stage starting at 45 with offset 8, which wraps in the seven-entry
    // cycle to index 1, a Katana.
    const Stage* stage = &stages.front();
    for (const Stage& s : stages) {
        if (level >= s.first) stage = &s;
    }
    return stage->cycle[static_cast<size_t>(level - stage->first) % stage->cycle.size()];
}

// The blade metal also colours axe and spear heads. The gems flag decides about the stones on
// guards and axe heads, while pommels and the legendary blade window use the gem colour without
// asking it.
struct BandLook {
    Metal blade;
    Metal fittings;
    Color grip;
    Color gem;
    bool gems;
};

// Bands above 10 share the last row, but a negative band is not caught. The row is returned as a
// copy, which lets MakePlan recolour it for one weapon without touching the shared table.
BandLook LookForBand(int band) {
    using namespace Palette;
    static const BandLook looks[] = {
        {kRustyIron, kWoodMetal, Hex(0x6B4429), Hex(0x000000), false},
        {kIronMetal, kIronMetal, Hex(0x4A2E1E), Hex(0xD04040), false},
        {kSteel, kBronze, Hex(0x2F4A78), Hex(0x3FA0FF), true},
        {kBronze, kIronMetal, Hex(0x8A2A22), Hex(0x3FD06A), true},
        {kSilver, kGoldMetal, Hex(0x233C7A), Hex(0x4F7BFF), true},
        {kGoldMetal, kSilver, Hex(0x8E1626), Hex(0xFF2F4F), true},
        {kEmerald, kGoldMetal, Hex(0x1E4A2A), Hex(0x6CFFB0), true},
        {kCrystal, kSilver, Hex(0x2A5F8A), Hex(0xB8F6FF), true},
        {kFlameMetal, kObsidian, Hex(0x3A0D0A), Hex(0xFFD040), true},
        {kVoid, kObsidian, Hex(0x2A1042), Hex(0xFF5CE1), true},
        {kCelestial, kGoldMetal, Hex(0xF4EEDC), Hex(0x7FF4FF), true},
    };
    return looks[std::min(band, 10)];
}

// Everything the drawing functions need to know about one weapon, in pixels. Positions use the
// frame's own axes: u runs along the weapon from 0 at the hilt to length at the tip, v runs across
// it with the lit side negative.
struct Plan {
    int level = 0;
    int band = 0;
    float g = 0.0f;  // grandeur, 0 at level 0 to 1 at the top
    Kind kind = Kind::ShortSword;
    BandLook look;
    Frame frame;
    float length = 0.0f;
    float width = 0.0f;  // blade half width
    float guardSpan = 0.0f;
    float guardThick = 0.0f;
    float gripLen = 0.0f;
    float pommelR = 0.0f;
    int guardStyle = 0;
    int pommelStyle = 0;
    bool fuller = false;
    float glow = 0.0f;
};

// The generator is seeded from the sprite path, so a level gets the same plan on each run. The
// order of the draws is part of the design: inserting, removing or moving one changes the values
// that follow it, and with them the look of existing weapons.
Plan MakePlan(int level) {
    Prng rng = Prng::ForPath("Sprites/Swords/" + std::to_string(level));
    Plan p;
    p.level = level;
    p.band = level / kLevelsPerBand;
    p.g = static_cast<float>(level) / static_cast<float>(kLevels - 1);
    p.kind = KindForLevel(level);
    p.look = LookForBand(p.band);
    // The power below 1 makes weapons grow fast at first and slowly later. Level 12 has g = 0.078
    // and size 0.58, about 186 px before the random factor; the top level reaches 318 px of the
    // picture's 362 px diagonal.
    float size = 0.5f + 0.5f * std::pow(p.g, 0.7f);
    p.length = 318.0f * size * rng.Range(0.96f, 1.02f);
    // Heads of axes and spears stick out past the shaft; keep them inside the picture.
    if (p.kind == Kind::Axe || p.kind == Kind::DoubleAxe || p.kind == Kind::Spear || p.kind == Kind::Halberd) {
        p.length *= 0.92f;
    }
    Vec2 dir = Normalized({1.0f, -1.0f});
    Vec2 centre{kSize * 0.5f, kSize * 0.5f};
    // Starting half a length back from the centre, with y growing downwards, puts the hilt at the
    // lower left and centres the weapon in the picture.
    p.frame = MakeFrame(centre - dir * (p.length * 0.5f), dir);
    float grow = 0.8f + 0.5f * p.g;
    float jitter = rng.Range(0.9f, 1.12f);
    switch (p.kind) {
        case Kind::ShortSword:
            p.width = 10.0f;
            break;
        case Kind::LongSword:
            p.width = 9.5f;
            break;
        case Kind::BroadSword:
            p.width = 13.0f;
            break;
        case Kind::Sabre:
            p.width = 10.0f;
            break;
        case Kind::Katana:
            p.width = 7.5f;
            break;
        case Kind::Rapier:
            p.width = 4.5f;
            break;
        case Kind::GreatSword:
            p.width = 14.0f;
            break;
        case Kind::Flamberge:
            p.width = 12.0f;
            break;
        case Kind::Legendary:
            p.width = 16.0f;
            break;
        default:
            p.width = 10.0f;
            break;
    }
    // The widths chosen above are base values. This scales them by 0.8 to 1.3 for the level and by
    // the random jitter, so the guard span below has to be worked out afterwards.
    p.width *= grow * jitter;
    p.pommelR = (5.0f + 4.0f * p.g) * rng.Range(0.9f, 1.1f);
    p.gripLen =
        p.length * (p.kind == Kind::GreatSword || p.kind == Kind::Legendary || p.kind == Kind::Katana ? 0.2f : 0.16f);
    // Measured from the centreline to one end, and derived from the blade so that the guard stays
    // wider than it: a width of 10 at g = 0.5 gives 22 + 6 + 5 = 33 before the random factor.
    p.guardSpan = (p.width * 2.2f + 6.0f + 10.0f * p.g) * rng.Range(0.9f, 1.15f);
    p.guardThick = 4.0f + 3.0f * p.g;
    // Guards get fancier with level; each weapon picks from the styles open to it.
    int styles = 2 + std::min(4, level / 20);
    // The range widens by one every 20 levels until level 80: styles is 2 at level 12, 4 at level
    // 45 and 6 from 80 on. The draw is made even for kinds that override it next, so the later
    // draws do not shift with the kind.
    p.guardStyle = rng.RangeInt(0, styles);
    // These three numbers must match the cases in DrawGuard: 6 is the round guard, 5 the spiked
    // crescent, and 7 falls to its default, the swept ring.
    if (p.kind == Kind::Katana) p.guardStyle = 6;
    if (p.kind == Kind::Rapier) p.guardStyle = 7;
    if (p.kind == Kind::Legendary) p.guardStyle = 5;
    p.pommelStyle = rng.RangeInt(0, 2 + std::min(3, level / 30));
    // The last draw is skipped for rapiers and katanas. A draw added after it would therefore
    // depend on the kind.
    p.fuller = p.kind != Kind::Rapier && p.kind != Kind::Katana && rng.Next01() < 0.75f;
    if (p.band == 10) {
        // The celestial weapons each catch a different colour of light.
        float hue = static_cast<float>(level % kLevelsPerBand) * 0.137f;
        // Hue moves 0.137 per level, reaching 1.78 at level 153, so this relies on FromHsv
        // accepting hues above 1. The gem sits half a turn away to contrast with the glow.
        p.look.blade.glow = FromHsv(hue, 0.45f, 1.0f);
        p.look.gem = FromHsv(hue + 0.5f, 0.7f, 1.0f);
    }
    // Within a band the glow climbs from 55% of the metal's amount at its first level to 100% at
    // its fourteenth, then starts again with the next metal.
    p.glow = p.look.blade.glowAmount * (0.55f + 0.45f * static_cast<float>(level % kLevelsPerBand) / 13.0f);
    // Level 140 is where band 10 begins, so the whole last band gets one fixed glow in place of
    // the climb.
    if (level >= 140) p.glow = 1.1f;
    return p;
}

// Half widths (back = lit side, front) and centreline offset of a blade at t (0 base, 1 tip).
struct Profile {
    // Both widths are positive distances from the centreline, and the centreline itself is shifted
    // along v by `centre`.
    float back;
    float front;
    float centre;
};

// Width factor that stays at 1 up to `start` and then falls to 0 at the tip. Power 1 gives a
// straight point: Taper(0.97, 0.94, 1) is 0.5. Higher powers hold the width longer and close more
// roundly: halfway along with power 2 it is still 0.75 to the power 1.5, about 0.65.
float Taper(float t, float start, float power) {
    if (t <= start) return 1.0f;
    float x = Clamp01((t - start) / (1.0f - start));
    return std::pow(std::max(0.0f, 1.0f - std::pow(x, power)), 0.5f + 0.5f * power);
}

// Both the outline in BladePolygon and the shading in DrawBlade call this, so a change here keeps
// the two in step. It has to be a pure function of its arguments for that to hold. The blade
// length matters to the Flamberge alone.
Profile BladeProfile(const Plan& p, float t, float bladeLen) {
    float w = p.width;
    switch (p.kind) {
        case Kind::ShortSword: {
            // The sine peaks at t = 0.43, giving a leaf shape about 1.18 times the planned width
            // there.
            float leaf = w * (1.0f + 0.18f * std::sin(kPi * t * 1.15f)) * Taper(t, 0.74f, 1.3f);
            return {leaf, leaf, 0.0f};
        }
        case Kind::LongSword: {
            float s = w * (1.0f - 0.28f * t) * Taper(t, 0.84f, 1.2f);
            return {s, s, 0.0f};
        }
        case Kind::BroadSword: {
            float s = w * (1.0f - 0.12f * t) * Taper(t, 0.86f, 2.0f);
            return {s, s, 0.0f};
        }
        case Kind::Sabre: {
            // The bend grows with the square of t, so the base leaves the guard straight. A width
            // of 10 moves the tip 26 px towards the front side.
            float curve = w * 2.6f * t * t;
            return {w * 0.55f * Taper(t, 0.7f, 1.0f), w * 1.05f * (1.0f + 0.2f * t) * Taper(t, 0.82f, 1.6f), curve};
        }
        case Kind::Katana: {
            float curve = w * 1.6f * t * t;
            return {w * 0.8f * Taper(t, 0.94f, 1.0f), w * 0.9f * Taper(t, 0.88f, 2.0f), curve};
        }
        case Kind::Rapier: {
            float s = w * (1.0f - 0.4f * t) * Taper(t, 0.9f, 1.0f);
            return {s, s, 0.0f};
        }
        case Kind::GreatSword: {
            // Narrow ricasso, parrying lugs, then the full blade.
            float s;
            // With w as 1 the lugs swell from 0.62 to 1.37 at t = 0.145 and drop back, before the
            // main blade takes over at about 1.02.
            if (t < 0.12f) {
                s = w * 0.62f;
            } else if (t < 0.17f) {
                s = w * (0.62f + 0.75f * std::sin(kPi * (t - 0.12f) / 0.05f));
            } else {
                s = w * (1.05f - 0.2f * t) * Taper(t, 0.86f, 1.4f);
            }
            return {s, s, 0.0f};
        }
        case Kind::Flamberge: {
            // One wave per 26 px keeps the ripples the same size as blades get longer: 260 px
            // carries 10 waves. Short blades still get 4.
            float waves = std::max(4.0f, bladeLen / 26.0f);
            float s =
                w * (1.0f + 0.22f * std::sin(t * 2.0f * kPi * waves)) * (1.0f - 0.15f * t) * Taper(t, 0.86f, 1.3f);
            return {s, s, 0.0f};
        }
        case Kind::Legendary: {
            // Cubing the positive halves of the sine leaves two narrow spikes, peaking at t = 1/12
            // and 5/12. There is none at t = 0.2, where DrawBlade cuts the window.
            float spikes = t < 0.45f ? 0.35f * std::pow(std::max(0.0f, std::sin(t * 2.0f * kPi * 3.0f)), 3.0f) : 0.0f;
            float s = w * (1.0f + spikes + 0.12f * std::sin(kPi * t)) * Taper(t, 0.8f, 1.3f);
            return {s, s, 0.0f};
        }
        default:
            return {w, w, 0.0f};
    }
}

// Walks up the back edge from base to tip and returns down the front edge, so the points form one
// closed outline of 82 points. Running both loops in the same direction would make the outline
// cross itself.
std::vector<Vec2> BladePolygon(const Plan& p, float u0, float u1) {
    const int n = 40;
    std::vector<Vec2> pts;
    float len = u1 - u0;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        Profile pr = BladeProfile(p, t, len);
        pts.push_back(p.frame.W(u0 + t * len, pr.centre - pr.back));
    }
    for (int i = n; i >= 0; --i) {
        float t = static_cast<float>(i) / n;
        Profile pr = BladeProfile(p, t, len);
        pts.push_back(p.frame.W(u0 + t * len, pr.centre + pr.front));
    }
    return pts;
}

// For these kinds the side with negative v is the blunt back, which DrawBlade leaves without a
// bright edge or a middle ridge.
bool SingleEdged(Kind k) { return k == Kind::Sabre || k == Kind::Katana; }

// Builds the outline once, then shades each pixel in the blade's own u and v. The steps in the
// shader are layered, so their order counts: base light, band pattern, rust, ridge and groove,
// edge, and the gleam on top. The distance d is negative inside the shape, which makes -d the
// depth below the edge.
void DrawBlade(Canvas& c, const Plan& p, float u0, float u1) {
    const Frame& F = p.frame;
    const Metal& m = p.look.blade;
    std::vector<Vec2> pts = BladePolygon(p, u0, u1);
    float len = u1 - u0;
    // Legendary blades have a window near the base where a stone floats.
    Vec2 windowC = F.W(u0 + len * 0.2f, 0.0f);
    float windowR = p.width * 0.55f;
    bool window = p.kind == Kind::Legendary;
    auto shape = [&](Vec2 q) {
        float d = Sdf::Polygon(q, pts);
        // Cutting the hole out of the distance itself makes its rim a real edge, so the edge
        // highlight in the shader follows it as well.
        if (window) d = Sdf::Subtract(d, Sdf::Circle(q, windowC, windowR));
        return d;
    };
    Box box = BoxOf(pts, 2.0f);
    // Derived from the level, so noise patterns differ between weapons but repeat on each run.
    auto seed = static_cast<uint32_t>(p.level * 7919 + 13);
    float streakU = u0 + len * 0.35f;
    FillOutlined(
        c, box, shape,
        [&](Vec2 q, float d) {
            float u = F.U(q), t = Clamp01((u - u0) / len);
            // Evaluating the profile again at this pixel lets v be measured from the bent
            // centreline, so the light follows a curved blade.
            Profile pr = BladeProfile(p, t, len);
            float v = F.V(q) - pr.centre;
            float half = v < 0.0f ? pr.back : pr.front;
            bool lit = v < 0.0f;
            // Runs from 0 on the ridge to 1 at the edge. Near the tip the half width shrinks
            // towards zero, and the fallback of 1 avoids dividing by it.
            float across = half > 0.1f ? std::fabs(v) / half : 1.0f;
            // Lit and shaded faces meet at the ridge over one pixel, not on a stair step.
            Color litFace = MixColor(m.light, m.mid, 0.35f + 0.3f * across);
            Color darkFace = MixColor(m.mid, m.dark, 0.2f + 0.5f * across);
            // Fully lit at v = -0.5, an even mix at 0 and fully dark at 0.5.
            Color base = MixColor(darkFace, litFace, Clamp01(0.5f - v));
            // Materials with a pattern in the steel.
            switch (p.band) {
                case 7: {  // crystal facets
                    // Phase runs diagonally and repeats about every 17 px along the blade.
                    // Multiplying the sine by 4 and clamping it gives flat facets with short
                    // transitions, shaded between -0.08 and +0.12.
                    float f = std::fmod(std::fabs(u * 0.06f + v * 0.11f), 1.0f);
                    base = Shade(base, 0.02f + 0.1f * Clamp(std::sin(2.0f * kPi * f) * 4.0f, -1.0f, 1.0f));
                    break;
                }
                case 8: {  // molten cracks
                    float n = FractalNoise(u * 0.06f, v * 0.12f, seed, 3);
                    // The edges are passed in reverse, so the vein is strongest where the noise is
                    // 0.5 and gone 0.08 away from it. That traces thin lines instead of filling
                    // blobs.
                    float vein = Smoothstep(0.08f, 0.0f, std::fabs(n - 0.5f));
                    base = MixColor(base, Hex(0xFFE27A), vein * 0.85f * (1.0f - across * 0.5f));
                    break;
                }
                case 9: {  // the night sky inside the blade
                    // Full darkness up to across = 0.35, fading out by 0.75, which keeps the metal
                    // visible along the edges.
                    float core = Smoothstep(0.75f, 0.35f, across);
                    base = MixColor(base, Hex(0x12061F), core * 0.8f);
                    // Halving the coordinates makes each star a cell 2 px wide. The 100 added
                    // keeps the second one positive: truncation towards zero would otherwise merge
                    // the cells on both sides of the centreline into one of double width.
                    float star = HashNoise(static_cast<int>(u * 0.5f), static_cast<int>(v * 0.5f + 100.0f), seed);
                    if (star > 0.965f && core > 0.5f) base = MixColor(base, Hex(0xF2E0FF), 0.9f);
                    break;
                }
                case 10: {  // sheen of all colours along the blade
                    // Hue goes from 0.05 at the base to 0.85 at the tip, and the tint fades out
                    // towards the edges.
                    Color sheen = FromHsv(t * 0.8f + 0.05f, 0.25f, 1.0f);
                    base = MixColor(base, sheen, 0.35f * (1.0f - across));
                    break;
                }
                default:
                    break;
            }
            if (p.band == 0) {
                float rust = FractalNoise(u * 0.09f, v * 0.18f, seed, 3);
                // Rust sets in above 0.58 and covers the metal completely from 0.83.
                if (rust > 0.58f) base = MixColor(base, Hex(0x7A3A1C), Clamp01((rust - 0.58f) * 4.0f));
            }
            // Ridge down the middle and the fuller groove.
            if (!SingleEdged(p.kind) && std::fabs(v) < 0.9f && t < 0.97f) base = MixColor(base, m.edge, 0.35f);
            // The groove is darkened on the lit side and lighter on the shaded side, the reverse
            // of the faces around it, which makes it read as sunken. It ends at 62% of the blade.
            if (p.fuller && t > 0.04f && t < 0.62f && std::fabs(v) < half * 0.28f) {
                float inGroove = std::fabs(v) / (half * 0.28f);
                base = MixColor(base, v < 0.0f ? m.dark : m.mid, 0.55f * (1.0f - inGroove * 0.5f));
            }
            // Sharpened edge: a bright band, brighter on the lit side; a sabre's back stays dull.
            float edgeW = Clamp(half * 0.3f, 1.5f, 6.0f);
            bool sharp = !(SingleEdged(p.kind) && v < 0.0f);
            // Strongest at the outline and gone at edgeW. With a half width of 10 the band is 3
            // px, so at depth 1.5 the lit side mixes in 0.425 of the edge colour.
            if (sharp && -d < edgeW) base = MixColor(base, m.edge, (lit ? 0.85f : 0.5f) * (1.0f - (-d) / edgeW));
            if (!sharp && -d < 2.0f) base = MixColor(base, m.dark, 0.5f);
            // A soft diagonal gleam near the base.
            float gleam = std::exp(-std::pow((u - streakU + v * 1.2f) / (len * 0.06f), 2.0f));
            // The gleam is centred 35% up the blade, slanted by the v term, and falls to 1/e at 6%
            // of the blade's length to either side.
            base = MixColor(base, Palette::kHotWhite, gleam * 0.35f);
            if (p.band == 7) base.a = 0.92f;
            return base;
        },
        1.6f, Palette::kOutline);
    // Drawn after the blade so that the glow and stone lie over the hole. The stone has 0.7 of the
    // window's radius, which leaves a gap and makes it seem to float.
    if (window) {
        RadialGlow(c, windowC, windowR * 2.2f, WithAlpha(m.glow, 0.8f), 1.6f);
        DrawGem(c, windowC, windowR * 0.7f, p.look.gem, true);
    }
    // Runes along the upper blades.
    if (p.level >= 84 && !SingleEdged(p.kind)) {
        // Five runes at level 84 and six from 120 on. Their spacing is a share of the blade
        // length, so the sixth sits at 0.3 + 0.08 * 5 = 0.7.
        int runes = 3 + p.level / 40;
        for (int i = 0; i < runes; ++i) {
            float u = u0 + len * (0.3f + 0.08f * static_cast<float>(i));
            float t = (u - u0) / len;
            if (t > 0.8f) break;
            Vec2 a = F.W(u - 2.5f, -1.5f), b = F.W(u + 2.5f, 1.5f);
            // Swapping the screen heights of the two ends mirrors every second stroke, so
            // neighbouring runes slant differently.
            if (i % 2) std::swap(a.y, b.y);
            FillSolid(
                c, Union(BoxAround(a, 3, 3), BoxAround(b, 3, 3)), [&](Vec2 q) { return Sdf::Capsule(q, a, b, 0.9f); },
                WithAlpha(Shade(m.glow, 0.4f), 0.9f), BlendMode::Add);
        }
    }
}

// Outline of a bar lying across the weapon, with its middle at u and its ends moved by `bend`
// along the weapon, towards the tip when positive. Thickness drops towards the ends: 5 with a
// taper of 0.45 leaves 2.75. The lower side is appended backwards to close the outline without
// crossing.
std::vector<Vec2> CurvedBar(const Frame& F, float u, float span, float bend, float thick, float taper) {
    const int n = 40;
    std::vector<Vec2> top, bottom;
    for (int i = 0; i <= n; ++i) {
        float s = -1.0f + 2.0f * static_cast<float>(i) / n;
        float th = thick * (1.0f - taper * std::fabs(s));
        float cu = u + bend * s * s;
        top.push_back(F.W(cu + th, s * span));
        bottom.push_back(F.W(cu - th, s * span));
    }
    std::vector<Vec2> pts = top;
    pts.insert(pts.end(), bottom.rbegin(), bottom.rend());
    return pts;
}

// Styles 0 to 5 can come from the random pick in MakePlan, while 6 and the default are reached
// through its overrides for single kinds. DrawSword calls this last, so the guard covers the base
// of the blade.
void DrawGuard(Canvas& c, const Plan& p, float u) {
    const Frame& F = p.frame;
    const Metal& m = p.look.fittings;
    float span = p.guardSpan, th = p.guardThick;
    switch (p.guardStyle) {
        case 0:  // straight bar
            DrawMetalCapsule(c, F.W(u, -span), F.W(u, span), th, m, 1.6f);
            break;
        case 1:  // quillons curving to the tip
            DrawMetalPolygon(c, CurvedBar(F, u, span, span * 0.35f, th, 0.45f), m, 1.6f);
            // The balls use the same 0.35 of the span as the bend above, which places them exactly
            // on the bar's ends. Change both together.
            DrawMetalCircle(c, F.W(u + span * 0.35f, -span), th * 0.9f, m, 1.4f);
            DrawMetalCircle(c, F.W(u + span * 0.35f, span), th * 0.9f, m, 1.4f);
            break;
        case 2:  // drooping quillons
            DrawMetalPolygon(c, CurvedBar(F, u, span, -span * 0.3f, th, 0.5f), m, 1.6f);
            break;
        case 3:  // bar with ball ends and a centre block
            DrawMetalCapsule(c, F.W(u, -span), F.W(u, span), th * 0.8f, m, 1.6f);
            DrawMetalCircle(c, F.W(u, -span), th * 1.3f, m, 1.4f);
            DrawMetalCircle(c, F.W(u, span), th * 1.3f, m, 1.4f);
            break;
        case 4: {  // swept wings
            // The side factor of -1 and then 1 mirrors one wing across the centreline.
            for (int side = -1; side <= 1; side += 2) {
                std::vector<Vec2> wing = {F.W(u - th, 0.0f), F.W(u - th * 1.2f, static_cast<float>(side) * span * 0.6f),
                                          F.W(u + span * 0.5f, static_cast<float>(side) * span * 1.15f),
                                          F.W(u + th, static_cast<float>(side) * span * 0.35f), F.W(u + th, 0.0f)};
                DrawMetalPolygon(c, wing, m, 1.6f);
            }
            break;
        }
        case 5: {  // legendary: crescent with spikes
            DrawMetalPolygon(c, CurvedBar(F, u, span * 1.15f, span * 0.55f, th * 1.3f, 0.6f), m, 1.8f);
            for (int side = -1; side <= 1; side += 2) {
                std::vector<Vec2> spike = {F.W(u - th, static_cast<float>(side) * span * 0.35f),
                                           F.W(u - span * 0.55f, static_cast<float>(side) * span * 0.75f),
                                           F.W(u + th, static_cast<float>(side) * span * 0.6f)};
                DrawMetalPolygon(c, spike, m, 1.6f);
            }
            break;
        }
        case 6: {  // round guard of a curved single-edged blade
            Vec2 cc = F.W(u, 0.0f);
            auto shape = [&](Vec2 q) {
                // Works in coordinates centred on the guard, so the ellipse can be thin along the
                // weapon and wide across it, as a disc seen from its edge.
                Vec2 l{F.U(q) - u, F.V(q)};
                return Sdf::Ellipse(l, {0.0f, 0.0f}, {th * 1.1f, span * 0.6f});
            };
            Box box = BoxAround(cc, span, span);
            FillOutlined(
                c, box, shape,
                [&](Vec2 q, float d) {
                    float s = BevelShade(shape, q, d, 3.0f);
                    return s > 0 ? MixColor(m.mid, m.edge, s) : MixColor(m.mid, m.dark, -s);
                },
                1.6f, Palette::kOutline);
            break;
        }
        default: {  // swept ring of a rapier
            // The ring is moved back towards the grip and to the front side, so it sits beside the
            // hand instead of around the blade.
            Vec2 cc = F.W(u - span * 0.3f, span * 0.35f);
            auto ring = [&](Vec2 q) { return Sdf::Ring(q, cc, span * 0.55f, th * 0.45f); };
            Box box = BoxAround(cc, span, span);
            FillOutlined(
                c, box, ring,
                [&](Vec2 q, float) { return MixColor(m.mid, m.light, Clamp01((cc.y - q.y) / span + 0.5f)); }, 1.4f,
                Palette::kOutline);
            DrawMetalCapsule(c, F.W(u, -span * 0.8f), F.W(u, span * 0.8f), th * 0.7f, m, 1.4f);
            break;
        }
    }
    // Levels 20 to 27 pass the level test but belong to a band without gems, so the first guard
    // stones appear at level 28.
    if (p.look.gems && p.level >= 20) DrawGem(c, F.W(u, 0.0f), th * 1.05f + 1.5f, p.look.gem, p.level >= 56);
}

// The capsule's round ends reach beyond u0 and u1 by the radius. DrawSword hides them under the
// pommel and the guard.
void DrawGrip(Canvas& c, const Plan& p, float u0, float u1, float radius) {
    const Frame& F = p.frame;
    Vec2 a = F.W(u0, 0.0f), b = F.W(u1, 0.0f);
    auto shape = [&](Vec2 q) { return Sdf::Capsule(q, a, b, radius); };
    Box box = Union(BoxAround(a, radius, radius), BoxAround(b, radius, radius));
    Color grip = p.look.grip;
    Color wire = p.level >= 70 ? Palette::kGold : Shade(grip, -0.4f);
    FillOutlined(
        c, box, shape,
        [&](Vec2 q, float) {
            float u = F.U(q), v = F.V(q);
            // Diagonal wrap bands, shaded round across the grip.
            float wrap = std::fmod(std::fabs(u + v * 0.8f), 6.0f) / 6.0f;
            // The pattern repeats every 6 px, with about 4.3 px of grip colour followed by 1.7 px
            // of wire.
            Color base = wrap < 0.72f ? grip : wire;
            float across = v / radius;
            // Brightens by up to 0.45 on the lit side and darkens as much on the other. The first
            // part of each wrap is darkened further, as a crease between turns.
            return Shade(base, -0.45f * across - (wrap < 0.12f ? 0.2f : 0.0f));
        },
        1.5f, Palette::kOutline);
}

// Here u is the pommel's centre, not its end. Swords pass the pommel radius so a plain ball starts
// at u = 0; shafted weapons pass a fixed 4.
void DrawPommel(Canvas& c, const Plan& p, float u) {
    const Frame& F = p.frame;
    const Metal& m = p.look.fittings;
    Vec2 cc = F.W(u, 0.0f);
    float r = p.pommelR;
    switch (p.pommelStyle) {
        case 0:
            DrawMetalCircle(c, cc, r, m, 1.5f);
            break;
        case 1: {
            std::vector<Vec2> pts = {F.W(u - r * 1.1f, 0), F.W(u, -r * 1.2f), F.W(u + r * 0.9f, 0), F.W(u, r * 1.2f)};
            DrawMetalPolygon(c, pts, m, 1.5f);
            break;
        }
        case 2: {
            Vec2 ringC = F.W(u - r * 0.3f, 0.0f);
            auto ring = [&](Vec2 q) { return Sdf::Ring(q, ringC, r * 0.85f, r * 0.32f); };
            Box box = BoxAround(ringC, r * 1.4f, r * 1.4f);
            FillOutlined(
                c, box, ring,
                [&](Vec2 q, float) { return MixColor(m.light, m.dark, Clamp01((q.y - ringC.y) / r * 0.5f + 0.5f)); },
                1.4f, Palette::kOutline);
            break;
        }
        case 3: {
            // The points reach 1.5 times the radius, so this style extends past u = 0 on a sword.
            std::vector<Vec2> star = Sdf::StarPoints(cc, 6, r * 1.5f, r * 0.8f, 0.3f);
            DrawMetalPolygon(c, star, m, 1.5f);
            DrawGem(c, cc, r * 0.6f, p.look.gem, p.level >= 56);
            break;
        }
        default:
            DrawMetalCircle(c, cc, r * 1.1f, m, 1.5f);
            DrawGem(c, cc, r * 0.75f, p.look.gem, p.level >= 56);
            break;
    }
}

// Lays the parts out from the hilt up and draws them so that later ones hide the joints: the guard
// covers where grip and blade meet. A pommel radius of 5, a grip of 30 and a guard thickness of 4
// put the grip at 7 to 37, the guard at 38.6 and the blade's base at 36.6, tucked under the guard.
void DrawSword(Canvas& c, const Plan& p) {
    float pr = p.pommelR;
    float gripU0 = pr * 1.4f, gripU1 = gripU0 + p.gripLen;
    float guardU = gripU1 + p.guardThick * 0.4f;
    float bladeU0 = guardU - p.guardThick * 0.5f;
    // Thin blades would leave a grip too slim to see: a width of 4.5 gives 2.71, which is raised
    // to 3.2.
    float gripR = std::max(3.2f, p.width * 0.38f + 1.0f);
    DrawGrip(c, p, gripU0, gripU1, gripR);
    DrawBlade(c, p, bladeU0, p.length);
    DrawPommel(c, p, pr);
    DrawGuard(c, p, guardU);
}

// Wooden or metal shaft with grip wraps and rings.
void DrawShaft(Canvas& c, const Plan& p, float u0, float u1, float r) {
    const Frame& F = p.frame;
    Vec2 a = F.W(u0, 0.0f), b = F.W(u1, 0.0f);
    auto shape = [&](Vec2 q) { return Sdf::Capsule(q, a, b, r); };
    Box box = Union(BoxAround(a, r, r), BoxAround(b, r, r));
    // Band 6 starts at level 84. From there the shaft takes the fittings' colour and loses its
    // wood grain.
    bool metal = p.band >= 6;
    Color wood = metal ? p.look.fittings.mid : Palette::kWood;
    auto seed = static_cast<uint32_t>(p.level * 31 + 7);
    FillOutlined(
        c, box, shape,
        [&](Vec2 q, float) {
            float u = F.U(q), v = F.V(q);
            float grain = FractalNoise(u * 0.05f, v * 0.6f, seed, 3);
            Color base = metal ? wood : Shade(wood, (grain - 0.5f) * 0.5f);
            float t = (u - u0) / (u1 - u0);
            // The lowest 30% of the shaft is wrapped, with 4.5 px of grip colour in every 7 px.
            if (t < 0.3f && std::fmod(std::fabs(u + v), 7.0f) < 4.5f) base = p.look.grip;
            return Shade(base, -0.5f * v / r);
        },
        1.5f, Palette::kOutline);
    int rings = 2 + p.level / 50;
    for (int i = 0; i < rings; ++i) {
        // Spreads the rings evenly from 0.3, where the wrap ends, to 0.75 of the shaft. With three
        // rings the middle one sits at 0.525.
        float u = u0 + (u1 - u0) * (0.3f + 0.45f * static_cast<float>(i) / static_cast<float>(std::max(1, rings - 1)));
        DrawMetalCapsule(c, F.W(u, -r - 0.8f), F.W(u, r + 0.8f), 1.8f, p.look.fittings, 1.0f);
    }
}

// Axe blade on the front side (v > 0) of the shaft at u, `size` across.
std::vector<Vec2> AxeBlade(const Frame& F, float u, float size, float side, float flare) {
    float neck = size * 0.16f, reach = size;
    // Callers pass grandeur as flare, so the blade's half height grows from 0.45 to 0.7 of its
    // size.
    float half = size * (0.45f + 0.25f * flare);
    std::vector<Vec2> pts;
    // Multiplying v by the side lets one list of points serve both the front blade and its mirror
    // image.
    auto at = [&](float du, float dv) { return F.W(u + du, side * dv); };
    pts.push_back(at(-neck, 0.0f));
    pts.push_back(at(neck, 0.0f));
    AppendQuadratic(pts, at(neck, 0.0f), at(neck * 0.9f, reach * 0.55f), at(half, reach * 0.92f), 10);
    // This is the cutting edge. Its control point at 1.25 reach is not touched by the curve, whose
    // middle lies at (0.92 + 2 * 1.25 + 0.85) / 4, about 1.07 reach.
    AppendQuadratic(pts, at(half, reach * 0.92f), at(0.0f, reach * 1.25f), at(-half * 1.1f, reach * 0.85f), 16);
    AppendQuadratic(pts, at(-half * 1.1f, reach * 0.85f), at(-neck * 1.2f, reach * 0.5f), at(-neck, 0.0f), 10);
    return pts;
}

void DrawAxeHead(Canvas& c, const Plan& p, float u, float size, bool doubled) {
    const Frame& F = p.frame;
    const Metal& m = p.look.blade;
    // Goes through side 1 and then -1 for a double axe, and stops after side 1 for a single one.
    // The back blade is drawn at 85% of the size.
    for (int side = 1; side >= (doubled ? -1 : 1); side -= 2) {
        std::vector<Vec2> pts = AxeBlade(F, u, size * (side > 0 ? 1.0f : 0.85f), static_cast<float>(side), p.g);
        auto shape = [&](Vec2 q) { return Sdf::Polygon(q, pts); };
        Box box = BoxOf(pts, 2.0f);
        FillOutlined(
            c, box, shape,
            [&](Vec2 q, float d) {
                // Taking the absolute value lets both blades darken towards the shaft by the same
                // rule.
                float v = std::fabs(F.V(q));
                float t = Clamp01(v / size);
                // Based on screen height and not on u or v, so light falls from the top of the
                // picture on both blades.
                Color base = MixColor(m.mid, m.light, Clamp01(0.8f - (q.y - F.W(u, 0).y) / size * 0.5f));
                base = MixColor(base, m.dark, (1.0f - t) * 0.35f);
                float shade = BevelShade(shape, q, d, 4.0f);
                base = shade > 0 ? MixColor(base, m.edge, shade * 0.8f) : MixColor(base, m.dark, -shade * 0.6f);
                // The cutting edge is the far curve.
                if (-d < 4.5f && t > 0.55f) base = MixColor(base, m.edge, 0.8f * (1.0f + d / 4.5f));
                return base;
            },
            1.6f, Palette::kOutline);
    }
    // Socket block and a top spike.
    float sock = size * 0.22f;
    // Drawn after the blades, so the block hides where their necks meet on the shaft.
    std::vector<Vec2> block = {F.W(u - sock, -sock * 0.75f), F.W(u + sock, -sock * 0.75f), F.W(u + sock, sock * 0.75f),
                               F.W(u - sock, sock * 0.75f)};
    DrawMetalPolygon(c, block, p.look.fittings, 1.5f);
    if (p.look.gems && p.level >= 20) DrawGem(c, F.W(u, 0.0f), sock * 0.55f, p.look.gem, p.level >= 56);
}

void DrawSpearHead(Canvas& c, const Plan& p, float u0, float len, float half) {
    const Frame& F = p.frame;
    const Metal& m = p.look.blade;
    std::vector<Vec2> pts;
    const int n = 30;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        // The sine is zero at both ends, so the head closes at its base as well as its tip. The
        // power of 0.55 pulls the widest part down to about t = 0.28 instead of the middle.
        pts.push_back(F.W(u0 + t * len, -half * std::sin(kPi * std::pow(t, 0.55f)) * (1.0f - 0.2f * t)));
    }
    for (int i = n; i >= 0; --i) {
        float t = static_cast<float>(i) / n;
        pts.push_back(F.W(u0 + t * len, half * std::sin(kPi * std::pow(t, 0.55f)) * (1.0f - 0.2f * t)));
    }
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, pts); };
    Box box = BoxOf(pts, 2.0f);
    FillOutlined(
        c, box, shape,
        [&](Vec2 q, float d) {
            float v = F.V(q);
            Color base = MixColor(MixColor(m.mid, m.dark, 0.4f), MixColor(m.light, m.mid, 0.4f), Clamp01(0.5f - v));
            if (std::fabs(v) < 1.0f) base = MixColor(base, m.edge, 0.5f);
            // Full strength at the outline and fading to nothing 3 px inside. As d is negative
            // inside, 1 + d / 3 is 0.5 at a depth of 1.5.
            if (-d < 3.0f) base = MixColor(base, m.edge, 0.7f * (1.0f + d / 3.0f));
            return base;
        },
        1.6f, Palette::kOutline);
}

// Five strands start close together at u and hang back towards the hilt on the front side. Offsets
// of -6 to 6 give ends between 15 and 21 px from the centreline, with the outer strands longer
// than the middle one.
void DrawTassel(Canvas& c, const Plan& p, float u, Color color) {
    const Frame& F = p.frame;
    for (int i = 0; i < 5; ++i) {
        float off = -6.0f + 3.0f * static_cast<float>(i);
        Vec2 a = F.W(u, off * 0.4f);
        Vec2 b = F.W(u - 10.0f - std::fabs(off), 6.0f + off * 0.5f + 12.0f);
        FillSolid(
            c, Union(BoxAround(a, 4, 4), BoxAround(b, 4, 4)),
            [&](Vec2 q) { return Sdf::TaperedCapsule(q, a, b, 2.2f, 0.8f); },
            Shade(color, -0.15f * static_cast<float>(i % 2)));
    }
}

// The shaft goes first so that heads, collars and spikes cover its upper end. Some parts reach
// beyond the planned length, which is why MakePlan shortens these kinds to 92%.
void DrawPolearm(Canvas& c, const Plan& p) {
    float L = p.length;
    float r = 3.2f + 1.5f * p.g;
    switch (p.kind) {
        case Kind::Axe:
        case Kind::DoubleAxe: {
            bool doubled = p.kind == Kind::DoubleAxe;
            float size = (doubled ? 44.0f : 40.0f) * (0.75f + 0.6f * p.g);
            // At full grandeur the blade's upper corner lies 0.7 of its size above this point, so
            // it passes the end of the shaft by 0.15 of the size.
            float headU = L - size * 0.55f;
            DrawShaft(c, p, 4.0f, L - 6.0f, r);
            DrawAxeHead(c, p, headU, size, doubled);
            if (p.level >= 40) {
                // The point lies 10 to 18 px beyond the planned length, depending on grandeur.
                std::vector<Vec2> spike = {p.frame.W(L - 8.0f, -r * 1.4f), p.frame.W(L + 10.0f + 8.0f * p.g, 0.0f),
                                           p.frame.W(L - 8.0f, r * 1.4f)};
                DrawMetalPolygon(c, spike, p.look.blade, 1.5f);
            }
            DrawPommel(c, p, 4.0f);
            break;
        }
        case Kind::Spear: {
            float head = L * 0.24f;
            // The shaft runs 4 px into the head, whose base narrows to nothing. The metal collar
            // drawn below, thicker than the shaft, covers that joint.
            DrawShaft(c, p, 4.0f, L - head + 4.0f, r * 0.9f);
            DrawTassel(c, p, L - head - 6.0f, p.band >= 4 ? Palette::kGold : Palette::kRed);
            DrawSpearHead(c, p, L - head, head, p.width * 1.05f + 3.0f);
            DrawMetalCapsule(c, p.frame.W(L - head - 4.0f, 0.0f), p.frame.W(L - head + 4.0f, 0.0f), r + 2.0f,
                             p.look.fittings, 1.4f);
            DrawPommel(c, p, 4.0f);
            break;
        }
        default: {  // halberd: spear point, axe blade and back hook
            float head = L * 0.2f;
            float size = 38.0f * (0.8f + 0.5f * p.g);
            DrawShaft(c, p, 4.0f, L - head + 4.0f, r);
            DrawSpearHead(c, p, L - head, head, p.width * 0.8f + 2.0f);
            DrawAxeHead(c, p, L - head - size * 0.2f, size, false);
            // The hook lies at negative v, opposite the axe blade, which a single head draws at
            // positive v.
            std::vector<Vec2> hook = {p.frame.W(L - head - size * 0.4f, -3.0f),
                                      p.frame.W(L - head - size * 0.05f, -size * 0.75f), p.frame.W(L - head, -3.0f)};
            DrawMetalPolygon(c, hook, p.look.blade, 1.5f);
            DrawPommel(c, p, 4.0f);
            break;
        }
    }
}

// Plans the weapon, draws its body at a fitting length, polishes it and finally adds halo and
// sparkles. Levels below kFirstWeaponCount return early and get none of these steps here.
Image RenderWeapon(int level) {
    if (level < kFirstWeaponCount) return RenderFirstWeapon(level);
    Plan p = MakePlan(level);
    bool polearm = p.kind == Kind::Axe || p.kind == Kind::DoubleAxe || p.kind == Kind::Spear || p.kind == Kind::Halberd;
    // A weapon too short to fill most of its picture is drawn longer (and centred) until it
    // does; the rest are drawn as planned.
    DiagonalPlacement placed;
    // The callback can be given a length other than the planned one, so it works on a copy of the
    // plan and a fresh canvas and leaves p untouched.
    Canvas body = FitAlongDiagonal(
        kSize, p.length, MinCover(level), kSmallCover,
        [&](const DiagonalPlacement& at) {
            Plan q = p;
            // The grip keeps its share of the length, while widths, guard and pommel stay as
            // planned, so a lengthened weapon does not get thicker. Going from 180 to 216 px turns
            // a grip of 28.8 into 34.56.
            if (at.length != p.length) q.gripLen = p.gripLen * (at.length / p.length);
            q.length = at.length;
            q.frame = at.frame;
            Canvas c(kSize, kSize);
            if (polearm) {
                DrawPolearm(c, q);
            } else {
                DrawSword(c, q);
            }
            return c;
        },
        &placed);
    // The sparkles below are placed through p, so it must take over the length and frame that were
    // really drawn.
    p.length = placed.length;
    p.frame = placed.frame;
    // Runs on the body alone. Halo and sparkles are added afterwards and so stay out of the
    // polishing.
    Canvas out = Polish(body, 1.8f, p.look.blade.glow, p.glow, 7.0f + 5.0f * p.g);
    // The grandest weapons throw light of their own.
    if (p.level >= 98) {
        Canvas halo(kSize, kSize);
        // Drawn on its own canvas and then laid under the finished weapon. The radius of 118 stays
        // within the 128 px from the centre to the picture's sides. Level 98 gets an opacity of
        // about 0.35.
        RadialGlow(halo, {kSize * 0.5f, kSize * 0.5f}, 118.0f, WithAlpha(p.look.blade.glow, 0.22f + 0.2f * p.g), 2.2f,
                   BlendMode::Over);
        out.Draw(halo, 0, 0, 1.0f, BlendMode::Under);
    }
    if (p.level >= 42) {
        // The separate seed keeps the sparkles independent of the plan: more draws in MakePlan do
        // not move them, and changing them does not alter the weapon.
        Prng rng = Prng::ForPath("Sprites/Swords/" + std::to_string(level) + "#sparkle");
        // One sparkle at level 42, two from 64 and six at level 153.
        int sparkles = 1 + (p.level - 42) / 22;
        for (int i = 0; i < sparkles; ++i) {
            float u = rng.Range(0.35f, 0.95f) * p.length;
            // Reaches 1.6 blade half widths to either side, so some sparkles land beside the
            // blade. The lower 35% of the weapon gets none.
            float v = rng.Range(-1.0f, 1.0f) * p.width * 1.6f;
            Twinkle(out, p.frame.W(u, v), rng.Range(7.0f, 12.0f + 6.0f * p.g),
                    WithAlpha(Shade(p.look.blade.glow, 0.6f), 0.9f), rng.Range(0.0f, 0.3f));
        }
    }
    return out.ToImage();
}

}  // namespace

// Appends one job per level without drawing anything: the picture is made when the job's function
// is called. Jobs share no state set up here.
void AddWeapons(std::vector<AssetJob>& jobs) {
    for (int level = 0; level < kLevels; ++level) {
        AssetJob job;
        job.path = "Sprites/Swords/" + std::to_string(level);
        // Level is captured by value, since the loop variable is gone by the time the function
        // runs.
        job.picture = [level] { return RenderWeapon(level); };
        jobs.push_back(std::move(job));
    }
}

}  // namespace Assetgen
