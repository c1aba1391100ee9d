// The ascension shop: one icon per item (128 x 128), the node panels of the item tree and the
// line between two nodes. The tree shows the icons at 64 to 96 px, so every item is one bold
// object with a thick dark outline, its colour saying which of its family it is; each family
// is one drawing with colour parameters.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art_kit.h"
#include "asset_catalog.h"
#include "catalog.h"
#include "noise.h"

namespace Assetgen {

namespace {

using namespace Palette;

// The drawings below place their parts by fixed coordinates around (64, 64), so this constant
// sizes the canvas but does not scale the art. A different side would need each drawing reworked,
// not just this number.
constexpr int kSize = AssetCatalog::kItemIconSide;
constexpr float kLine = 3.5f;   // the silhouette's outline
// Passed on by many calls as it stands or as kInner + 0.5f, so a change here shifts the weight of
// inner lines across several families at once.
constexpr float kInner = 2.5f;  // lines between the parts of one object

// A part in a vertical gradient between y0 and y1, bevelled, with a dark outline.
template <class Shape>
void Solid(Canvas& c, const Shape& shape, Color top, Color bottom, float y0, float y1, float outline = kInner,
           float bevel = 5.0f) {
    // y0 and y1 are canvas rows, not rows of the shape. Parts given the same range share one
    // gradient: the four glove fingers all use 8 to 110, so they match at equal heights although
    // their tips differ. The two shaded colours are derived from the ends of the gradient, 0.35
    // lighter than the top and 0.35 darker than the bottom.
    Finish f{top, bottom, Shade(top, 0.35f), Shade(bottom, -0.35f), bevel, y0, y1};
    DrawFinished(c, c.bounds(), shape, f, outline, kOutline);
}

// Thin light strokes along a polyline, clipped to a shape (veins, seams, stitches).
template <class Clip>
void Strokes(Canvas& c, const std::vector<Vec2>& pts, float radius, Color colour, const Clip& clip) {
    // Starting at 1 means a list of fewer than two points draws nothing. Each segment is a fill of
    // its own, and its round ends overlap the next one's, which closes the corners of the
    // polyline.
    for (size_t i = 1; i < pts.size(); ++i) {
        Vec2 a = pts[i - 1], b = pts[i];
        // The box is limited to the two end points plus the radius and 2 px to spare for the soft
        // edge, so a short stroke does not visit the whole canvas.
        FillSolid(
            c, Union(BoxAround(a, radius + 2, radius + 2), BoxAround(b, radius + 2, radius + 2)),
            [&](Vec2 q) { return Sdf::Intersect(Sdf::Capsule(q, a, b, radius), clip(q)); }, colour);
    }
}

// A dashed line along a shape's edge, `inset` pixels inside it: stitching.
template <class Shape>
void Stitches(Canvas& c, const Shape& shape, float inset, Vec2 centre, int dashes, Color colour) {
    // Distances are negative inside a shape, so shape(q) + inset is zero on a line `inset` pixels
    // within the edge. Taking fabs and subtracting 1.3 turns that line into a band 2.6 px wide:
    // with an inset of 8 it covers depths 6.7 to 9.3.
    FillShape(
        c, c.bounds(), [&](Vec2 q) { return std::fabs(shape(q) + inset) - 1.3f; },
        [&](Vec2 q, float) {
            Vec2 d = q - centre;
            float a = std::atan2(d.y, d.x);
            // The sine goes through `dashes` full waves in one turn, and each positive half shows
            // as a dash. The count must be whole, or the pattern would not meet itself where atan2
            // jumps from pi to -pi. Dashes are even in angle, not in length, so those farther from
            // the centre come out longer.
            return WithAlpha(colour, Smoothstep(-0.1f, 0.25f, std::sin(a * static_cast<float>(dashes))));
        });
}

// Takes a finished canvas and returns a new one, so it belongs at the very end of a drawing. Each
// drawing that uses it returns its result directly.
Canvas Glowing(const Canvas& body, Color glow, float amount) { return Polish(body, 0.0f, glow, amount, 6.0f); }

// ---- Ore: a faceted lump of rock with metal veins.

Canvas Ore() {
    Canvas c(kSize, kSize);
    const Vec2 centre{64, 66};
    // One radius per corner, 30 degrees apart; the uneven values make the lump irregular. With the
    // centre at x 64, the largest of 61 still stays within the canvas width.
    const std::array<float, 12> radii = {54, 59, 52, 57, 61, 53, 56, 51, 58, 54, 60, 52};
    std::vector<Vec2> rock;
    for (size_t i = 0; i < radii.size(); ++i) {
        float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(radii.size()) + 0.2f;
        // The height is squeezed to 0.84 so the lump looks wider than tall. The first corner, at
        // 0.2 rad with radius 54, lands at about (117, 75).
        rock.push_back(centre + Vec2{std::cos(a) * radii[i], std::sin(a) * radii[i] * 0.84f});
    }
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, rock); };
    // Chunky facets: each pixel takes the shade of its nearest facet seed, lit by where the
    // seed faces.
    const std::array<Vec2, 7> seeds = {Vec2{62, 62}, Vec2{34, 40},  Vec2{76, 30}, Vec2{106, 60},
                                       Vec2{88, 98}, Vec2{46, 100}, Vec2{18, 72}};
    // The nearest seed changes abruptly from one pixel to the next, which gives hard borders
    // between facets. The painter is wrapped in Supersampled for the sake of those borders, as are
    // the other painters here that switch between flat faces.
    FillOutlined(c, c.bounds(), shape, Supersampled([&](Vec2 q, float d) {
                     size_t best = 0;
                     for (size_t i = 1; i < seeds.size(); ++i) {
                         if (Length(q - seeds[i]) < Length(q - seeds[best])) best = i;
                     }
                     // Seed 0 sits almost on the centre, so its direction from there says nothing
                     // useful and it gets a fixed light value. The other six are brighter the more
                     // they lie towards the light.
                     float lit = best == 0 ? 0.12f : Dot(Normalized(seeds[best] - centre), kToLight) * 0.32f;
                     Color base = MixColor(Hex(0x7A6354), Hex(0x54423A), Clamp01((q.y - 14.0f) / 104.0f));
                     // Subtracting 0.5 from the noise lets it both lighten and darken, so the
                     // grain roughens the facet without moving its overall shade much.
                     base = Shade(base, lit + (FractalNoise(q.x * 0.12f, q.y * 0.12f, 5u, 3) - 0.5f) * 0.25f);
                     // Rust-red specks of the ore in the stone.
                     if (FractalNoise(q.x * 0.2f, q.y * 0.2f, 9u, 2) > 0.72f)
                         base = MixColor(base, Hex(0xA04A2E), 0.6f);
                     // Darkens the last 3 px before the edge, by up to half, so the rock seems to
                     // turn away just inside its outline.
                     return MixColor(base, Hex(0x2A1E1A), Smoothstep(-3.0f, 0.0f, d) * 0.5f);
                 }),
                 kLine, kOutline);
    // Veins of metal, thick in the middle and thinning out, and lumps of it breaking through.
    auto inside = [&](Vec2 q) { return shape(q) + 6.0f; };
    struct Vein {
        // Start, control point and end of a quadratic curve. The first vein leaves (20, 52), is
        // pulled towards (52, 50) and ends at (70, 92).
        Vec2 a, b, c;
        float width;
    };
    const Vein veins[] = {{{20, 52}, {52, 50}, {70, 92}, 6.0f},
                          {{64, 28}, {84, 56}, {108, 58}, 5.0f},
                          {{36, 96}, {48, 86}, {58, 110}, 4.0f}};
    for (const Vein& v : veins) {
        // The start point is put in by hand before AppendQuadratic adds the rest of the curve; the
        // horns and the kite shield build their outlines the same way.
        std::vector<Vec2> pts = {v.a};
        AppendQuadratic(pts, v.a, v.b, v.c, 10);
        auto vein = [&](Vec2 q) {
            float d = 1e9f;
            for (size_t i = 1; i < pts.size(); ++i) {
                // t0 and t1 are the positions of the segment's ends along the vein, from 0 to 1.
                // The radius is 0.35 of the width at both ends and the full width halfway: 2.1, 6
                // and 2.1 px for the first vein. One segment's r1 equals the next one's r0, so the
                // sides run on without steps.
                auto t0 = static_cast<float>(i - 1) / static_cast<float>(pts.size() - 1);
                auto t1 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
                float r0 = v.width * (0.35f + 0.65f * std::sin(t0 * kPi)),
                      r1 = v.width * (0.35f + 0.65f * std::sin(t1 * kPi));
                d = std::min(d, Sdf::TaperedCapsule(q, pts[i - 1], pts[i], r0, r1));
            }
            return Sdf::Intersect(d, inside(q));
        };
        FillOutlined(
            c, c.bounds(), vein,
            [&](Vec2 q, float d) {
                // BevelShade gives a signed value: above zero the pixel is on the lit side and
                // moves to the bright edge colour, below zero it moves to the dark one. The sign
                // has to be flipped before it serves as a mixing weight. The other bevelled
                // painters split it the same way.
                float s = BevelShade(vein, q, d, 2.5f);
                return s > 0 ? MixColor(kSilver.mid, kSilver.edge, s) : MixColor(kSilver.mid, kIronMetal.dark, -s);
            },
            1.6f, Hex(0x2A2220));
    }
    // The lumps come after the veins so that they cover them, and the twinkles last so that they
    // sit on the metal.
    DrawMetalPolygon(c, {{50, 62}, {62, 54}, {74, 62}, {70, 76}, {54, 76}}, kSilver, 2.2f);
    DrawMetalPolygon(c, {{82, 44}, {94, 46}, {92, 58}, {80, 56}}, kSilver, 2.0f);
    Twinkle(c, {58, 60}, 18.0f, WithAlpha(kHotWhite, 0.95f));
    Twinkle(c, {90, 48}, 10.0f, WithAlpha(kHotWhite, 0.85f));
    return c;
}

// ---- Crystal: a cluster of glowing shards on a stone.

struct Tone {
    // Three flat colours for the faces of one cut body. CrystalShard spreads them across its
    // width; Arrow uses light and mid for the two halves of the head and dark towards its edge.
    Color light;
    Color mid;
    Color dark;
};

// `base` is the middle of the foot, `half` is half the width and `angle` is in radians from
// straight up, positive leaning right. The sides run parallel for 74% of the length and then close
// to the tip. The big shard, 96 px long from y 108, has its shoulders near y 37 and its tip near y
// 12.
void CrystalShard(Canvas& c, Vec2 base, float angle, float length, float half, const Tone& tone) {
    // Rows grow downwards, so up is negative y: an angle of 0 gives (0, -1).
    Vec2 dir{std::sin(angle), -std::cos(angle)};
    Vec2 side = Perp(dir);
    std::vector<Vec2> pts = {base - side * half, base - side * half + dir * (length * 0.74f), base + dir * length,
                             base + side * half + dir * (length * 0.74f), base + side * half};
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, pts); };
    FillOutlined(c, BoxOf(pts, 4.0f), shape, Supersampled([&](Vec2 q, float d) {
                     float across = Dot(q - base, side) / half;
                     float along = Clamp01(Dot(q - base, dir) / length);
                     // `across` runs from -1 to 1 over the width. The cuts at -0.3 and 0.35 give
                     // the light face 35% of it and the other two 32.5% each, so the shard looks
                     // three-sided.
                     Color face = across < -0.3f ? tone.light : (across < 0.35f ? tone.mid : tone.dark);
                     // Each face brightens towards the tip, keeping its own hue, so the three stay
                     // distinct along the whole length.
                     face = MixColor(face, Shade(face, 0.45f), along * 0.6f);
                     return MixColor(face, Shade(tone.light, 0.5f), Smoothstep(-2.5f, 0.0f, d) * 0.7f);
                 }),
                 kInner + 0.5f, kOutline);
}

Canvas Crystal() {
    Canvas c(kSize, kSize);
    const Tone arcane{Hex(0xB8FFF4), Hex(0x35CFC8), Hex(0x17707E)};
    // Painted on the empty canvas, so the halo lies behind everything that follows.
    RadialGlow(c, {64, 66}, 56.0f, WithAlpha(Hex(0x5FF0E0), 0.45f), 1.6f, BlendMode::Over);
    CrystalShard(c, {40, 104}, -0.5f, 52.0f, 11.0f, arcane);
    CrystalShard(c, {90, 104}, 0.55f, 48.0f, 10.0f, arcane);
    // The big shard comes after the two side ones and overlaps their feet. The stone is drawn next
    // and covers rows 99 to 121, which hides the flat ends of all three, at y 104 and 108.
    CrystalShard(c, {64, 108}, 0.02f, 96.0f, 17.0f, arcane);
    // The stone the crystals grow from.
    auto stone = [&](Vec2 q) { return Sdf::Ellipse(q, {64, 110}, {40, 11}); };
    Solid(c, stone, kStoneMetal.light, kStoneMetal.dark, 99.0f, 121.0f, kLine);
    // A rune glows in the big shard.
    std::vector<Vec2> rune = {{64, 44}, {72, 58}, {64, 72}, {56, 58}};
    // fabs turns the filled diamond into its contour, 1.6 px to each side of the edge, so the rune
    // is an open line and the crystal shows through its middle.
    auto runeShape = [&](Vec2 q) { return std::fabs(Sdf::Polygon(q, rune)) - 1.6f; };
    FillSolid(c, c.bounds(), runeShape, WithAlpha(kHotWhite, 0.95f));
    Twinkle(c, {64, 58}, 16.0f, WithAlpha(kHotWhite, 0.9f));
    Twinkle(c, {36, 36}, 10.0f, WithAlpha(kHotWhite, 0.8f));
    return Glowing(c, Hex(0x5FF0E0), 0.5f);
}

// ---- Spell books: a closed book, its cover in the book's colour, a gold emblem.

struct BookLook {
    Color top;
    Color bottom;
    Color gem;
    bool star = false;  // the ability book: a star rune instead of the gem
    // A glow with zero alpha means no halo; SpellBook, KiteShield and Ring all test the alpha
    // before they call Glowing.
    Color glow{0, 0, 0, 0};
};

// Painted from back to front: pages, cover, spine with its bands, corner caps, emblem, ribbon,
// gloss. Later parts hide the rough ends of earlier ones, so the order matters.
Canvas SpellBook(const BookLook& look) {
    Canvas c(kSize, kSize);
    const Vec2 cover{60, 60};
    const Vec2 half{38, 46};
    // The pages show at the right and the bottom, behind the cover.
    auto pages = [&](Vec2 q) { return Sdf::RoundBox(q, cover + Vec2{8, 8}, half - Vec2{2, 2}, 6.0f); };
    FillOutlined(
        c, c.bounds(), pages,
        [&](Vec2, float d) {
            Color base = MixColor(kParchment, kParchmentDark, 0.3f);
            // The stripes follow the distance to the edge, so they run parallel to the sides like
            // stacked sheets. A factor of 2.1 repeats them about every 3 px.
            return MixColor(base, Hex(0xA08458), 0.35f * (0.5f + 0.5f * std::cos(d * 2.1f)));
        },
        kLine, kOutline);
    auto coverShape = [&](Vec2 q) { return Sdf::RoundBox(q, cover, half, 7.0f); };
    Solid(c, coverShape, look.top, look.bottom, cover.y - half.y, cover.y + half.y, kLine, 5.0f);
    // The spine, darker, with two gold bands across it.
    auto spine = [&](Vec2 q) { return Sdf::RoundBox(q, {cover.x - half.x + 8, cover.y}, {8, half.y}, 5.0f); };
    Solid(c, spine, Shade(look.top, -0.3f), Shade(look.bottom, -0.35f), cover.y - half.y, cover.y + half.y, kInner,
          3.0f);
    // The bands lie 14 px from the top and bottom of the cover, at y 28 and 92. Intersecting with
    // the spine gives them its outline.
    for (float y : {cover.y - half.y + 14.0f, cover.y + half.y - 14.0f}) {
        auto band = [&](Vec2 q) { return Sdf::Intersect(std::fabs(q.y - y) - 3.0f, spine(q)); };
        Solid(c, band, kGoldLight, kGoldDark, y - 3.0f, y + 3.0f, 1.5f, 1.5f);
    }
    // Gold caps on the two free corners.
    for (float sy : {-1.0f, 1.0f}) {
        Vec2 k{cover.x + half.x, cover.y + sy * half.y};
        // A right triangle with 20 px legs along the cover's edges; sy makes the second leg point
        // to the middle of the book from either corner. The intersection with the cover rounds off
        // the sharp corner at k.
        std::vector<Vec2> cap = {k, {k.x - 20, k.y}, {k.x, k.y - sy * 20}};
        auto capShape = [&](Vec2 q) { return Sdf::Intersect(Sdf::Polygon(q, cap), coverShape(q)); };
        Solid(c, capShape, kGoldLight, kGoldDark, k.y - 20, k.y + 20, kInner, 2.5f);
    }
    // The emblem: a gold ring around a gem, or the glowing star of the ability book.
    const Vec2 mid{cover.x + 6, cover.y - 2};
    auto ring = [&](Vec2 q) { return Sdf::Ring(q, mid, 18.0f, 3.6f); };
    Solid(c, ring, kGoldLight, kGoldDark, mid.y - 22, mid.y + 22, 1.8f, 2.0f);
    if (look.star) {
        RadialGlow(c, mid, 30.0f, WithAlpha(kGoldLight, 0.55f), 1.6f);
        std::vector<Vec2> star = Sdf::StarPoints(mid, 5, 15.0f, 6.5f);
        Solid(
            c, [&](Vec2 q) { return Sdf::Polygon(q, star); }, kHotWhite, kGold, mid.y - 15, mid.y + 15, 1.8f, 2.5f);
        Twinkle(c, mid + Vec2{-20, -26}, 12.0f, WithAlpha(kHotWhite, 0.95f));
        Twinkle(c, mid + Vec2{24, 30}, 9.0f, WithAlpha(kHotWhite, 0.85f));
    } else {
        DrawGem(c, mid, 9.0f, look.gem, true);
    }
    // A ribbon marker hanging below.
    std::vector<Vec2> ribbon = {{82, 104}, {92, 104}, {92, 122}, {87, 117}, {82, 122}};
    // The ribbon starts at y 104, on the cover, and crosses the strip of pages below it, so it has
    // to come after both.
    Solid(
        c, [&](Vec2 q) { return Sdf::Polygon(q, ribbon); }, kRed, kRedDark, 104, 122, 2.0f, 2.0f);
    // The sheen reaches from the top of the cover to its middle and is laid over the spine, caps
    // and emblem as well, which ties them into one surface.
    Gloss(c, c.bounds(), coverShape, cover.y - half.y, cover.y, 0.22f);
    if (look.glow.a > 0.0f) return Glowing(c, look.glow, 0.5f);
    return c;
}

// ---- The ruby: a step-cut stone seen from above, its facets each lit their own way.

Canvas Ruby() {
    Canvas c(kSize, kSize);
    const Vec2 centre{64, 64};
    // The half step turns the octagon so that its corners lie at 22.5 degrees, 67.5 and so on, and
    // its sides face 0, 45, 90. The painter relies on this when it picks facets by multiples of 45
    // degrees.
    auto octagon = [&](float r) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 8; ++i) {
            float a = (static_cast<float>(i) + 0.5f) * kPi / 4.0f;
            pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
        }
        return pts;
    };
    const std::vector<Vec2> outer = octagon(56.0f), girdle = octagon(43.0f), table = octagon(27.0f);
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, outer); };
    FillOutlined(c, c.bounds(), shape, Supersampled([&](Vec2 q, float) {
                     Vec2 d = q - centre;
                     float a = std::atan2(d.y, d.x);
                     // The facet's direction: the middle of its eighth of the turn.
                     float sector = std::floor(a / (kPi / 4.0f) + 0.5f);
                     // The sector is the nearest multiple of 45 degrees. An angle of 1.0 rad gives
                     // 1.27 + 0.5, floored to 1, so the whole facet is lit as if facing 45
                     // degrees.
                     Vec2 n{std::cos(sector * kPi / 4.0f), std::sin(sector * kPi / 4.0f)};
                     // The three rings are nested, so the smallest must be tested first: a pixel
                     // of the table is inside the girdle too. The table shades the opposite way to
                     // the facets, darker towards the light, which sets it apart as a flat top.
                     if (Sdf::Polygon(q, table) < 0.0f) {
                         return Shade(kRuby.mid, 0.1f - Dot(d, kToLight) * 0.006f);
                     }
                     float lit = Dot(n, kToLight);
                     if (Sdf::Polygon(q, girdle) < 0.0f) return Shade(kRuby.mid, lit * 0.45f);
                     // Outer facets split in two, lighter and darker halves in turn.
                     bool half = std::fmod(a + 4.0f * kPi, kPi / 4.0f) < kPi / 8.0f;
                     // The 4 pi added to the angle keeps fmod's argument positive, since atan2
                     // goes down to -pi, and as a multiple of pi / 4 it does not move the pattern.
                     // The change of half falls at the middle of each side. The -0.25 keeps this
                     // outer ring darker than the facets within.
                     return Shade(half ? kRuby.light : kRuby.mid, lit * 0.5f - 0.25f);
                 }),
                 kLine, kOutline);
    for (const auto* ring : {&girdle, &table}) {
        StrokeEdge(
            c, c.bounds(), [&](Vec2 q) { return Sdf::Polygon(q, *ring); }, 1.2f, WithAlpha(kRuby.edge, 0.7f));
    }
    for (size_t i = 0; i < 8; ++i) {
        // All three octagons use the same angles, so equal indices lie on one ray from the centre
        // and each line runs straight from a table corner to the rim.
        Strokes(c, {table[i], outer[i]}, 0.6f, WithAlpha(kRuby.edge, 0.6f), shape);
    }
    Twinkle(c, {46, 42}, 22.0f, WithAlpha(kHotWhite, 0.95f));
    Twinkle(c, {86, 88}, 11.0f, WithAlpha(kHotWhite, 0.8f));
    return Glowing(c, kRuby.glow, 0.5f);
}

// ---- Ingots: a bar seen from above the front, three faces of one metal.

Canvas Ingot(const Metal& m) {
    Canvas c(kSize, kSize);
    // The corners of the bar, with d the inner one where the three faces meet; it is therefore
    // missing from the outline. `cc` avoids a clash with the canvas `c`.
    const Vec2 a{8, 98}, b{98, 98}, g{120, 66}, f{106, 32}, e{36, 32}, cc{22, 66}, d{84, 66};
    const std::vector<Vec2> outline = {a, b, g, f, e, cc};
    const std::vector<Vec2> top = {cc, d, f, e}, right = {b, g, f, d};
    FillOutlined(
        c, c.bounds(), [&](Vec2 q) { return Sdf::Polygon(q, outline); }, Supersampled([&](Vec2 q, float) {
            // Top and right are tested by their polygons and whatever is left is the front, so the
            // front needs no polygon of its own. Each gradient spans its face's rows: 32 to 66 for
            // the top, 66 to 98 for the front.
            if (Sdf::Polygon(q, top) < 0.0f) {
                return MixColor(MixColor(m.edge, m.light, 0.5f), m.mid, Clamp01((q.y - 32.0f) / 34.0f) * 0.7f);
            }
            if (Sdf::Polygon(q, right) < 0.0f) return MixColor(m.mid, m.dark, 0.75f);
            return MixColor(m.mid, m.dark, 0.15f + 0.45f * Clamp01((q.y - 66.0f) / 32.0f));
        }),
        kLine, kOutline);
    auto body = [&](Vec2 q) { return Sdf::Polygon(q, outline); };
    // A bright line follows the front and right edges of the top face, and a dark one runs down
    // from the inner corner. They also cover the joints between the three flat colours.
    Strokes(c, {cc, d, f}, 1.0f, WithAlpha(m.edge, 0.9f), body);
    Strokes(c, {d, b}, 1.0f, WithAlpha(m.dark, 0.9f), body);
    // The stamp on top: a raised diamond.
    std::vector<Vec2> stamp = {{64, 40}, {80, 49}, {64, 58}, {48, 49}};
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return Sdf::Polygon(q, stamp); }, 2.0f, WithAlpha(m.dark, 0.8f));
    Twinkle(c, {30, 68}, 15.0f, WithAlpha(kHotWhite, 0.9f));
    // Colour and strength of the halo come from the metal itself, so a new ingot needs just a
    // Metal and a row in the table.
    return Glowing(c, m.glow, m.glowAmount);
}

// ---- Boots: side view, toe to the right.

struct BootLook {
    Color top;
    Color bottom;
    Color cuff;
    bool wing = false;
};

// The boot is one shape: shaft and foot merged with a blend of 14 px that rounds the ankle, so no
// outline runs between them. The sole is drawn before it and reaches y 118 while the foot ends at
// 112, which leaves 6 px showing.
Canvas Boot(const BootLook& look) {
    Canvas c(kSize, kSize);
    auto shaft = [&](Vec2 q) { return Sdf::RoundBox(q, {52, 50}, {24, 40}, 10.0f); };
    auto foot = [&](Vec2 q) { return Sdf::RoundBox(q, {70, 96}, {44, 16}, 15.0f); };
    auto boot = [&](Vec2 q) { return Sdf::SmoothUnion(shaft(q), foot(q), 14.0f); };
    // Must come before the boot: the feathers start at x 34, inside the shaft that begins at x 28,
    // and the boot then hides their roots.
    if (look.wing) {
        // A small white wing at the heel of the swift ones.
        for (int i = 0; i < 3; ++i) {
            auto fi = static_cast<float>(i);
            // Each feather starts 10 px lower than the last and ends 14 px lower and 4 px further
            // in, so they spread and shorten. The tips are at (8, 30), (12, 44) and (16, 58).
            Vec2 root{34, 46 + fi * 10}, tip{8 + fi * 4, 30 + fi * 14};
            Solid(
                c, [&](Vec2 q) { return Sdf::TaperedCapsule(q, root, tip, 7.0f - fi, 3.0f); }, Hex(0xFFFFFF),
                Hex(0xC8D0E0), tip.y - 8, root.y + 8, kInner, 2.0f);
        }
    }
    auto sole = [&](Vec2 q) { return Sdf::RoundBox(q, {72, 112}, {46, 6}, 5.0f); };
    Solid(c, sole, Hex(0x4A3020), Hex(0x24160E), 104, 118, kLine, 2.0f);
    Solid(c, boot, look.top, look.bottom, 10, 112, kLine, 5.0f);
    auto cuff = [&](Vec2 q) { return Sdf::RoundBox(q, {52, 16}, {28, 9}, 5.0f); };
    Solid(c, cuff, Shade(look.cuff, 0.1f), Shade(look.cuff, -0.25f), 7, 25, kLine, 3.0f);
    // Laces up the front of the shaft.
    for (int i = 0; i < 3; ++i) {
        float y = 36.0f + 13.0f * static_cast<float>(i);
        for (float s : {-1.0f, 1.0f}) {
            // The two values of s swap the heights of the ends, so each pass draws one arm of an X
            // that is 12 px wide and 7 px high.
            Vec2 p0{62, y + (s > 0 ? 0.0f : 7.0f)}, p1{74, y + (s > 0 ? 7.0f : 0.0f)};
            FillOutlined(
                c, c.bounds(), [&](Vec2 q) { return Sdf::Capsule(q, p0, p1, 1.8f); },
                [&](Vec2, float) { return Shade(look.cuff, 0.2f); }, 1.2f, kOutline);
        }
    }
    Gloss(c, c.bounds(), shaft, 20, 70, 0.25f);
    return c;
}

// ---- Skulls, alone or as the emblem of a shield; s scales the 128 px drawing.

void DrawSkull(Canvas& c, Vec2 at, float s, Color top, Color bottom, Color eye, bool glowingEyes) {
    // Maps skull coordinates, with the origin at `at`, to the canvas. Positions go through p and
    // sizes are multiplied by s; a part that skips either would drift away when the skull is drawn
    // small on a shield.
    auto p = [&](float x, float y) { return at + Vec2{x, y} * s; };
    auto head = [&](Vec2 q) {
        float cranium = Sdf::Circle(q, p(0, -10), 40.0f * s);
        float jaw = Sdf::RoundBox(q, p(0, 26), Vec2{23, 17} * s, 8.0f * s);
        return Sdf::SmoothUnion(cranium, jaw, 10.0f * s);
    };
    // The gradient spans the head, whose cranium starts at -50 and whose jaw ends at 43. The
    // outline thins with the scale but stops at 2 px: at the shield's 0.58 it is 2.03, just above
    // that limit.
    Solid(c, head, top, bottom, at.y - 50.0f * s, at.y + 44.0f * s, std::max(2.0f, kLine * s), 6.0f * s);
    const Color hole = Hex(0x241410);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 eyeAt = p(side * 17.0f, 0);
        FillSolid(
            c, c.bounds(),
            [&](Vec2 q) {
                return Sdf::Ellipse(q, eyeAt, Vec2{12, 13} * s);
            },
            hole);
        // The hole is already painted, so the glow and the small bright pupil light up a dark
        // socket. Without glowing eyes the `eye` colour is not read, and callers may pass
        // anything.
        if (glowingEyes) {
            RadialGlow(c, eyeAt, 12.0f * s, WithAlpha(eye, 0.9f), 1.4f);
            FillSolid(
                c, c.bounds(), [&](Vec2 q) { return Sdf::Circle(q, eyeAt, 3.5f * s); }, Shade(eye, 0.5f));
        }
    }
    std::vector<Vec2> nose = {p(0, 10), p(6, 21), p(-6, 21)};
    FillSolid(
        c, c.bounds(), [&](Vec2 q) { return Sdf::Polygon(q, nose); }, hole);
    // The teeth: a line across the jaw and short gaps between them.
    auto jawShape = [&](Vec2 q) { return Sdf::RoundBox(q, p(0, 26), Vec2{23, 17} * s, 8.0f * s); };
    // The clip repeats the jaw box used inside `head`; if one is changed, the other must follow,
    // or the tooth lines will end in the wrong place.
    Strokes(c, {p(-17, 32), p(17, 32)}, 1.4f * s, hole, jawShape);
    for (float x : {-11.0f, -4.0f, 4.0f, 11.0f}) Strokes(c, {p(x, 26), p(x, 40)}, 1.2f * s, hole, jawShape);
    // A crack over the right brow.
    Strokes(c, {p(20, -44), p(14, -32), p(22, -24), p(16, -16)}, 1.2f * s, WithAlpha(hole, 0.8f), head);
}

// At 1.2 the cranium has a radius of 48 px and its top is at y 4, so there is little room left to
// scale it up. `glow` takes effect together with glowingEyes.
Canvas Skull(Color top, Color bottom, Color eye, bool glowingEyes, Color glow) {
    Canvas c(kSize, kSize);
    DrawSkull(c, {64, 64}, 1.2f, top, bottom, eye, glowingEyes);
    if (glowingEyes) return Glowing(c, glow, 0.45f);
    return c;
}

// ---- Kite shields: a metal rim, a coloured field, a cross or a skull on it.

struct KiteLook {
    Color top;
    Color bottom;
    // Not owned and dereferenced without a check, so it must point to a Metal that is still there
    // when the icon is drawn. The table points it at named constants.
    const Metal* rim;
    // Read when there is no skull; the skull takes its place on the field.
    Color cross;
    bool skull = false;
    Color glow{0, 0, 0, 0};
};

Canvas KiteShield(const KiteLook& look) {
    Canvas c(kSize, kSize);
    std::vector<Vec2> pts = {{20, 14}};
    AppendQuadratic(pts, {20, 14}, {64, 4}, {108, 14}, 10);
    AppendQuadratic(pts, {108, 14}, {110, 80}, {64, 122}, 14);
    AppendQuadratic(pts, {64, 122}, {18, 80}, {20, 14}, 14);
    // The third curve ends on the starting point, which is already first in the list. Dropping the
    // copy avoids an edge of zero length in the closed polygon.
    pts.pop_back();
    auto shield = [&](Vec2 q) { return Sdf::Polygon(q, pts); };
    // Fills the whole shield with metal. The field then goes on top, 8 px smaller all round, and
    // what remains uncovered is the rim.
    DrawMetalPolygon(c, pts, *look.rim, kLine);
    auto field = [&](Vec2 q) { return shield(q) + 8.0f; };
    Solid(c, field, look.top, look.bottom, 12, 116, 2.0f, 5.0f);
    if (look.skull) {
        DrawSkull(c, {64, 58}, 0.58f, Hex(0xF6EEDC), Hex(0xC9B894), kFire, false);
    } else {
        auto cross = [&](Vec2 q) {
            // Two endless bars, each 14 px wide, one around x 64 and one around y 50. The
            // intersection ends them 4 px inside the field, so the arms follow the curve of the
            // shield.
            float bands = Sdf::Union(std::fabs(q.x - 64.0f) - 7.0f, std::fabs(q.y - 50.0f) - 7.0f);
            return Sdf::Intersect(bands, field(q) + 4.0f);
        };
        Solid(c, cross, Shade(look.cross, 0.2f), Shade(look.cross, -0.25f), 12, 116, 1.8f, 2.5f);
    }
    for (Vec2 r : {Vec2{26, 20}, Vec2{102, 20}, Vec2{64, 12}, Vec2{100, 70}, Vec2{28, 70}}) {
        DrawMetalCircle(c, r, 3.2f, *look.rim, 1.5f);
    }
    Gloss(c, c.bounds(), field, 12, 70, 0.2f);
    if (look.glow.a > 0.0f) return Glowing(c, look.glow, 0.45f);
    return c;
}

// ---- Candies: a round sweet with a swirl, its wrapper twisted at both ends.

Canvas Candy(Color colour) {
    Canvas c(kSize, kSize);
    const Vec2 centre{64, 64};
    const Color wrapper = Shade(colour, 0.25f);
    // Both wrapper ends come before the sweet, which covers the inner part of the knots: its edge
    // is at 31 px from the centre and a knot spans 28 to 38.
    for (float s : {-1.0f, 1.0f}) {
        Vec2 knot{64 + s * 33, 64};
        // s mirrors the fan about x 64. That also reverses the order of its corners, so the shape
        // must work for either direction.
        std::vector<Vec2> fan = {
            {64 + s * 30, 58}, {64 + s * 60, 30}, {64 + s * 52, 64}, {64 + s * 60, 98}, {64 + s * 30, 70}};
        auto shape = [&](Vec2 q) { return Sdf::Polygon(q, fan); };
        FillOutlined(
            c, BoxOf(fan, 4.0f), shape,
            [&](Vec2 q, float d) {
                // Pleats fan out from the knot.
                Vec2 v = q - knot;
                // fabs folds the left side onto the right, so both ends of the wrapper get the
                // same pleats from one formula.
                float pleat = 0.5f + 0.5f * std::cos(std::atan2(v.y, std::fabs(v.x)) * 14.0f);
                Color base = MixColor(wrapper, Shade(wrapper, -0.3f), pleat * 0.6f);
                return MixColor(base, Shade(wrapper, 0.4f), Smoothstep(-3.0f, 0.0f, d) * 0.5f);
            },
            kLine, kOutline);
        Solid(
            c,
            [&](Vec2 q) {
                return Sdf::RoundBox(q, knot, {5, 10}, 3.0f);
            },
            wrapper, Shade(colour, -0.3f), 54, 74, kInner, 2.0f);
    }
    auto sweet = [&](Vec2 q) { return Sdf::Circle(q, centre, 31.0f); };
    FillOutlined(
        c, c.bounds(), sweet,
        [&](Vec2 q, float d) {
            Vec2 v = q - centre;
            // The factor 3 makes three arms and must be whole so the pattern closes at the jump of
            // atan2. The term with the length bends them: at the rim 31 * 0.17 is 5.3 rad, which
            // turns an arm by about 100 degrees.
            float swirl = std::sin(std::atan2(v.y, v.x) * 3.0f + Length(v) * 0.17f);
            // Comparing with 0.35 instead of 0 makes the white arms narrower than the coloured
            // ones, about 39% of the turn, so the candy's own colour dominates.
            Color base = swirl > 0.35f ? Hex(0xFFF8F0) : colour;
            float shadeBy = BevelShade(sweet, q, d, 6.0f);
            base = shadeBy > 0 ? MixColor(base, Shade(base, 0.45f), shadeBy)
                               : MixColor(base, Shade(base, -0.4f), -shadeBy);
            return base;
        },
        kLine, kOutline);
    FillSolid(
        c, c.bounds(),
        [&](Vec2 q) {
            // The point is first moved so the highlight's centre is the origin and then turned;
            // the other way round, the highlight would swing away from its place.
            return Sdf::Ellipse(Rotated(q - Vec2{52, 48}, -0.6f), {0, 0}, {11, 6});
        },
        WithAlpha(kHotWhite, 0.75f));
    return c;
}

// ---- Gloves: the back of a hand, fingers up.

Canvas Glove(Color colour, Color cuff) {
    Canvas c(kSize, kSize);
    struct Finger {
        Vec2 root;
        Vec2 tip;
        float r;
    };
    // The roots all lie inside the palm, which starts at y 52 and is drawn later, so the lower
    // ends and their outlines disappear and the fingers seem to grow from it.
    const Finger fingers[] = {
        {{42, 60}, {38, 26}, 8.5f}, {{58, 58}, {58, 14}, 9.0f}, {{74, 58}, {78, 20}, 8.5f}, {{88, 64}, {96, 36}, 7.5f}};
    auto palm = [&](Vec2 q) { return Sdf::RoundBox(q, {64, 78}, {28, 26}, 14.0f); };
    auto thumb = [&](Vec2 q) { return Sdf::TaperedCapsule(q, {40, 88}, {16, 60}, 11.0f, 8.5f); };
    const Color top = Shade(colour, 0.15f), bottom = Shade(colour, -0.3f);
    for (const Finger& f : fingers) {
        Solid(
            c, [&](Vec2 q) { return Sdf::Capsule(q, f.root, f.tip, f.r); }, top, bottom, 8, 110, kLine, 4.0f);
    }
    Solid(c, thumb, top, bottom, 50, 110, kLine, 4.0f);
    Solid(c, palm, top, bottom, 40, 110, kLine, 5.0f);
    // Seams from the knuckles down the back.
    for (float x : {52.0f, 66.0f, 80.0f}) {
        Strokes(c, {{x, 60}, {x - 2, 84}}, 1.2f, WithAlpha(Shade(colour, -0.5f), 0.8f), palm);
    }
    auto cuffShape = [&](Vec2 q) { return Sdf::RoundBox(q, {64, 110}, {31, 12}, 5.0f); };
    Solid(c, cuffShape, Shade(cuff, 0.15f), Shade(cuff, -0.3f), 98, 122, kLine, 3.0f);
    // Takes the cuff's own centre, since the dashes are spaced by angle around that point.
    Stitches(c, cuffShape, 4.0f, {64, 110}, 40, Shade(cuff, 0.5f));
    Gloss(c, c.bounds(), palm, 52, 90, 0.2f);
    return c;
}

// ---- Arrows along the diagonal, tip at the upper right; the head carries the magic.

enum class ArrowMagic { Poison, Frost, Gold };

// `magic` picks the extras about the head and also the shaft, which is gold for Gold and wood
// otherwise.
struct ArrowLook {
    Tone head;
    Color fletch;
    Color glow;
    ArrowMagic magic;
};

Canvas Arrow(const ArrowLook& look) {
    Canvas c(kSize, kSize);
    // From here on the arrow is drawn in its own coordinates: f.W takes the distance along the
    // shaft and the distance across it. A length of 146 along the diagonal is about 103 px each
    // way, so the tip lands near (115, 13).
    Frame f = MakeFrame({12, 116}, {1.0f, -1.0f});
    const float length = 146.0f;
    const Metal shaftWood = look.magic == ArrowMagic::Gold ? kGoldMetal : kWoodMetal;
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec2> vane = {f.W(4, side * 2), f.W(12, side * 15), f.W(40, side * 15), f.W(36, side * 2)};
        Solid(
            c, [&](Vec2 q) { return Sdf::Polygon(q, vane); }, Shade(look.fletch, 0.2f), Shade(look.fletch, -0.3f), 70,
            124, kInner + 0.5f, 2.5f);
    }
    // The shaft, 4 px to each side, covers the inner edges of the vanes, which begin 2 px off the
    // axis. It ends at 120, past the notch of the head at 116, so the head hides its end.
    DrawMetalCapsule(c, f.W(2, 0), f.W(length - 26, 0), 4.0f, shaftWood, kInner);
    // One binding just ahead of the vanes, which end at 40, and one at 112, where the shaft enters
    // the head.
    for (float u : {44.0f, length - 34.0f}) {
        DrawMetalCapsule(c, f.W(u, 0), f.W(u + 5, 0), 5.2f, kIronMetal, 1.5f);
    }
    std::vector<Vec2> head = {f.W(length - 38, -15), f.W(length, 0), f.W(length - 38, 15), f.W(length - 30, 0)};
    FillOutlined(
        c, BoxOf(head, 4.0f), [&](Vec2 q) { return Sdf::Polygon(q, head); }, Supersampled([&](Vec2 q, float d) {
            // The sign of the distance across the shaft splits the head along its ridge into a
            // lighter and a darker half.
            Color face = f.V(q) < 0.0f ? look.head.light : look.head.mid;
            return MixColor(face, look.head.dark, Smoothstep(-2.5f, 0.0f, d) * 0.6f);
        }),
        kLine, kOutline);
    switch (look.magic) {
        case ArrowMagic::Poison:
            // Drops of venom falling from the head.
            for (Vec2 drop : {f.W(length - 30, 22), f.W(length - 48, 28)}) {
                auto shape = [&](Vec2 q) {
                    // The tail points up the canvas and not along the arrow, so the drop hangs
                    // straight down although the arrow is tilted.
                    return Sdf::SmoothUnion(Sdf::Circle(q, drop, 5.5f),
                                            Sdf::TaperedCapsule(q, drop, drop + Vec2{0, -11}, 4.0f, 0.5f), 3.0f);
                };
                Solid(c, shape, look.head.light, look.head.dark, drop.y - 12, drop.y + 6, kInner, 2.0f);
            }
            break;
        case ArrowMagic::Frost:
            // Ice crystals about the head.
            for (Vec2 at : {f.W(length - 20, -22), f.W(length - 46, 20), f.W(length - 62, -16)}) {
                // Four points with a small inner radius, 2.5 against 9, give a thin sparkle of
                // ice.
                std::vector<Vec2> star = Sdf::StarPoints(at, 4, 9.0f, 2.5f);
                Solid(
                    c, [&](Vec2 q) { return Sdf::Polygon(q, star); }, Hex(0xFFFFFF), look.head.mid, at.y - 9, at.y + 9,
                    1.6f, 1.5f);
            }
            break;
        case ArrowMagic::Gold:
            Twinkle(c, f.W(length - 24, -6), 18.0f, WithAlpha(kHotWhite, 0.95f));
            Twinkle(c, f.W(60, -12), 10.0f, WithAlpha(kHotWhite, 0.85f));
            break;
    }
    return Glowing(c, look.glow, 0.45f);
}

// ---- Rings: the band seen from above the front, a setting on top.

enum class Setting { None, Gem, Horns, Crown };

struct RingLook {
    // Not owned and dereferenced unchecked at the start of Ring, so it has to be set and outlive
    // the drawing.
    const Metal* band;
    Setting setting;
    Color gem;
    Color glow{0, 0, 0, 0};
};

Canvas Ring(const RingLook& look) {
    Canvas c(kSize, kSize);
    const Metal& m = *look.band;
    // Decided by the missing setting, not by the metal: a ring of any metal with Setting::None
    // gets the larger size, the grain and the leaves.
    const bool wooden = look.setting == Setting::None;
    // The plain band has no setting above it: bigger and in the middle.
    const Vec2 centre{64, wooden ? 70.0f : 82.0f};
    const float grow = wooden ? 1.2f : 1.0f;
    auto band = [&](Vec2 q) {
        // The hole sits 2 px lower than the outer ellipse, which makes the band 15 px thick at the
        // top, where the setting rests, and 11 px at the bottom.
        return Sdf::Subtract(Sdf::Ellipse(q, centre, Vec2{44, 32} * grow),
                             Sdf::Ellipse(q, centre + Vec2{0, 2}, Vec2{30, 19} * grow));
    };
    FillOutlined(
        c, c.bounds(), band,
        [&](Vec2 q, float d) {
            float t = Clamp01((q.y - (centre.y - 32.0f * grow)) / (64.0f * grow));
            // Light to mid over the upper half, then mid towards dark. The factor 1.6 stops at 0.8
            // on the lowest row, so some of the mid tone remains.
            Color base = t < 0.5f ? MixColor(m.light, m.mid, t * 2.0f) : MixColor(m.mid, m.dark, (t - 0.5f) * 1.6f);
            if (wooden) {
                Vec2 v = q - centre;
                // Angle and radius serve as the noise coordinates, so the grain bends with the
                // band instead of cutting straight across it.
                float grain = FractalNoise(std::atan2(v.y, v.x) * 6.0f, Length(v) * 0.5f, 13u, 3);
                base = Shade(base, (grain - 0.5f) * 0.5f);
            }
            float s = BevelShade(band, q, d, 5.0f);
            return s > 0 ? MixColor(base, m.edge, s * 0.8f) : MixColor(base, m.dark, -s * 0.7f);
        },
        kLine, kOutline);
    // The settings are drawn after the band and reach down to y 62, overlapping its top at y 50,
    // so they look mounted on it.
    switch (look.setting) {
        case Setting::None:
            // A sprig of two leaves on the wooden band.
            for (float side : {-1.0f, 1.0f}) {
                Vec2 at{64 + side * 11, 32};
                auto leaf = [at, side](Vec2 q) { return Sdf::Ellipse(Rotated(q - at, side * 0.5f), {0, 0}, {13, 7}); };
                Solid(c, leaf, kGreen, kGreenDark, 24, 40, kInner, 2.5f);
                // The midrib is 10 px long to each side of the leaf's centre. The leaf is turned,
                // and the clip trims the stroke wherever it would leave it.
                Strokes(c, {at - Vec2{side * 10, 0}, at + Vec2{side * 10, 0}}, 0.9f, WithAlpha(kGreenDark, 0.9f), leaf);
            }
            break;
        case Setting::Gem:
            DrawMetalPolygon(c, {{46, 46}, {82, 46}, {74, 62}, {54, 62}}, m, kInner);
            DrawGem(c, {64, 40}, 16.0f, look.gem, true);
            break;
        case Setting::Horns:
            for (float side : {-1.0f, 1.0f}) {
                std::vector<Vec2> curve = {{64 + side * 12, 44}};
                AppendQuadratic(curve, curve[0], {64 + side * 40, 40}, {64 + side * 36, 6}, 8);
                auto horn = [&](Vec2 q) {
                    float d = 1e9f;
                    for (size_t i = 1; i < curve.size(); ++i) {
                        // The radius shrinks evenly from 9 px at the root to 1.5 at the tip, and
                        // neighbouring segments share the value at their joint. The same min over
                        // segments as for the ore's veins merges them into one shape.
                        float r0 = Mix(9.0f, 1.5f, static_cast<float>(i - 1) / static_cast<float>(curve.size() - 1));
                        float r1 = Mix(9.0f, 1.5f, static_cast<float>(i) / static_cast<float>(curve.size() - 1));
                        d = std::min(d, Sdf::TaperedCapsule(q, curve[i - 1], curve[i], r0, r1));
                    }
                    return d;
                };
                Solid(c, horn, Hex(0xF2E6D0), Hex(0x9A7E5A), 4, 52, kInner + 0.5f, 3.0f);
            }
            // The collar and the gem come after the horns and cover their thick roots.
            DrawMetalPolygon(c, {{46, 48}, {82, 48}, {74, 62}, {54, 62}}, m, kInner);
            DrawGem(c, {64, 42}, 14.0f, look.gem, true);
            break;
        case Setting::Crown: {
            std::vector<Vec2> crown = {{38, 62}, {36, 24}, {51, 42}, {64, 14}, {77, 42}, {92, 24}, {90, 62}};
            DrawMetalPolygon(c, crown, m, kLine);
            // Balls on the three peaks, 2 px above each point, so they hide the sharp tips.
            for (Vec2 tip : {Vec2{36, 22}, Vec2{64, 12}, Vec2{92, 22}}) DrawMetalCircle(c, tip, 5.0f, m, kInner);
            DrawGem(c, {64, 48}, 9.0f, look.gem, true);
            break;
        }
    }
    if (look.glow.a > 0.0f) return Glowing(c, look.glow, 0.45f);
    return c;
}

// ---- Leathers: a stretched hide with stitched edges.

Canvas Leather(Color top, Color bottom, bool shiny) {
    Canvas c(kSize, kSize);
    const Vec2 centre{64, 66};
    auto hide = [&](Vec2 q) {
        float d = Sdf::RoundBox(q, centre, {32, 36}, 18.0f);
        const Vec2 legs[4][2] = {
            {{44, 44}, {16, 20}}, {{84, 44}, {112, 20}}, {{44, 88}, {14, 112}}, {{84, 88}, {114, 112}}};
        // Each leg is melted into the body with an 8 px blend, then the neck is added in the same
        // way. The result is one distance, so outline, bevel and stitching all follow the whole
        // hide.
        for (const auto& leg : legs) d = Sdf::SmoothUnion(d, Sdf::TaperedCapsule(q, leg[0], leg[1], 13.0f, 7.0f), 8.0f);
        return Sdf::SmoothUnion(d, Sdf::TaperedCapsule(q, {64, 40}, {64, 10}, 12.0f, 8.0f), 8.0f);
    };
    FillOutlined(
        c, c.bounds(), hide,
        [&](Vec2 q, float d) {
            Color base = MixColor(top, bottom, Clamp01((q.y - 10.0f) / 108.0f));
            base = Shade(base, (FractalNoise(q.x * 0.07f, q.y * 0.07f, 21u, 3) - 0.5f) * 0.35f);
            float s = BevelShade(hide, q, d, 6.0f);
            return s > 0 ? MixColor(base, Shade(top, 0.35f), s) : MixColor(base, Shade(bottom, -0.45f), -s);
        },
        kLine, kOutline);
    Stitches(c, hide, 8.0f, centre, 46, WithAlpha(MixColor(top, kParchment, 0.7f), 0.95f));
    if (shiny) {
        Gloss(c, c.bounds(), hide, 10, 70, 0.3f);
        Twinkle(c, {46, 48}, 16.0f, WithAlpha(kHotWhite, 0.95f));
        // The halo is gold whatever colours are passed, so `shiny` suits golden hides; GoldLeather
        // is the one row that sets it.
        return Glowing(c, kGold, 0.35f);
    }
    return c;
}

// ---- Round shields: a rim, a face of planks or paint, a boss in the middle.

enum class ShieldFace { Planks, Painted };

// The rim is a full disc of radius 58 and the face of radius 48 is laid over it, leaving a ring of
// 10 px. The rivets sit at 53, in its middle. A `band` with zero alpha leaves out the painted
// ring.
Canvas RoundShield(ShieldFace face, Color top, Color bottom, const Metal& rim, Color band) {
    Canvas c(kSize, kSize);
    const Vec2 centre{64, 64};
    DrawMetalCircle(c, centre, 58.0f, rim, kLine);
    auto faceShape = [&](Vec2 q) { return Sdf::Circle(q, centre, 48.0f); };
    FillOutlined(
        c, c.bounds(), faceShape,
        [&](Vec2 q, float d) {
            Color base = MixColor(top, bottom, Clamp01((q.y - 16.0f) / 96.0f));
            if (face == ShieldFace::Planks) {
                // Planks are 19 px wide, counted from x 8: a pixel at x 50 gives 42 / 19 and
                // belongs to plank 2.
                float plank = std::floor((q.x - 8.0f) / 19.0f);
                // The first noise depends on the plank's number alone, so each board has one tone.
                // The second changes quickly across and slowly down, which makes the grain run
                // along the board.
                base = Shade(base, (HashNoise(static_cast<int>(plank), 3, 17u) - 0.5f) * 0.3f +
                                       (FractalNoise(q.x * 0.5f, q.y * 0.04f, 17u, 3) - 0.5f) * 0.35f);
                // Distance from the middle of the plank, 9.5 on a seam. At x 8 the remainder is 0
                // and the result 9.5. The 190 added is ten planks, so it does not shift the seams.
                // Darkening starts at 8, giving a line about 3 px wide.
                float seam = std::fabs(std::fmod(q.x - 8.0f + 190.0f, 19.0f) - 9.5f);
                base = MixColor(base, Hex(0x2A160A), Smoothstep(8.0f, 9.5f, seam) * 0.8f);
            }
            float s = BevelShade(faceShape, q, d, 6.0f);
            // The reverse of the other bevels: the side facing the light is darkened and the far
            // side lightened, so the face looks sunk into its rim.
            return s > 0 ? MixColor(base, Hex(0x000000), s * 0.35f) : MixColor(base, Shade(top, 0.4f), -s * 0.5f);
        },
        2.0f, kOutline);
    if (band.a > 0.0f) {
        auto ring = [&](Vec2 q) { return Sdf::Ring(q, centre, 32.0f, 5.0f); };
        Solid(c, ring, Shade(band, 0.2f), Shade(band, -0.3f), 30, 98, 1.8f, 2.5f);
    }
    for (int i = 0; i < 8; ++i) {
        // Turned by half a step, so no rivet lies exactly at the top, the bottom or the sides.
        float a = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
        DrawMetalCircle(c, centre + Vec2{std::cos(a), std::sin(a)} * 53.0f, 3.2f, kIronMetal, 1.5f);
    }
    DrawMetalCircle(c, centre, 15.0f, rim, kInner + 0.5f);
    Twinkle(c, {58, 57}, 12.0f, WithAlpha(kHotWhite, 0.9f));
    return c;
}

// ---- The items, by id. Every id of assets/data/ascension_items.csv, and only those.

struct ItemIcon {
    // Becomes the last part of the asset's path in AddItems, so a changed id also changes where
    // the icon is found.
    const char* id;
    std::function<Canvas()> draw;
};

// Ring takes its halo from the look it is given, so the glow of DevilRing is set in its row of the
// table and not by the glow values here.
constexpr Metal kDevilMetal = {Hex(0x2A0408), Hex(0x7E1420), Hex(0xC83A48), Hex(0xFF9AA0), Hex(0xFF2A3A), 0.5f};

// Builds the whole table anew on each call but draws nothing; a picture appears when `draw` is
// called. The order of the rows is the order of both the ids and the jobs.
std::vector<ItemIcon> ItemIcons() {
    // A transparent colour for fields that are not used. The lambdas copy it, since they outlive
    // this function.
    const Color none{0, 0, 0, 0};
    return {
        {"IronOre", [] { return Ore(); }},
        {"Arcanite", [] { return Crystal(); }},
        {"BrownSpellBook",
         [] {
             return SpellBook({Hex(0xA06A3C), Hex(0x5E3818), Hex(0x5CE07A)});
         }},
        {"GreenSpellBook",
         [] {
             return SpellBook({Hex(0x4CC05A), Hex(0x1E6A2A), Hex(0xE0413A)});
         }},
        {"RedSpellBook",
         [] {
             return SpellBook({Hex(0xE24A40), Hex(0x8A1A1C), Hex(0x5CE07A)});
         }},
        {"BlueSpellBook",
         [] {
             return SpellBook({Hex(0x4A92F0), Hex(0x1C468E), Hex(0xFFC24A)});
         }},
        {"WhiteSpellBook",
         [] {
             return SpellBook({Hex(0xFFFCF4), Hex(0xCFC6B6), Hex(0x3F8FE0)});
         }},
        {"BlackSpellBook",
         [] {
             return SpellBook({Hex(0x4A4454), Hex(0x17131C), Hex(0xE0413A), false, Hex(0x9B59E8)});
         }},
        {"AbilitySpellBook",
         [] {
             return SpellBook({Hex(0xB77AFF), Hex(0x4E1E9A), Hex(0xFFFFFF), true, Hex(0xB067FF)});
         }},
        {"HammerTransRuby", [] { return Ruby(); }},
        {"CopperIngot", [] { return Ingot(kCopper); }},
        {"IronIngot", [] { return Ingot(kIronMetal); }},
        {"SilverIngot", [] { return Ingot(kSilver); }},
        {"BrownShoe",
         [] {
             return Boot({Hex(0xA06A3C), Hex(0x5A361A), Hex(0xD9A878)});
         }},
        {"WhiteShoe",
         [] {
             return Boot({Hex(0xFFFCF6), Hex(0xC8C0B4), kGold});
         }},
        {"BlueShoe",
         [] {
             return Boot({Hex(0x4E96F0), Hex(0x1F4C8E), Hex(0xF4F0E8)});
         }},
        {"YellowShoe",
         [] {
             return Boot({Hex(0xFFDA52), Hex(0xC8861A), Hex(0xE0413A), true});
         }},
        {"WhiteSkull", [none] { return Skull(Hex(0xFFF8E8), Hex(0xC9B894), none, false, none); }},
        {"RedSkull", [] { return Skull(Hex(0xFF6A5A), Hex(0x9A1A20), Hex(0xFFD24A), true, kRed); }},
        {"WhiteKiteShield",
         [] {
             return KiteShield({Hex(0xFFFFFF), Hex(0xCFC8BE), &kSilver, kBlue});
         }},
        {"BlueKiteShield",
         [] {
             return KiteShield({Hex(0x5AA0F4), Hex(0x1F4C8E), &kSilver, Hex(0xF4F0E8)});
         }},
        {"RedKiteShield",
         [] {
             return KiteShield({Hex(0xEE5046), Hex(0x8E1F1F), &kGoldMetal, kGoldLight});
         }},
        {"RedSkullShield",
         [none] {
             return KiteShield({Hex(0xD83A34), Hex(0x6A1014), &kObsidian, none, true, kRed});
         }},
        {"RedCandy", [] { return Candy(Hex(0xE8383A)); }},
        {"BlueCandy", [] { return Candy(Hex(0x3A86F0)); }},
        {"OrangeCandy", [] { return Candy(Hex(0xFF9424)); }},
        {"BrownGlove", [] { return Glove(Hex(0x9A6438), Hex(0xD9A878)); }},
        {"YellowGlove", [] { return Glove(Hex(0xF4C232), Hex(0x9A6438)); }},
        {"BlueGlove", [] { return Glove(Hex(0x3F86E0), Hex(0xF4F0E8)); }},
        {"RedGlove", [] { return Glove(Hex(0xD8362E), kGold); }},
        {"PoisonArrow",
         [] {
             return Arrow({{Hex(0xB6FF8A), Hex(0x3FB83A), Hex(0x135A1A)}, kPurple, Hex(0x6CFF4A), ArrowMagic::Poison});
         }},
        {"FrozenArrow",
         [] {
             return Arrow({{Hex(0xF0FCFF), Hex(0x8AD4F4), Hex(0x2E6A9A)}, Hex(0xF4FAFF), kCyan, ArrowMagic::Frost});
         }},
        {"GoldArrow",
         [] {
             return Arrow({{kGoldMetal.edge, kGoldMetal.mid, kGoldMetal.dark}, kRed, kGold, ArrowMagic::Gold});
         }},
        {"WoodenRing",
         [] {
             return Ring({&kWoodMetal, Setting::None, {}});
         }},
        {"SilverRing",
         [] {
             return Ring({&kSilver, Setting::Gem, kBlue});
         }},
        {"DevilRing",
         [] {
             return Ring({&kDevilMetal, Setting::Horns, kRed, kRed});
         }},
        {"KingRing",
         [] {
             return Ring({&kGoldMetal, Setting::Crown, kRed, kGold});
         }},
        {"RedLeather", [] { return Leather(Hex(0xD24A3E), Hex(0x7A1A18), false); }},
        {"BlackLeather", [] { return Leather(Hex(0x4A4446), Hex(0x1A1617), false); }},
        {"GrayLeather", [] { return Leather(Hex(0xA8A8AE), Hex(0x5A5A62), false); }},
        {"BrownLeather", [] { return Leather(Hex(0xA06A3C), Hex(0x5A361A), false); }},
        {"GoldLeather", [] { return Leather(Hex(0xFFD25A), Hex(0xB07A20), true); }},
        {"WoodenShield", [none] { return RoundShield(ShieldFace::Planks, kWoodLight, kWoodDark, kIronMetal, none); }},
        {"WhiteShield", [] { return RoundShield(ShieldFace::Painted, Hex(0xFFFFFF), Hex(0xCFC8BE), kSilver, kBlue); }},
        {"RedShield",
         [] { return RoundShield(ShieldFace::Painted, Hex(0xEE5046), Hex(0x8E1F1F), kGoldMetal, kGoldLight); }},
    };
}

// ---- Node panels (160 x 160, sliced 40) and the line between nodes.

// Every colour of a panel depends only on the distance to its edge, so the sliced middle
// stretches without a seam.
struct PanelLook {
    Color frame;
    Color edge;  // the line inside the frame: what the node's state is
    Color field;
    bool studs = false;
};

// The outline runs from 4 to 156 with corners of radius 24, so the curves end at 28, within the 40
// px that slicing leaves unstretched. Studs reach 21. A larger radius or stud offset must stay
// below 40, or it would be stretched.
Image ItemPanel(const PanelLook& look) {
    constexpr int kSide = 160;
    Canvas c(kSide, kSide);
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {80, 80}, {76, 76}, 24.0f); };
    FillOutlined(
        c, c.bounds(), shape,
        [&](Vec2 q, float d) {
            float s = BevelShade(shape, q, d, 6.0f);
            return s > 0 ? MixColor(look.frame, Shade(look.frame, 0.45f), s)
                         : MixColor(look.frame, Shade(look.frame, -0.5f), -s);
        },
        3.0f, kOutline);
    auto field = [&](Vec2 q) { return shape(q) + 13.0f; };
    // The field starts 13 px inside the outline and paints over the middle of the frame, leaving
    // the frame visible as a ring.
    FillShape(c, c.bounds(), field, [&](Vec2, float d) {
        // Recessed: in shadow just inside its edge.
        return MixColor(look.field, Shade(look.field, -0.45f), Smoothstep(-9.0f, 0.0f, d));
    });
    // Two strokes on the same line, 7.5 px inside the outline: the wide dark one first, then the
    // narrower one in the state's colour, which keeps a dark border on both sides.
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return shape(q) + 7.5f; }, 6.0f, Shade(look.edge, -0.45f));
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return shape(q) + 7.5f; }, 3.2f, look.edge);
    if (look.studs) {
        // Given the rounded corner, these points are about 8.4 px inside the outline, so the studs
        // sit on the coloured line at its bends and must be drawn after it.
        for (Vec2 corner : {Vec2{17, 17}, Vec2{143, 17}, Vec2{17, 143}, Vec2{143, 143}}) {
            DrawMetalCircle(c, corner, 4.0f, kGoldMetal, 1.5f);
        }
    }
    return c.ToImage();
}

}  // namespace

// Reads the ids from the same table that AddItems uses, so the two cannot disagree. No icon is
// drawn for it.
std::vector<std::string> ItemIconIds() {
    std::vector<std::string> ids;
    for (const ItemIcon& icon : ItemIcons()) ids.emplace_back(icon.id);
    return ids;
}

// Adds to `jobs` and leaves what is already there. Nothing is painted here: each job holds a
// function that makes its picture when called.
void AddItems(std::vector<AssetJob>& jobs) {
    namespace P = AssetCatalog;
    // The loop takes the icons by plain reference because their draw functions are moved out; the
    // table is a temporary that lasts until the loop ends.
    for (ItemIcon& icon : ItemIcons()) {
        AssetJob job;
        job.path = std::string(P::kItemIconPrefix) + icon.id;
        // The closure owns the draw function, so the job stays valid after the table is gone.
        job.picture = [draw = std::move(icon.draw)] { return draw().ToImage(); };
        jobs.push_back(std::move(job));
    }
    // Must match the corners drawn by ItemPanel, which keeps its curves and studs within 40 px of
    // each side.
    const SliceBorder panelBorder{40, 40, 40, 40};
    const struct {
        const char* path;
        PanelLook look;
    } panels[] = {
        {P::kItemPanelUnactivated, {Hex(0x4A4440), Hex(0x6A625C), Hex(0x1E1A18)}},
        {P::kItemPanelActivated, {kGold, kGoldLight, Hex(0x6A4216), true}},
        {P::kItemPanelHalfActivated, {Hex(0xD8A670), Hex(0x7CF05A), Hex(0xA8784A)}},
        {P::kItemPanelHalfActivatedRed, {Hex(0xD8A670), Hex(0xFF5A4A), Hex(0xA8784A)}},
    };
    for (const auto& panel : panels) {
        AssetJob job;
        job.path = panel.path;
        // The look is copied into the closure, since `panels` is a local array and is gone when
        // the picture is made.
        job.picture = [look = panel.look] { return ItemPanel(look); };
        job.border = panelBorder;
        jobs.push_back(std::move(job));
    }
    AssetJob line;
    line.path = P::kItemPanelLine;
    line.picture = [] { return SoftBar(64, 24, 8.0f, 6.0f).ToImage(); };
    // Borders on two opposite sides alone: the 8 px ends keep their form while the 48 px between
    // them stretch to the distance between two nodes.
    line.border = SliceBorder{8, 0, 8, 0};
    jobs.push_back(std::move(line));
}

}  // namespace Assetgen
