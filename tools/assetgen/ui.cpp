// Interface pictures: hearts, currency icons, buttons, panels, the gauge, toggles, tab
// buttons, small icons and the rank panels. Dark wood and leather with gold trim; sliced
// pictures keep every corner detail inside their borders and a plain centre.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "art_kit.h"
#include "asset_catalog.h"
#include "catalog.h"
#include "noise.h"

namespace Assetgen {

namespace {

using namespace Palette;

// ---- Hearts

// The heart fills its square edge to edge: the game shows it small, so everything about it is
// bold (a thick outline, a big highlight); the halves are cut along a zigzag crack.
constexpr int kHeartSize = 64;
const Vec2 kHeartCentre{32.0f, 32.0f};
constexpr float kHeartScale = 46.0f;
// The shape's own proportions are a little wide for a square; drawn taller to fill it.
constexpr float kHeartStretch = 1.08f;
// Shared by the full and the empty heart, so that both have the same silhouette and one can lie
// exactly over the other.
constexpr float kHeartOutline = 3.5f;

// The stretch is done by squeezing the point before the shape is measured: a point 27 px below the
// centre is looked up at 25, so the heart comes out 8% taller. Distances measured up or down are
// therefore a little short of real pixels, which the bevel and outline widths tolerate.
float HeartShape(Vec2 q) {
    Vec2 p{q.x, kHeartCentre.y + (q.y - kHeartCentre.y) / kHeartStretch};
    return Sdf::Heart(p, kHeartCentre, kHeartScale);
}

Canvas FullHeart() {
    Canvas c(kHeartSize, kHeartSize);
    Box box = c.bounds();
    FillOutlined(
        c, box, HeartShape,
        [&](Vec2 q, float d) {
            // The gradient runs from row 4 to row 60, nearly the heart's whole height, and is held
            // level beyond; row 32 is halfway.
            float t = Clamp01((q.y - 4.0f) / 56.0f);
            Color base = MixColor(Hex(0xFF5A5A), Hex(0xB0182A), t);
            float s = BevelShade(HeartShape, q, d, 7.0f);
            // BevelShade is signed: a positive value marks an edge turned to the light and a
            // negative one an edge turned away. Raised shapes lighten the positive side as here;
            // the recessed ones further down darken it instead.
            base = s > 0 ? MixColor(base, Hex(0xFFB0A8), s * 0.7f) : MixColor(base, Hex(0x6A0A18), -s * 0.7f);
            // A deep rim just inside the outline, so the shape reads when scaled down.
            return MixColor(base, Hex(0x7A0E1E), Smoothstep(-2.5f, 0.0f, d) * 0.6f);
        },
        kHeartOutline, kOutline);
    const Vec2 shine{19.0f, 17.0f};
    // The box must hold the highlight after its tilt: an ellipse of 8 by 4.8 turned by 0.6 radians
    // reaches about 7.1 px sideways and 6.0 px up and down, inside the 10 by 8 given.
    FillSolid(
        c, BoxAround(shine, 10, 8),
        [&](Vec2 q) {
            // Tilted along the lobe.
            Vec2 r = Rotated(q - shine, -0.6f);
            return Sdf::Ellipse(r, {0.0f, 0.0f}, {8.0f, 4.8f});
        },
        WithAlpha(kHotWhite, 0.88f));
    FillSolid(
        c, BoxAround({12.5f, 26.0f}, 3, 3),
        [&](Vec2 q) {
            return Sdf::Circle(q, {12.5f, 26.0f}, 2.2f);
        },
        WithAlpha(kHotWhite, 0.75f));
    return c;
}

// The crack between the halves: a zigzag from the notch to the point. Negative on the left.
constexpr float kUnderlap = 2.5f;  // pixels of the left half under the right one
// The polygon is everything to the left of the crack. Its other sides lie 10 px outside the 64 px
// square, so that within the picture the crack is the nearest edge wherever the halves are cut.
// The list is static because this runs for each pixel and need not be built again.
float CrackSide(Vec2 q) {
    static const std::vector<Vec2> left = {{-10, -10}, {33, -10}, {33, 10}, {28, 20}, {36, 29},
                                           {28, 38},   {35, 47},  {30, 55}, {32, 74}, {-10, 74}};
    return Sdf::Polygon(q, left);
}

Image HeartHalf(bool leftHalf) {
    // A hard cut along the crack. The right half is drawn over the left, and the left one
    // reaches a little under it: scaled and filtered on screen the right half's edge turns
    // partly see-through, and what shows there must be the heart, not the empty socket
    // below. The crack shows only once the halves fly apart.
    Canvas full = FullHeart();
    // Both halves keep the full 64 px picture and blank what they don't own, so that drawn at the
    // same position they join up without offsets.
    for (int y = 0; y < kHeartSize; ++y) {
        for (int x = 0; x < kHeartSize; ++x) {
            // Pixels are tested at their centres, hence the half.
            const Vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The left half keeps pixels up to 2.5 px beyond the crack, the right half those from
            // the crack on. A pixel 1 px to the right of the crack is thus in both pictures, and
            // one 3 px to the right is in the right half alone.
            const bool keep = leftHalf ? CrackSide(q) < kUnderlap : CrackSide(q) >= 0.0f;
            if (!keep) full.At(x, y) = Pixel{};
        }
    }
    return full.ToImage();
}

Image HeartEmpty() {
    Canvas c(kHeartSize, kHeartSize);
    FillOutlined(
        c, c.bounds(), HeartShape,
        [&](Vec2 q, float d) {
            // The value d is negative inside the shape, so inner is 0 from 7 px deep and rises to
            // 1 at the edge. The socket's middle is thereby darker and more see-through (0.8) than
            // its rim (0.92).
            float inner = Smoothstep(-7.0f, 0.0f, d);
            Color base = MixColor(Hex(0x2A1E1E, 0.8f), Hex(0x5E4646, 0.92f), inner);
            // A faint glint on the upper lobe, so the empty socket still reads as a heart.
            float s = BevelShade(HeartShape, q, d, 5.0f);
            return s > 0 ? MixColor(base, Hex(0x8A6A6A, 0.95f), s * 0.6f) : base;
        },
        kHeartOutline, kOutline);
    return c.ToImage();
}

// ---- Currency

void CoinAt(Canvas& c, Vec2 p, float r, bool emblem) {
    // Sizes follow the radius, but lines have a floor in pixels so that small coins keep them: the
    // rim's outline is 2.4 px for a radius of 30, and 1.5 px rather than 1.1 for a radius of 14.
    auto rim = [&](Vec2 q) { return Sdf::Circle(q, p, r); };
    Bevelled(c, BoxAround(p, r, r), rim, kGoldLight, kGoldDark, std::max(1.5f, r * 0.08f), r * 0.2f);
    auto face = [&](Vec2 q) { return Sdf::Circle(q, p, r * 0.74f); };
    // The face is drawn without an outline of its own; the dark gold stroke that follows marks its
    // edge more softly than the outline colour would.
    Bevelled(c, BoxAround(p, r, r), face, kGold, Shade(kGold, -0.2f), 0.0f, r * 0.12f);
    StrokeEdge(c, BoxAround(p, r, r), face, std::max(1.0f, r * 0.06f), WithAlpha(kGoldDark, 0.8f));
    if (emblem) {
        std::vector<Vec2> star = Sdf::StarPoints(p, 5, r * 0.5f, r * 0.22f);
        Bevelled(
            c, BoxOf(star, 1.0f), [&](Vec2 q) { return Sdf::Polygon(q, star); }, kGoldLight, kGold, 0.0f, r * 0.1f);
        StrokeEdge(
            c, BoxOf(star, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, star); }, std::max(1.0f, r * 0.05f),
            WithAlpha(kGoldDark, 0.9f));
    }
    // The glint comes last so that it lies over both the rim and the star.
    Twinkle(c, {p.x - r * 0.45f, p.y - r * 0.5f}, r * 0.5f, WithAlpha(kHotWhite, 0.8f));
}

Image Coin() {
    Canvas c(48, 48);
    CoinAt(c, {24, 24}, 20.0f, true);
    return c.ToImage();
}

Image IconMoney() {
    Canvas c(96, 96);
    // A short stack behind, a big coin in front.
    for (int i = 0; i < 4; ++i) {
        // The discs go from the bottom up, at rows 70, 62, 54 and 46, so each covers the upper
        // part of the one under it and leaves its front edge showing.
        Vec2 p{64.0f, 70.0f - 8.0f * static_cast<float>(i)};
        auto edge = [&](Vec2 q) { return Sdf::Ellipse(q, p, {22.0f, 9.0f}); };
        // The box is 2 px larger than the ellipse on each side, which is the outline's width.
        Bevelled(c, BoxAround(p, 24, 11), edge, kGold, kGoldDark, 2.0f, 3.0f);
    }
    CoinAt(c, {40.0f, 52.0f}, 30.0f, true);
    return c.ToImage();
}

// The order of the points matters to CutGem, which picks them by index: 0 and 3 are the left and
// right ends of the widest line, 1 and 2 the ends of the flat top, and 4 the bottom point.
std::vector<Vec2> GemOutline(Vec2 c, float w, float h) {
    return {{c.x - w, c.y - h * 0.35f},
            {c.x - w * 0.55f, c.y - h},
            {c.x + w * 0.55f, c.y - h},
            {c.x + w, c.y - h * 0.35f},
            {c.x, c.y + h}};
}

void CutGem(Canvas& c, Vec2 centre, float w, float h, Color color) {
    std::vector<Vec2> outline = GemOutline(centre, w, h);
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, outline); };
    // The 3 px margin leaves room for the outline, which is 2.66 px at the half width of 38 used
    // for the gem icon.
    Box box = BoxOf(outline, 3.0f);
    // Facets: crown band on top, pavilion triangles below, each its own shade.
    float crownY = centre.y - h * 0.35f;
    // The shade jumps from facet to facet without a blend, so the colour function goes through
    // Supersampled to soften those inner borders; the shape's distance smooths just the outer one.
    FillOutlined(c, box, shape, Supersampled([&](Vec2 q, float) {
                     // Scaled by the half width, dx runs from -1 to 1 across the gem, so the
                     // facets keep their proportions at other sizes.
                     float dx = (q.x - centre.x) / w;
                     float shade;
                     if (q.y < crownY) {
                         float tableEdge = std::fabs(dx) < 0.4f ? 0.35f : (dx < 0 ? 0.55f : 0.1f);
                         shade = tableEdge;
                     } else {
                         // Sideways offset divided by height above the bottom point is constant
                         // along a ray from that point, so comparing k with fixed values cuts
                         // triangles that meet there. In the gem icon the point is at (48, 86):
                         // pixel (33, 66) gives -15 / 20 = -0.75 and takes the lightest facet. The
                         // floor of 1 avoids dividing by zero at the point itself.
                         float k = (q.x - centre.x) / std::max(1.0f, (centre.y + h - q.y));
                         shade = k < -0.5f ? 0.25f : (k < 0.0f ? -0.05f : (k < 0.5f ? -0.25f : -0.45f));
                     }
                     return Shade(color, shade);
                 }),
                 std::max(2.0f, w * 0.07f), kOutline);
    // Pale lines along the facet borders: the widest line, two from it down to the bottom point,
    // and two across the crown. They start from crownY and the outline's own points, so they move
    // with the gem's size.
    for (const auto& seg :
         std::vector<std::pair<Vec2, Vec2>>{{outline[0], outline[3]},
                                            {{centre.x - w * 0.4f, crownY}, outline[4]},
                                            {{centre.x + w * 0.4f, crownY}, outline[4]},
                                            {{centre.x - w * 0.22f, outline[1].y}, {centre.x - w * 0.4f, crownY}},
                                            {{centre.x + w * 0.22f, outline[1].y}, {centre.x + w * 0.4f, crownY}}}) {
        // A box around each end, joined, bounds the line; the 2 px margin is more than its 0.6 px
        // radius.
        FillSolid(
            c, Union(BoxAround(seg.first, 2, 2), BoxAround(seg.second, 2, 2)),
            [&](Vec2 q) { return Sdf::Capsule(q, seg.first, seg.second, 0.6f); }, WithAlpha(Shade(color, 0.6f), 0.7f));
    }
    Twinkle(c, {centre.x - w * 0.45f, centre.y - h * 0.6f}, w * 0.6f, WithAlpha(kHotWhite, 0.95f));
}

Image IconGem() {
    Canvas c(96, 96);
    CutGem(c, {48.0f, 50.0f}, 38.0f, 36.0f, Hex(0x3FC8FF));
    return Polish(c, 0.0f, kCyan, 0.25f, 5.0f).ToImage();
}

Image IconAltagra() {
    // The ascension currency: a cluster of violet crystals around a bright core.
    Canvas c(96, 96);
    Color violet = Hex(0xB067FF);
    RadialGlow(c, {48, 54}, 40.0f, WithAlpha(violet, 0.5f), 1.5f, BlendMode::Over);
    struct Shard {
        Vec2 base;
        // The angle is in radians from straight up, positive leaning right, as the direction below
        // is (sin, -cos); half is half the shard's width.
        float angle, len, half;
    };
    // The tall middle shard is last in the list so that it is drawn over the two leaning ones.
    const Shard shards[] = {{{34, 78}, -0.55f, 40, 9}, {{62, 78}, 0.5f, 38, 9}, {{48, 80}, 0.0f, 62, 13}};
    for (const Shard& s : shards) {
        Vec2 dir{std::sin(s.angle), -std::cos(s.angle)};
        Vec2 side = Perp(dir);
        // Two base corners, two shoulders at three quarters of the length and the tip. For the
        // middle shard, based at row 80 with length 62, the shoulders are at row 33.5 and the tip
        // at row 18.
        std::vector<Vec2> pts = {s.base - side * s.half, s.base - side * s.half + dir * (s.len * 0.75f),
                                 s.base + dir * s.len, s.base + side * s.half + dir * (s.len * 0.75f),
                                 s.base + side * s.half};
        auto shape = [&](Vec2 q) { return Sdf::Polygon(q, pts); };
        FillOutlined(c, BoxOf(pts, 3.0f), shape, Supersampled([&](Vec2 q, float) {
                         // The value runs from -1 to 1 across the shard's width, so the cuts at 0
                         // and 0.4 make three flat faces of 50%, 20% and 30% of it.
                         float across = Dot(q - s.base, side) / s.half;
                         return across < 0 ? Hex(0xE2C6FF) : (across < 0.4f ? violet : Hex(0x6A2AB8));
                     }),
                     2.2f, kOutline);
    }
    Twinkle(c, {44, 36}, 14.0f, WithAlpha(kHotWhite, 0.95f));
    return Polish(c, 0.0f, violet, 0.35f, 5.0f).ToImage();
}

Image IconWeaponFragment() {
    // A broken piece of blade with a hot glint.
    Canvas c(96, 96);
    std::vector<Vec2> shard = {{22, 74}, {30, 50}, {26, 44}, {50, 18}, {78, 14},
                               {72, 36}, {76, 42}, {54, 62}, {58, 70}, {36, 80}};
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, shard); };
    Vec2 axisA{26, 78}, axisB{76, 16};
    FillOutlined(c, BoxOf(shard, 3.0f), shape, Supersampled([&](Vec2 q, float d) {
                     // The sign of the cross product tells on which side of the blade's long axis
                     // the point lies, which splits the piece into a light and a darker face along
                     // that line.
                     float side = Cross(axisB - axisA, q - axisA);
                     Color base = side < 0 ? kSteel.light : kSteel.mid;
                     // Since d is negative inside, -d is the depth: the outermost 3.5 px become a
                     // bright ground edge, laid over both faces.
                     if (-d < 3.5f) base = MixColor(base, kSteel.edge, 0.7f);
                     return base;
                 }),
                 2.6f, kOutline);
    Twinkle(c, {60, 28}, 16.0f, WithAlpha(kFire, 0.95f));
    return c.ToImage();
}

// ---- Buttons

struct ButtonColors {
    Color top;
    Color bottom;
    // The button's thickness, seen below its face, so it is darker than the two face colours.
    Color lip;
};

const ButtonColors kOrange{Hex(0xFFB547), Hex(0xF0701A), Hex(0x9A3A0E)};
const ButtonColors kBlueButton{Hex(0x6FC0FF), Hex(0x2E78D8), Hex(0x1A3E86)};
const ButtonColors kGreenButton{Hex(0x9BE86A), Hex(0x45A83A), Hex(0x23632A)};
const ButtonColors kRedButton{Hex(0xFF7A6A), Hex(0xD2302E), Hex(0x7A1418)};
const ButtonColors kGreyButton{Hex(0xA8A0A0), Hex(0x6E6666), Hex(0x3E3838)};

// The lip height is the vertical distance between the two copies of the button's shape that Button
// draws.
constexpr int kButtonW = 160, kButtonH = 96, kLip = 8;

// The button is one rounded box drawn twice, as the lip and as the face above it. Released, the
// face covers rows 5 to 83 and the lip 13 to 91, so 8 px of lip show. Pressed, the face moves down
// 6 px to rows 11 to 89 and 2 px remain. Lip and picture size don't change, so swapping the two
// pictures moves nothing but the face.
Image Button(const ButtonColors& colors, bool pressed) {
    Canvas c(kButtonW, kButtonH);
    const float r = 26.0f;
    // Pressed: the face sinks onto the lip.
    float faceShift = pressed ? static_cast<float>(kLip) - 2.0f : 0.0f;
    // Half the lip height is taken from the box so that both copies, shifted by as much up and
    // down, stay 5 px inside the picture and leave room for the outline.
    Vec2 half{kButtonW * 0.5f - 5.0f, kButtonH * 0.5f - 5.0f - kLip * 0.5f};
    Vec2 lipC{kButtonW * 0.5f, kButtonH * 0.5f + kLip * 0.5f};
    auto lip = [&](Vec2 q) { return Sdf::RoundBox(q, lipC, half, r); };
    FillOutlined(
        c, c.bounds(), lip, [&](Vec2, float) { return colors.lip; }, 3.0f, kOutline);
    Vec2 faceC{kButtonW * 0.5f, kButtonH * 0.5f - kLip * 0.5f + faceShift};
    auto face = [&](Vec2 q) { return Sdf::RoundBox(q, faceC, half, r); };
    Color top = pressed ? Shade(colors.top, -0.12f) : colors.top;
    Color bottom = pressed ? Shade(colors.bottom, -0.12f) : colors.bottom;
    Bevelled(c, c.bounds(), face, top, bottom, 0.0f, 5.0f);
    // Adding to a signed distance moves its zero line inwards, so this stroke runs 4 px inside the
    // face's edge. The same trick places the inset lines of the panels, ribbons and badges below.
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return face(q) + 4.0f; }, 1.5f, WithAlpha(kHotWhite, 0.35f));
    // A pressed face gets no gloss and darker colours, so it looks turned out of the light.
    if (!pressed) Gloss(c, c.bounds(), face, faceC.y - half.y, faceC.y, 0.35f);
    return c.ToImage();
}

Image RoundButton(int size, const ButtonColors& colors, bool pressed, bool hammerIcon) {
    Canvas c(size, size);
    auto s = static_cast<float>(size);
    // The measures follow the size, so one function serves a 112 px and a 320 px button: at 320
    // the lip is 16 px and the radius 148, at 112 they are 5.6 and 49.2.
    float lipH = s * 0.05f;
    float r = s * 0.5f - 4.0f - lipH * 0.5f;
    Vec2 lipC{s * 0.5f, s * 0.5f + lipH * 0.5f};
    FillOutlined(
        c, c.bounds(), [&](Vec2 q) { return Sdf::Circle(q, lipC, r); }, [&](Vec2, float) { return colors.lip; },
        std::max(3.0f, s * 0.012f), kOutline);
    // Pressing moves the face down by 80% of the lip height, 12.8 of 16 px at size 320, so a thin
    // edge of lip is still seen.
    Vec2 faceC{s * 0.5f, s * 0.5f - lipH * 0.5f + (pressed ? lipH * 0.8f : 0.0f)};
    auto face = [&](Vec2 q) { return Sdf::Circle(q, faceC, r); };
    Color top = pressed ? Shade(colors.top, -0.15f) : colors.top;
    Color bottom = pressed ? Shade(colors.bottom, -0.15f) : colors.bottom;
    Bevelled(c, c.bounds(), face, top, bottom, 0.0f, s * 0.04f);
    if (hammerIcon) {
        // Gold ring and a hammer striking.
        StrokeEdge(
            c, c.bounds(), [&](Vec2 q) { return face(q) + s * 0.045f; }, s * 0.028f, kGold);
        StrokeEdge(
            c, c.bounds(), [&](Vec2 q) { return face(q) + s * 0.045f; }, s * 0.01f, kGoldLight);
        // The hammer is laid out along the handle: the frame's origin is the handle's foot and its
        // first axis runs along it, up and to the right. Handle, head and sparks all go through
        // f.W, so changing the direction here turns them together.
        Frame f = MakeFrame({faceC.x - s * 0.2f, faceC.y + s * 0.22f}, {1.0f, -1.1f});
        float len = s * 0.46f;
        DrawMetalCapsule(c, f.W(0, 0), f.W(len, 0), s * 0.035f, kWoodMetal, s * 0.01f);
        // The head is centred on the handle's end and drawn after it, which hides the joint.
        std::vector<Vec2> head = {f.W(len - s * 0.07f, -s * 0.16f), f.W(len + s * 0.07f, -s * 0.16f),
                                  f.W(len + s * 0.07f, s * 0.16f), f.W(len - s * 0.07f, s * 0.16f)};
        DrawMetalPolygon(c, head, kSilver, s * 0.012f);
        // The far ends are spaced twice as widely as the near ones (0.06 against 0.03 of the
        // size), so the three strokes fan out from the head.
        for (int i = 0; i < 3; ++i) {
            Vec2 a = f.W(len + s * 0.02f, s * 0.22f + s * 0.03f * static_cast<float>(i)),
                 b = f.W(len + s * 0.12f, s * 0.27f + s * 0.06f * static_cast<float>(i));
            FillSolid(
                c, Union(BoxAround(a, 6, 6), BoxAround(b, 6, 6)),
                [&](Vec2 q) { return Sdf::Intersect(Sdf::Capsule(q, a, b, s * 0.012f), face(q) + s * 0.08f); },
                WithAlpha(kHotWhite, 0.9f));
        }
    }
    if (!pressed) Gloss(c, c.bounds(), face, faceC.y - r, faceC.y, 0.3f);
    return c.ToImage();
}

Image CloseButton() {
    Canvas c(80, 80);
    Vec2 p{40, 38};
    FillOutlined(
        c, c.bounds(),
        [&](Vec2 q) {
            // The lip is the same circle as the face, 4 px lower, so a crescent of it shows along
            // the bottom.
            return Sdf::Circle(q, {40, 42}, 32.0f);
        },
        [&](Vec2, float) { return kRedButton.lip; }, 3.0f, kOutline);
    auto face = [&](Vec2 q) { return Sdf::Circle(q, p, 32.0f); };
    Bevelled(c, c.bounds(), face, kRedButton.top, kRedButton.bottom, 0.0f, 4.0f);
    // The sign flips the stroke's slope, giving the two bars of the cross.
    for (int s = -1; s <= 1; s += 2) {
        Vec2 a{p.x - 13.0f, p.y - 13.0f * static_cast<float>(s)}, b{p.x + 13.0f, p.y + 13.0f * static_cast<float>(s)};
        FillOutlined(
            c, c.bounds(), [&](Vec2 q) { return Sdf::Capsule(q, a, b, 5.0f); },
            [&](Vec2, float) { return Hex(0xFFFFFF); }, 2.0f, kOutline);
    }
    return c.ToImage();
}

// ---- Panels

// Dark wood with a grain, an inset gold line and rounded corners.
Image Panel(int w, int h, float radius, float trimInset, bool ornate) {
    Canvas c(w, h);
    Vec2 centre{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
    // The 3 px margin on each side is the width of the outline.
    Vec2 half{static_cast<float>(w) * 0.5f - 3.0f, static_cast<float>(h) * 0.5f - 3.0f};
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, centre, half, radius); };
    FillOutlined(
        c, c.bounds(), shape,
        [&](Vec2 q, float d) {
            // Grain only near the edges keeps the sliced centre plain.
            float edge = Smoothstep(-radius * 1.2f, -radius * 0.2f, d);
            // The noise changes 12.5 times more slowly along x than along y, which draws it out
            // into horizontal streaks.
            float grain = FractalNoise(q.x * 0.02f, q.y * 0.25f, 11u, 3);
            Color base = MixColor(kPanel, kPanelDark, Clamp01((q.y - 0.0f) / static_cast<float>(h)) * 0.4f);
            base = Shade(base, (grain - 0.5f) * 0.25f * edge);
            float s = BevelShade(shape, q, d, 6.0f);
            return s > 0 ? MixColor(base, kPanelLight, s) : MixColor(base, Hex(0x120C0A), -s * 0.8f);
        },
        3.0f, kOutline);
    auto trim = [&](Vec2 q) { return shape(q) + trimInset; };
    StrokeEdge(c, c.bounds(), trim, 3.0f, kGoldDark);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return trim(q) - 0.7f; }, 1.2f, kGold);
    if (ornate) {
        // Gold corner pieces with a gem, all within the slicing border.
        for (int cy = 0; cy < 2; ++cy) {
            for (int cx = 0; cx < 2; ++cx) {
                // The corner k sits 4 px inside the trim, and sx and sy point from it towards the
                // middle, so one list of points serves the four corners as mirror images. With the
                // dialog's inset of 12 the piece reaches 12 + 4 + 30 = 46 px in, within its 64 px
                // border.
                Vec2 k{cx ? static_cast<float>(w) - trimInset - 4.0f : trimInset + 4.0f,
                       cy ? static_cast<float>(h) - trimInset - 4.0f : trimInset + 4.0f};
                float sx = cx ? -1.0f : 1.0f, sy = cy ? -1.0f : 1.0f;
                std::vector<Vec2> piece = {{k.x - sx * 6.0f, k.y - sy * 6.0f},
                                           {k.x + sx * 30.0f, k.y - sy * 6.0f},
                                           {k.x + sx * 10.0f, k.y + sy * 10.0f},
                                           {k.x - sx * 6.0f, k.y + sy * 30.0f}};
                DrawMetalPolygon(c, piece, kGoldMetal, 2.0f);
                DrawGem(c, {k.x + sx * 2.0f, k.y + sy * 2.0f}, 5.5f, kRed, false);
            }
        }
    }
    return c.ToImage();
}

Image PanelInner() {
    Canvas c(96, 96);
    Vec2 centre{48, 48};
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, centre, {45, 45}, 18.0f); };
    FillOutlined(
        c, c.bounds(), shape,
        [&](Vec2 q, float d) {
            // Recessed: shadow along the top inner edge, a light lip at the bottom.
            Color base = Hex(0x1A120F);
            // The bevel's colours are swapped against a raised panel: the side turned to the light
            // gets the shadow, which makes the field look sunk.
            float s = BevelShade(shape, q, d, 7.0f);
            return s > 0 ? MixColor(base, Hex(0x080504), s) : MixColor(base, Hex(0x4A3A30), -s * 0.7f);
        },
        2.0f, Hex(0x5A4032));
    return c.ToImage();
}

Image DialogTitle() {
    // A red ribbon with gold edges and folded ends.
    Canvas c(256, 80);
    for (int side = 0; side < 2; ++side) {
        // x is the ribbon's outer end and s the direction from there to the middle, so the same
        // points give both tails.
        float x = side ? 256.0f - 4.0f : 4.0f, s = side ? -1.0f : 1.0f;
        std::vector<Vec2> tail = {{x, 22}, {x + s * 44.0f, 22}, {x + s * 44.0f, 70}, {x, 70}, {x + s * 14.0f, 46}};
        Bevelled(
            c, BoxOf(tail, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, tail); }, Shade(kRed, -0.3f), kRedDark, 2.5f,
            3.0f);
    }
    // The band spans columns 32 to 224 and the tails reach in to 48 and 208, so 16 px of each tail
    // are hidden. The tails must be drawn before it.
    auto band = [&](Vec2 q) { return Sdf::RoundBox(q, {128, 38}, {96, 28}, 6.0f); };
    Bevelled(c, c.bounds(), band, Hex(0xF0524A), Hex(0xA81E24), 2.5f, 4.0f);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return band(q) + 5.0f; }, 2.5f, kGold);
    return c.ToImage();
}

Image CounterBar() {
    Canvas c(160, 64);
    // With a radius equal to the half height the ends are half circles. They end 31 px from the
    // picture's sides, within the 32 px side borders, so stretching the middle leaves them round.
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {80, 32}, {76, 27}, 27.0f); };
    FillOutlined(
        c, c.bounds(), shape,
        [&](Vec2 q, float d) {
            float s = BevelShade(shape, q, d, 5.0f);
            Color base = Hex(0x1A120F, 0.85f);
            return s < 0 ? MixColor(base, Hex(0x3A2A22, 0.9f), -s) : base;
        },
        2.5f, kGoldDark);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return shape(q) + 1.0f; }, 1.2f, WithAlpha(kGold, 0.8f));
    return c.ToImage();
}

Image NamePlate() {
    Canvas c(192, 64);
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {96, 32}, {92, 28}, 12.0f); };
    // The plate reuses the raised look with parchment colours; its corners end 16 px in, well
    // inside the slicing border.
    Bevelled(c, c.bounds(), shape, kParchment, kParchmentDark, 3.0f, 5.0f);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return shape(q) + 6.0f; }, 1.5f, WithAlpha(kGoldDark, 0.7f));
    return c.ToImage();
}

Image White() {
    Canvas c(8, 8);
    c.Fill({1, 1, 1, 1});
    return c.ToImage();
}

// ---- Gauge

Image GaugeFrame() {
    Canvas c(256, 56);
    auto outer = [&](Vec2 q) { return Sdf::RoundBox(q, {128, 28}, {124, 24}, 24.0f); };
    Bevelled(c, c.bounds(), outer, kGold, kGoldDark, 3.0f, 4.0f);
    // The track is the outer shape less 8 px in both half sizes and in its radius, so the gold rim
    // is equally wide along the sides and round the ends.
    auto track = [&](Vec2 q) { return Sdf::RoundBox(q, {128, 28}, {116, 16}, 16.0f); };
    FillShape(c, c.bounds(), track, [&](Vec2 q, float d) {
        float s = BevelShade(track, q, d, 5.0f);
        return s > 0 ? MixColor(Hex(0x1A100C), Hex(0x050302), s) : MixColor(Hex(0x1A100C), Hex(0x4A3224), -s);
    });
    return c.ToImage();
}

Image GaugeFill(bool perfect) {
    Canvas c(256, 40);
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {128, 20}, {126, 16}, 16.0f); };
    FillShape(c, c.bounds(), shape, [&](Vec2 q, float) {
        float t = q.x / 256.0f;
        // The normal fill has three colour stops, red-orange, orange and yellow: a quarter of the
        // way along is halfway between the first two, and three quarters along is halfway between
        // the last two. The perfect fill uses a single step from pale gold to white.
        Color base = perfect ? MixColor(Hex(0xFFF2B0), Hex(0xFFFFFF), t)
                             : (t < 0.5f ? MixColor(Hex(0xE0400E), Hex(0xFF9A1A), t * 2.0f)
                                         : MixColor(Hex(0xFF9A1A), Hex(0xFFE24A), t * 2.0f - 1.0f));
        // v is 0 at the shape's top row (4) and 1 at its bottom (36). The lightening above 0.35
        // and the darkening below it are both 0 at 0.35, so the two meet without a visible line.
        float v = (q.y - 4.0f) / 32.0f;
        base = Shade(base, v < 0.35f ? 0.35f * (1.0f - v / 0.35f) : -0.25f * (v - 0.35f));
        return base;
    });
    return c.ToImage();
}

// ---- Toggles and tabs

Image Toggle(bool on) {
    Canvas c(128, 64);
    auto track = [&](Vec2 q) { return Sdf::RoundBox(q, {64, 32}, {58, 24}, 24.0f); };
    FillOutlined(
        c, c.bounds(), track,
        [&](Vec2 q, float d) {
            // The on and off pictures differ in this colour and in the knob's place; the track's
            // shape and the bevel are the same.
            Color base = on ? Hex(0x4FC43A) : Hex(0x4A3C36);
            float s = BevelShade(track, q, d, 6.0f);
            // Darkened on the lit side and lightened on the other, so the track reads as a groove
            // in which the knob slides.
            return s > 0 ? MixColor(base, Shade(base, -0.5f), s) : MixColor(base, Shade(base, 0.3f), -s);
        },
        3.0f, kOutline);
    // The knob stands 28 px to the right or left of the middle at 64, so the two states mirror
    // each other.
    Vec2 knob{on ? 92.0f : 36.0f, 30.0f};
    auto k = [&](Vec2 q) { return Sdf::Circle(q, knob, 21.0f); };
    Bevelled(c, c.bounds(), k, Hex(0xFFF6E6), Hex(0xC8B8A0), 2.5f, 4.0f);
    return c.ToImage();
}

Image TabButton(bool selected) {
    Canvas c(160, 128);
    // The shape covers rows 6 to 134 of a picture 128 px tall, so its bottom edge and the outline
    // there fall outside and the button has no line along its foot.
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {80, 70}, {76, 64}, 22.0f); };
    Color top = selected ? Hex(0x6E5242) : Hex(0x3A2A22);
    Color bottom = selected ? Hex(0x4A3428) : Hex(0x241914);
    Bevelled(c, c.bounds(), shape, top, bottom, 3.0f, 5.0f);
    if (selected) {
        // The shape is the button's top cap, 3 px in from the edge and cut off at row 16. Taking
        // the absolute distance less 2 turns it into a 4 px wide line along its border, which
        // therefore also runs along the cut.
        auto rim = [&](Vec2 q) { return Sdf::Intersect(shape(q) + 3.0f, q.y - 16.0f); };
        FillSolid(
            c, c.bounds(), [&](Vec2 q) { return std::fabs(rim(q)) - 2.0f; }, kGold);
        Gloss(c, c.bounds(), shape, 6.0f, 60.0f, 0.25f);
    }
    return c.ToImage();
}

// ---- Icons (96 x 96)

// A padlock: its shackle closed into the body, or raised with one leg free.
void Padlock(Canvas& c, Color bodyTop, Color bodyBottom, Color shackleTop, Color shackleBottom, bool open) {
    // The ring is cut off at row 44, while the body drawn over it begins at row 40, so the cut
    // ends are hidden inside the body.
    auto closed = [&](Vec2 q) { return Sdf::Intersect(Sdf::Ring(q, {48, 40}, 20.0f, 6.0f), q.y - 44.0f); };
    auto raised = [&](Vec2 q) {
        // Open, the arc is lifted by 16 px and given straight legs. The left leg runs from row 24
        // to 44 and so still enters the body at 40; the right one stops at row 30, which leaves a
        // gap of 10 px.
        float arc = Sdf::Intersect(Sdf::Ring(q, {48, 24}, 20.0f, 6.0f), q.y - 24.0f);
        float inLeg = Sdf::RoundBox(q, {28, 34}, {6, 10}, 0.5f), freeLeg = Sdf::RoundBox(q, {68, 27}, {6, 3}, 0.5f);
        return Sdf::Union(arc, Sdf::Union(inLeg, freeLeg));
    };
    // The shackle is drawn first because the body has to cover its lower ends.
    if (open) {
        Bevelled(c, c.bounds(), raised, shackleTop, shackleBottom, 2.5f, 3.0f);
    } else {
        Bevelled(c, c.bounds(), closed, shackleTop, shackleBottom, 2.5f, 3.0f);
    }
    auto body = [&](Vec2 q) { return Sdf::RoundBox(q, {48, 62}, {28, 22}, 7.0f); };
    Bevelled(c, c.bounds(), body, bodyTop, bodyBottom, 2.5f, 5.0f);
    FillSolid(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::Union(Sdf::Circle(q, {48, 58}, 6.0f), Sdf::RoundBox(q, {48, 68}, {2.5f, 8}, 1.0f));
        },
        kOutline);
}

Image IconLock() {
    Canvas c(96, 96);
    Padlock(c, kGoldLight, kGoldDark, kSilver.light, kSilver.dark, false);
    return c.ToImage();
}

Image IconUnlock() {
    Canvas c(96, 96);
    Padlock(c, kGoldLight, kGoldDark, kSilver.light, kSilver.dark, true);
    return c.ToImage();
}

// Not buyable yet: a grey padlock on two chains crossed behind it.
void Chain(Canvas& c, Vec2 from, Vec2 to) {
    const Vec2 along = Normalized(to - from);
    constexpr int kLinks = 7;
    for (int i = 0; i < kLinks; ++i) {
        // Links are centred in seven equal parts of the line, so none is centred on an end. On the
        // icon's diagonals the spacing is about 17.4 px, while a ring reaches 10 px from its
        // centre and a bar 12, so neighbours overlap and look joined.
        Vec2 at = Lerp(from, to, (static_cast<float>(i) + 0.5f) / static_cast<float>(kLinks));
        if (i % 2 == 0) {
            // A link seen flat: an oval ring.
            auto link = [&](Vec2 q) {
                // The point is turned into the link's own axes, along and across the chain, so a
                // plain upright ellipse serves for chains in different directions.
                Vec2 r{Dot(q - at, along), Cross(along, q - at)};
                return Sdf::Subtract(Sdf::Ellipse(r, {0, 0}, {10, 7.0f}), Sdf::Ellipse(r, {0, 0}, {5.5f, 2.6f}));
            };
            Bevelled(c, BoxAround(at, 14, 14), link, kIronMetal.light, kIronMetal.dark, 2.2f, 2.0f);
        } else {
            // A link seen edge on: a bar.
            auto link = [&](Vec2 q) { return Sdf::Capsule(q, at - along * 9.0f, at + along * 9.0f, 3.0f); };
            Bevelled(c, BoxAround(at, 14, 14), link, kIronMetal.light, kIronMetal.dark, 2.2f, 1.5f);
        }
    }
}

Image IconNotYet() {
    Canvas c(96, 96);
    // Both chains come before the padlock, which covers their crossing.
    Chain(c, {2, 8}, {94, 88});
    Chain(c, {94, 8}, {2, 88});
    Padlock(c, kIronMetal.light, kIronMetal.dark, kIronMetal.edge, kIronMetal.mid, false);
    return c.ToImage();
}

Image IconOwned() {
    // A gold tick.
    Canvas c(96, 96);
    // The tick is shared with the quest and costume pictures, where it is drawn at smaller scales.
    DrawTick(c, {49, 46}, 1.0f, kGoldLight, kGoldDark, 3.0f);
    Twinkle(c, {74, 16}, 12.0f, WithAlpha(kHotWhite, 0.9f));
    return c.ToImage();
}

Image IconInfo() {
    // A round blue badge with a white "i".
    Canvas c(96, 96);
    auto badge = [&](Vec2 q) { return Sdf::Circle(q, {48, 48}, 40.0f); };
    Bevelled(c, c.bounds(), badge, kBlueButton.top, kBlueButton.bottom, 3.0f, 5.0f);
    // The letter is one union of dot, stem, foot and cap, so the bevel and outline follow its
    // joint contour and no line shows where the parts meet. The cap is shifted left, which gives
    // the serif on that side.
    auto letter = [&](Vec2 q) {
        float dot = Sdf::Circle(q, {48, 26}, 7.0f);
        float stem = Sdf::RoundBox(q, {48, 57}, {6.5f, 17}, 2.0f);
        float foot = Sdf::RoundBox(q, {48, 72}, {12, 3.5f}, 1.5f), cap = Sdf::RoundBox(q, {44, 42}, {10.5f, 3}, 1.5f);
        return Sdf::Union(Sdf::Union(dot, stem), Sdf::Union(foot, cap));
    };
    Bevelled(c, c.bounds(), letter, Hex(0xFFFFFF), Hex(0xD8E4F4), 2.0f, 2.0f);
    Gloss(c, c.bounds(), badge, 8, 48, 0.25f);
    return c.ToImage();
}

Image IconItems() {
    // A leather satchel with a flap, a gold buckle and a handle.
    Canvas c(96, 96);
    // The ring is cut at row 36, where the bag's top edge begins, leaving an arch that the bag and
    // its flap are drawn over.
    auto handle = [&](Vec2 q) { return Sdf::Intersect(Sdf::Ring(q, {48, 34}, 20.0f, 4.5f), q.y - 36.0f); };
    Bevelled(c, c.bounds(), handle, kLeather, kLeatherDark, 2.5f, 2.0f);
    auto bag = [&](Vec2 q) { return Sdf::RoundBox(q, {48, 62}, {38, 26}, 10.0f); };
    Bevelled(c, c.bounds(), bag, Hex(0xB8804A), Hex(0x7A4424), 2.5f, 5.0f);
    // The flap is a wide strip and a tongue joined before bevelling, so the seam drawn 4 px inside
    // its edge runs round both as one line.
    auto flap = [&](Vec2 q) {
        return Sdf::Union(Sdf::RoundBox(q, {48, 44}, {38, 9}, 8.0f), Sdf::RoundBox(q, {48, 54}, {13, 14}, 6.0f));
    };
    Bevelled(c, c.bounds(), flap, Hex(0x9A6438), Hex(0x5E3A1E), 2.5f, 3.0f);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return flap(q) + 4.0f; }, 1.2f, WithAlpha(kParchment, 0.6f));
    // The absolute distance less 2.2 leaves a frame 4.4 px wide along the box's border, the buckle
    // being hollow.
    auto buckle = [&](Vec2 q) { return std::fabs(Sdf::RoundBox(q, {48, 64}, {8, 6}, 2.0f)) - 2.2f; };
    Bevelled(c, c.bounds(), buckle, kGoldLight, kGoldDark, 1.5f, 1.5f);
    return c.ToImage();
}

Image IconAbilities() {
    // An open spell book with a star rising from its pages.
    Canvas c(96, 96);
    const Color violet = Hex(0x9B59E8);
    RadialGlow(c, {48, 28}, 30.0f, WithAlpha(Hex(0xB067FF), 0.55f), 1.6f, BlendMode::Over);
    std::vector<Vec2> cover = {{4, 46}, {48, 56}, {92, 46}, {92, 84}, {48, 92}, {4, 84}};
    Bevelled(
        c, BoxOf(cover, 3.0f), [&](Vec2 q) { return Sdf::Polygon(q, cover); }, violet, Hex(0x4E1E9A), 2.5f, 3.0f);
    for (float side : {-1.0f, 1.0f}) {
        // The page's outline starts at the spine, curves up and out along the top, drops down the
        // outer edge and curves back to the spine. Multiplying the x offsets by side mirrors it,
        // so both pages meet at column 48.
        std::vector<Vec2> page = {{48, 50}};
        AppendQuadratic(page, {48, 50}, {48 + side * 22, 34}, {48 + side * 42, 42}, 8);
        page.push_back({48 + side * 42, 78});
        AppendQuadratic(page, {48 + side * 42, 78}, {48 + side * 22, 72}, {48, 86}, 8);
        auto shape = [&](Vec2 q) { return Sdf::Polygon(q, page); };
        Bevelled(c, BoxOf(page, 3.0f), shape, kParchment, kParchmentDark, 2.2f, 2.5f);
        for (int i = 0; i < 3; ++i) {
            float y = 52.0f + 8.0f * static_cast<float>(i);
            // The outer end is 4 px higher than the inner one, so the lines of writing tilt with
            // the open page.
            Vec2 a{48 + side * 10, y + 2}, b{48 + side * 34, y - 2};
            FillSolid(
                c, Union(BoxAround(a, 3, 3), BoxAround(b, 3, 3)), [&](Vec2 q) { return Sdf::Capsule(q, a, b, 1.2f); },
                WithAlpha(Hex(0x7A5A3A), 0.8f));
        }
    }
    std::vector<Vec2> star = Sdf::StarPoints({48, 24}, 5, 15.0f, 6.5f);
    Bevelled(
        c, BoxOf(star, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, star); }, kHotWhite, kGold, 2.0f, 2.5f);
    Twinkle(c, {26, 18}, 9.0f, WithAlpha(kHotWhite, 0.9f));
    Twinkle(c, {72, 30}, 7.0f, WithAlpha(kHotWhite, 0.85f));
    return c.ToImage();
}

// Angles are in radians with y pointing down, so a growing angle turns clockwise on screen. The
// band's outline goes along the outer arc from a0 to a1 and back along the inner one, which closes
// the polygon without crossing itself.
void Arrow(Canvas& c, Vec2 centre, float r, float a0, float a1, Color color) {
    // An arc with a head at its end.
    std::vector<Vec2> pts;
    const int n = 24;
    // This is half the band's width: at radius 28 it is 6.16, so the band runs from about 21.8 to
    // 34.2.
    float thick = r * 0.22f;
    for (int i = 0; i <= n; ++i) {
        float a = Mix(a0, a1, static_cast<float>(i) / n);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * (r + thick));
    }
    for (int i = n; i >= 0; --i) {
        float a = Mix(a0, a1, static_cast<float>(i) / n);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * (r - thick));
    }
    Bevelled(
        c, BoxOf(pts, 3.0f), [&](Vec2 q) { return Sdf::Polygon(q, pts); }, Shade(color, 0.2f), Shade(color, -0.2f),
        2.5f, 3.0f);
    Vec2 tip = centre + Vec2{std::cos(a1), std::sin(a1)} * r;
    // The tangent of the circle at a1, turned round when the sweep runs backwards, so the head
    // always points the way the arc was going.
    Vec2 dir = Vec2{-std::sin(a1), std::cos(a1)} * (a1 > a0 ? 1.0f : -1.0f);
    // The head is 2.6 half widths to either side and 2.8 long, starting at the arc's end; its tip
    // thus lies beyond a1 and the caller must leave room for it.
    std::vector<Vec2> head = {tip + Perp(dir) * (thick * 2.6f), tip + dir * (thick * 2.8f),
                              tip - Perp(dir) * (thick * 2.6f)};
    Bevelled(
        c, BoxOf(head, 3.0f), [&](Vec2 q) { return Sdf::Polygon(q, head); }, Shade(color, 0.2f), Shade(color, -0.2f),
        2.5f, 3.0f);
}

Image IconAuto() {
    Canvas c(96, 96);
    // The two arcs are half a turn apart: 3.5 and 5.9 less pi are about 0.36 and 2.76. The gaps of
    // about 0.74 radians, some 21 px at radius 28, hold the heads, which are about 17 px long.
    Arrow(c, {48, 48}, 28.0f, 3.5f, 5.9f, kCyan);
    Arrow(c, {48, 48}, 28.0f, 0.36f, 2.75f, kCyan);
    return c.ToImage();
}

Image IconSkip() {
    Canvas c(96, 96);
    for (int i = 0; i < 2; ++i) {
        // The second triangle starts at column 46, before the first one's tip at 52, so the two
        // overlap slightly and read as one sign.
        float x = 18.0f + 28.0f * static_cast<float>(i);
        std::vector<Vec2> tri = {{x, 22}, {x + 34.0f, 48}, {x, 74}};
        Bevelled(
            c, BoxOf(tri, 3.0f), [&](Vec2 q) { return Sdf::Polygon(q, tri) + 2.0f; }, Hex(0xFFFFFF), Hex(0xC8D0E0),
            2.5f, 4.0f);
    }
    return c.ToImage();
}

Image IconCollection() {
    // A closed book with a gold clasp.
    Canvas c(96, 96);
    // The pages are the cover's shape moved 4 px right and 2 px down and drawn first, so a strip
    // of paper shows along the right and bottom edges.
    Bevelled(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::RoundBox(q, {50, 50}, {30, 36}, 5.0f);
        },
        kParchment, kParchmentDark, 2.5f, 3.0f);
    Bevelled(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::RoundBox(q, {46, 48}, {30, 36}, 5.0f);
        },
        Hex(0xB8322A), Hex(0x7A1A18), 2.5f, 5.0f);
    // The spine covers the cover's left 12 px and is drawn over it with darker reds.
    Bevelled(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::RoundBox(q, {22, 48}, {6, 36}, 3.0f);
        },
        Hex(0x8A2420), Hex(0x5A1010), 2.0f, 3.0f);
    std::vector<Vec2> star = Sdf::StarPoints({50, 46}, 5, 15.0f, 6.5f);
    Bevelled(
        c, BoxOf(star, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, star); }, kGoldLight, kGoldDark, 2.0f, 3.0f);
    return c.ToImage();
}

Image IconAd() {
    Canvas c(96, 96);
    Bevelled(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::RoundBox(q, {48, 48}, {38, 28}, 10.0f);
        },
        Hex(0x6FC0FF), Hex(0x2E78D8), 2.5f, 5.0f);
    std::vector<Vec2> tri = {{38, 32}, {64, 48}, {38, 64}};
    Bevelled(
        c, BoxOf(tri, 3.0f), [&](Vec2 q) { return Sdf::Polygon(q, tri) + 1.5f; }, Hex(0xFFFFFF), Hex(0xD0E0F0), 2.0f,
        3.0f);
    return c.ToImage();
}

Image IconSell() {
    // A money bag.
    Canvas c(96, 96);
    auto bag = [&](Vec2 q) {
        // The smooth union rounds off the notch between the round bag and its neck over about 10
        // px; a plain union would leave a sharp corner there.
        return Sdf::SmoothUnion(Sdf::Circle(q, {48, 60}, 28.0f), Sdf::Ellipse(q, {48, 28}, {12.0f, 9.0f}), 10.0f);
    };
    Bevelled(c, c.bounds(), bag, Hex(0xD8B07A), Hex(0x8A5A34), 2.5f, 6.0f);
    // The gold band lies over the neck where the two shapes blend, as if tying the bag shut.
    Bevelled(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::RoundBox(q, {48, 36}, {14, 3.5f}, 2.0f);
        },
        kGold, kGoldDark, 2.0f, 2.0f);
    CoinAt(c, {48, 62}, 14.0f, true);
    return c.ToImage();
}

Image IconHammer() {
    Canvas c(96, 96);
    // As on the hammer button, the frame runs along the handle from its foot at (24, 78), so the
    // points below are distances along and across it. The head is centred at 60, slightly past the
    // handle's end at 56.
    Frame f = MakeFrame({24, 78}, {1.0f, -1.0f});
    DrawMetalCapsule(c, f.W(0, 0), f.W(56, 0), 5.0f, kWoodMetal, 2.0f);
    std::vector<Vec2> head = {f.W(50, -22), f.W(70, -22), f.W(70, 22), f.W(50, 22)};
    DrawMetalPolygon(c, head, kIronMetal, 2.5f);
    return c.ToImage();
}

Image IconAscension() {
    Canvas c(96, 96);
    RadialGlow(c, {48, 44}, 40.0f, WithAlpha(Hex(0xB067FF), 0.5f), 1.6f, BlendMode::Over);
    // The arrow goes clockwise from its tip; the 1 px added to its distance below shrinks it a
    // little to make up for the outline.
    std::vector<Vec2> arrow = {{48, 10}, {78, 44}, {60, 44}, {60, 82}, {36, 82}, {36, 44}, {18, 44}};
    Bevelled(
        c, BoxOf(arrow, 3.0f), [&](Vec2 q) { return Sdf::Polygon(q, arrow) + 1.0f; }, Hex(0xE2C6FF), Hex(0x7A3AD0),
        2.5f, 4.0f);
    Twinkle(c, {40, 30}, 12.0f, WithAlpha(kHotWhite, 0.9f));
    return c.ToImage();
}

Image IconShop() {
    Canvas c(96, 96);
    Bevelled(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::RoundBox(q, {48, 60}, {32, 24}, 5.0f);
        },
        Hex(0xB98352), Hex(0x6E4424), 2.5f, 4.0f);
    for (int i = 0; i < 4; ++i) {
        Vec2 p{24.0f + 16.0f * static_cast<float>(i), 34.0f};
        // Intersecting with 34 - y keeps the lower half of each circle, which makes the awning's
        // scallops. They are 18 px wide at a spacing of 16, so they overlap by 2 px, and the odd
        // ones are red.
        Bevelled(
            c, c.bounds(), [&](Vec2 q) { return Sdf::Intersect(Sdf::Circle(q, p, 9.0f), 34.0f - q.y); },
            i % 2 ? kRed : Hex(0xFFF6E6), i % 2 ? kRedDark : Hex(0xD8C8B0), 2.0f, 2.0f);
    }
    // The board is drawn last, over the upper edge of the scallops.
    Bevelled(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::RoundBox(q, {48, 26}, {36, 6}, 3.0f);
        },
        kRed, kRedDark, 2.5f, 2.0f);
    return c.ToImage();
}

Image IconSettings() {
    Canvas c(96, 96);
    auto gear = [&](Vec2 q) {
        Vec2 d = q - Vec2{48, 48};
        float a = std::atan2(d.y, d.x);
        // The cosine of eight times the angle has eight peaks in a turn, and the Smoothstep
        // flattens them into teeth with short sloping sides, so the radius goes between 28 and 32.
        // The jump of atan2 from pi to -pi does no harm, as the cosine has the same value at both.
        float teeth = 4.0f * Smoothstep(-0.2f, 0.2f, std::cos(a * 8.0f));
        // Distance from the centre less a varying radius is exact along the teeth's tops and
        // approximate on their sides, which is enough for a bevel.
        return Sdf::Subtract(Length(d) - (28.0f + teeth), Sdf::Circle(q, {48, 48}, 11.0f));
    };
    Bevelled(c, c.bounds(), gear, kSilver.light, kSilver.dark, 2.5f, 5.0f);
    return c.ToImage();
}

// ---- Event shop icon (96 x 96): a wrapped gift with a gold ribbon and bow.

Image IconEventShop() {
    Canvas c(96, 96);
    const Color paper = Hex(0xE64C9C), paperDark = Hex(0x8E1C5E);
    auto body = [&](Vec2 q) { return Sdf::RoundBox(q, {48, 64}, {28, 22}, 5.0f); };
    Bevelled(c, c.bounds(), body, paper, paperDark, 2.5f, 5.0f);
    // The lid is 6 px wider than the box on each side and drawn over its top, so it appears to
    // overhang.
    auto lid = [&](Vec2 q) { return Sdf::RoundBox(q, {48, 41}, {34, 9}, 4.0f); };
    Bevelled(c, c.bounds(), lid, Shade(paper, 0.15f), Shade(paper, -0.2f), 2.5f, 3.0f);
    // The ribbon runs down the front and over the lid.
    struct Strip {
        Vec2 centre, half;
    };
    // The lid's strip comes second and is slightly wider than the one on the box, following the
    // overhang.
    for (const Strip& strip : {Strip{{48, 65}, {7.0f, 21.0f}}, Strip{{48, 41}, {8.0f, 9.0f}}}) {
        Bevelled(
            c, c.bounds(), [&](Vec2 q) { return Sdf::RoundBox(q, strip.centre, strip.half, 1.5f); }, kGoldLight, kGold,
            2.0f, 2.5f);
    }
    // The bow: two loops and the knot, above the lid.
    for (float side : {-1.0f, 1.0f}) {
        Vec2 loop{48.0f + side * 13.0f, 24.0f};
        auto shape = [&](Vec2 q) {
            // Turning by side * 0.45 tilts the loops in opposite directions. Tilted, each reaches
            // about 13 px sideways, so both end near column 48, where the knot drawn afterwards
            // covers their meeting.
            Vec2 r = Rotated(q - loop, side * 0.45f);
            return Sdf::Subtract(Sdf::Ellipse(r, {0, 0}, {14.0f, 8.5f}), Sdf::Ellipse(r, {1.5f, 0}, {6.0f, 2.8f}));
        };
        Bevelled(c, BoxAround(loop, 17, 14), shape, kGoldLight, kGoldDark, 2.2f, 3.0f);
    }
    auto knot = [&](Vec2 q) { return Sdf::RoundBox(q, {48, 28}, {6.5f, 6.0f}, 3.0f); };
    Bevelled(c, c.bounds(), knot, kGoldLight, kGold, 2.2f, 2.5f);
    // Festive: a star and a twinkle beside the bow.
    std::vector<Vec2> star = Sdf::StarPoints({80, 14}, 5, 10.0f, 4.2f);
    Bevelled(
        c, BoxOf(star, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, star); }, kGoldLight, kGold, 2.0f, 2.0f);
    Twinkle(c, {15, 22}, 10.0f, WithAlpha(kHotWhite, 0.95f));
    return c.ToImage();
}

// ---- Under-tab pages

// Grain of a frame whose four sides meet in mitres: along each side it varies only across
// the side, so that a sliced edge keeps its look however far it is stretched.
float MitredGrain(Vec2 q, float w, float h, uint32_t seed) {
    // The nearer pair of edges decides the direction: close to the top or bottom the noise follows
    // y, close to the left or right it follows x. The two distances are equal on the 45 degree
    // lines from the corners, and that is where the grain turns.
    float toSide = std::min(q.x, w - q.x), toEnd = std::min(q.y, h - q.y);
    float across = toEnd < toSide ? q.y : q.x;
    // The constant second coordinate reads another row of the noise for the upright sides than for
    // the level ones, so the two don't repeat the same stripes.
    return FractalNoise(across * 0.32f, toEnd < toSide ? 3.7f : 9.1f, seed, 3);
}

// A wooden frame with mitred corners, a gold line, gold studs and a darker recessed field.
// Everything but the field's plain middle lies within 48 px of the edge (the studs and
// mitres within 30), so any slicing border from 48 up stretches it cleanly.
struct WoodFrameLook {
    Color grainLight;
    Color grainDark;
    Color field;
    uint32_t seed;
};
// The sliding tabs' big panel, and the costume shop's entry: lighter, redder wood around a
// warmer field, so that the blacksmith previewed in it stands out from the page behind.
const WoodFrameLook kUnderTabWood{Hex(0x7A4C2A), Hex(0x5C3619), Hex(0x1E1410), 31u};
const WoodFrameLook kCostumeWood{Hex(0x9A6034), Hex(0x6E4020), Hex(0x3A2619), 53u};

Image WoodFrame(int width, int height, const WoodFrameLook& look) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    const Vec2 centre{w * 0.5f, h * 0.5f};
    // The frame's outer shape, which also serves as the measure for the trim and as the clip for
    // the joints below.
    auto frame = [&](Vec2 q) { return Sdf::RoundBox(q, centre, {w * 0.5f - 3.0f, h * 0.5f - 3.0f}, 30.0f); };
    FillOutlined(
        c, c.bounds(), frame,
        [&](Vec2 q, float d) {
            Color base = MixColor(look.grainLight, look.grainDark, MitredGrain(q, w, h, look.seed));
            float s = BevelShade(frame, q, d, 7.0f);
            return s > 0 ? MixColor(base, Hex(0xC48C5A), s) : MixColor(base, Hex(0x2A160A), -s * 0.8f);
        },
        3.0f, kOutline);
    // Each corner's way in, along its mitre (45 degrees whatever the picture's proportions).
    const float halfSide = std::min(w, h) * 0.5f;
    const Vec2 corners[] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    auto inward = [&](Vec2 corner) {
        // Corners are given as 0 or the full size, so a coordinate above 0 means the right or
        // bottom side and the way in is negative there. Both parts have the same length, which is
        // what makes the direction diagonal on a 300 by 160 picture too.
        return Normalized(Vec2{corner.x > 0.0f ? -halfSide : halfSide, corner.y > 0.0f ? -halfSide : halfSide});
    };
    // Mitre joints at the corners, where the sides of the frame meet.
    for (Vec2 corner : corners) {
        // Distances along the diagonal shrink by 1.41 per axis: the joint runs from about 8.5 to
        // 27 px in from both sides and so stops just short of the field, which begins at 28.
        Vec2 a = corner + inward(corner) * 12.0f, b = corner + inward(corner) * 38.0f;
        FillSolid(
            c, Union(BoxAround(a, 2, 2), BoxAround(b, 2, 2)),
            [&](Vec2 q) { return Sdf::Intersect(Sdf::Capsule(q, a, b, 0.8f), frame(q)); },
            WithAlpha(Hex(0x2A160A), 0.7f));
    }
    auto trim = [&](Vec2 q) { return frame(q) + 11.0f; };
    StrokeEdge(c, c.bounds(), trim, 3.0f, kGoldDark);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return trim(q) - 0.7f; }, 1.2f, kGold);
    // The recessed field: shadowed under its top and left edges, a faint lip below.
    auto field = [&](Vec2 q) { return Sdf::RoundBox(q, centre, {w * 0.5f - 28.0f, h * 0.5f - 28.0f}, 16.0f); };
    FillOutlined(
        c, c.bounds(), field,
        [&](Vec2 q, float d) {
            Color base = look.field;
            float s = BevelShade(field, q, d, 10.0f);
            base = s > 0 ? MixColor(base, Hex(0x070403), s * 0.9f) : MixColor(base, Hex(0x4A3426), -s * 0.7f);
            // A second, softer darkening over the outermost 6 px on all sides, independent of the
            // light, deepens the recess.
            return MixColor(base, Hex(0x0E0907), Smoothstep(-6.0f, 0.0f, d) * 0.5f);
        },
        2.0f, kOutline);
    // Gold studs in the corners, inside the slicing borders.
    for (Vec2 corner : corners) DrawMetalCircle(c, corner + inward(corner) * 27.0f, 4.5f, kGoldMetal, 1.5f);
    return c.ToImage();
}

// The tab's name sits on a ribbon like the dialog's title, in deep blue-green.
Image UnderTabHeader() {
    Canvas c(256, 96);
    const Color top = Hex(0x2FA89C), bottom = Hex(0x0F5058), tail = Hex(0x14606A), tailDark = Hex(0x093238);
    for (int side = 0; side < 2; ++side) {
        float x = side ? 256.0f - 4.0f : 4.0f, s = side ? -1.0f : 1.0f;
        std::vector<Vec2> end = {{x, 28}, {x + s * 46.0f, 28}, {x + s * 46.0f, 86}, {x, 86}, {x + s * 15.0f, 57}};
        Bevelled(
            c, BoxOf(end, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, end); }, tail, tailDark, 2.5f, 3.0f);
        // The fold where the end passes behind the band.
        std::vector<Vec2> fold = {{x + s * 30.0f, 76}, {x + s * 46.0f, 76}, {x + s * 46.0f, 86}};
        Bevelled(
            c, BoxOf(fold, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, fold); }, tailDark, Shade(tailDark, -0.4f), 2.0f,
            1.0f);
    }
    auto band = [&](Vec2 q) { return Sdf::RoundBox(q, {128, 44}, {98, 32}, 7.0f); };
    FillOutlined(
        c, c.bounds(), band,
        [&](Vec2 q, float d) {
            // Light above, dark below, level through the rows the slicing stretches (40 to 56).
            float t = q.y < 40.0f ? 0.5f * Clamp01((q.y - 12.0f) / 28.0f)
                                  : (q.y < 56.0f ? 0.5f : 0.5f + 0.5f * Clamp01((q.y - 56.0f) / 20.0f));
            Color base = MixColor(top, bottom, t);
            float s = BevelShade(band, q, d, 4.0f);
            return s > 0 ? MixColor(base, Shade(top, 0.4f), s) : MixColor(base, Shade(bottom, -0.5f), -s);
        },
        2.5f, kOutline);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return band(q) + 5.0f; }, 2.5f, kGold);
    // The gloss uses the band less 5 px, so it stays within the gold line drawn just before.
    Gloss(
        c, c.bounds(), [&](Vec2 q) { return band(q) + 5.0f; }, 16.0f, 38.0f, 0.22f);
    return c.ToImage();
}

// The bottom strip under the tab buttons: a wooden lip with a gold line along its top, a
// dark field below. It runs off the picture at the sides and the bottom, to sit flush with
// the screen's edges.
Image TabBar() {
    Canvas c(256, 160);
    constexpr float kTop = 6.0f, kLipBottom = 24.0f;
    // The box spans columns -32 to 288 and rows 6 to 194 of a 256 by 160 picture, so its top edge
    // is the one edge in view and no outline or rounded corner shows elsewhere.
    auto strip = [&](Vec2 q) { return Sdf::RoundBox(q, {128, 100}, {160, 100.0f - kTop}, 4.0f); };
    FillOutlined(
        c, c.bounds(), strip,
        [&](Vec2 q, float) {
            if (q.y < kLipBottom) {
                // The grain depends on the row alone, so stretching the strip sideways leaves it
                // unchanged.
                float grain = FractalNoise(q.y * 0.4f, 5.3f, 47u, 3);
                Color base = MixColor(kWood, kWoodDark, Clamp01((q.y - kTop) / (kLipBottom - kTop)));
                base = Shade(base, (grain - 0.5f) * 0.3f);
                // A light top edge and a dark one where the lip meets the field.
                base = MixColor(base, kWoodLight, Smoothstep(kTop + 4.0f, kTop, q.y) * 0.8f);
                return MixColor(base, Hex(0x2A160A), Smoothstep(kLipBottom - 4.0f, kLipBottom, q.y) * 0.6f);
            }
            // The field: in shadow under the lip, level through the middle rows, darker at the foot.
            Color base = Hex(0x231813);
            // The edges are given in falling order, so the shadow is full at row 24 and gone by
            // row 40. The darkening at the foot begins at row 112, which leaves rows 48 to 112,
            // the ones between the slicing borders, in one colour.
            base = MixColor(base, Hex(0x0C0806), Smoothstep(kLipBottom + 16.0f, kLipBottom, q.y) * 0.8f);
            return MixColor(base, Hex(0x150E0B), Smoothstep(112.0f, 160.0f, q.y));
        },
        3.0f, kOutline);
    // A plain distance to a row serves as the shape, so its edge is a straight line across the
    // whole picture, here at row 25. The lighter line over it lies 0.7 px higher.
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return q.y - kLipBottom - 1.0f; }, 3.0f, kGoldDark);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return q.y - kLipBottom - 0.3f; }, 1.2f, kGold);
    // Gold studs at the two ends of the lip.
    for (float x : {22.0f, 234.0f}) DrawMetalCircle(c, {x, (kTop + kLipBottom) * 0.5f}, 4.0f, kGoldMetal, 1.5f);
    return c.ToImage();
}

// ---- Tutorial

// The hand is drawn in its own frame: fingertip at the origin, the finger up (-y), the wrist
// below. It is turned so that the finger points up and to the left with its tip on
// kTutorialCursorTip, the hand trailing down the picture's diagonal, and scaled to fill it.
struct HandFrame {
    Vec2 tip;
    float turn;  // radians from the picture to the hand's frame
    float scale;
    // Moves the tip to the origin, turns and then divides by the scale, so the parts below can be
    // written in upright, unscaled coordinates.
    Vec2 Local(Vec2 q) const { return Rotated(q - tip, turn) / scale; }
    // A shape given in the hand's frame, as a distance in the picture's pixels.
    template <class LocalShape>
    auto Part(LocalShape shape) const {
        // Multiplying the result by the scale turns it back into picture pixels; without that,
        // outlines and bevels would change width with the hand's size. The returned function keeps
        // a copy of the shape but a pointer to this frame, so the frame must outlive it.
        return [this, shape](Vec2 q) { return shape(Local(q)) * scale; };
    }
};

// The hand is built from overlapping parts that share one frame. A grown silhouette goes down
// first as the thick outer line, then the curled fingers, palm, index finger, thumb and cuff with
// thinner lines over it. The order decides which part hides which, and the shadow is added at the
// end from the finished glove.
Image TutorialCursor() {
    const auto size = AssetCatalog::kTutorialCursorSize;
    const HandFrame hand{{AssetCatalog::kTutorialCursorTip.x, AssetCatalog::kTutorialCursorTip.y}, 0.66f, 1.1f};
    // The capsule's upper centre is 12 below the origin and its radius is 12, so the fingertip
    // touches the origin exactly and lands on the cursor's tip in the picture.
    auto finger = hand.Part([](Vec2 p) { return Sdf::Capsule(p, {0, 12}, {0, 74}, 12.0f); });
    // The curled middle, ring and little fingers: their knuckles stand in a row beside the index.
    auto knuckle = [&](int i) {
        return hand.Part([i](Vec2 p) {
            const Vec2 top[3] = {{22, 58}, {40, 63}, {55, 70}};
            const float r[3] = {10.5f, 10.0f, 8.5f};
            return Sdf::Capsule(p, top[i], {top[i].x, 88}, r[i]);
        });
    };
    auto palm = hand.Part([](Vec2 p) { return Sdf::RoundBox(p, {26, 92}, {32, 25}, 15.0f); });
    auto thumb = hand.Part([](Vec2 p) { return Sdf::TaperedCapsule(p, {6, 106}, {-9, 83}, 11.0f, 8.5f); });
    auto cuff = hand.Part([](Vec2 p) { return Sdf::RoundBox(p, {26, 124}, {34, 11}, 8.0f); });
    // The union of all the parts, used for the outer line alone; a part added to the hand must be
    // added here too or it gets no thick outline.
    auto whole = [&](Vec2 q) {
        float d = Sdf::Union(finger(q), palm(q));
        for (int i = 0; i < 3; ++i) d = Sdf::Union(d, knuckle(i)(q));
        return Sdf::Union(d, Sdf::Union(thumb(q), cuff(q)));
    };
    // White cloth, cooler towards the wrist and where it turns away from the light.
    auto cloth = [&](const auto& shape) {
        // The returned function refers to the shape instead of copying it, so the argument must be
        // a named variable that is still alive when the part is filled. This is why the loop below
        // stores knuckle(i) in k first.
        return [&shape, &hand](Vec2 q, float d) {
            float along = Clamp01(hand.Local(q).y / 130.0f);
            Color base = MixColor(Hex(0xFFFFFF), Hex(0xDCE0EC), along);
            float s = BevelShade(shape, q, d, 6.0f);
            return s > 0 ? MixColor(base, Hex(0xFFFFFF), s) : MixColor(base, Hex(0xA8B0C4), -s * 0.8f);
        };
    };
    constexpr float kSilhouetteLine = 4.5f, kInnerLine = 2.2f;

    Canvas glove(static_cast<int>(size.x), static_cast<int>(size.y));
    Box box = glove.bounds();
    // Subtracting the line's width grows the shape by 4.5 px. The parts then cover its inside, and
    // what remains is a line around the whole hand.
    FillSolid(
        glove, box, [&](Vec2 q) { return whole(q) - kSilhouetteLine; }, kOutline);
    // From the little finger to the middle one, so each finger overlaps its outer neighbour.
    for (int i = 2; i >= 0; --i) {
        auto k = knuckle(i);
        FillOutlined(glove, box, k, cloth(k), kInnerLine, kOutline);
    }
    FillOutlined(glove, box, palm, cloth(palm), kInnerLine, kOutline);
    FillOutlined(glove, box, finger, cloth(finger), kInnerLine, kOutline);
    // The finger's root disappears into the back of the hand: the palm is laid over it again,
    // without a line, below the knuckles.
    auto palmBelow = [&](Vec2 q) {
        // The palm is shrunk by the inner line's width so that the line already drawn round it
        // survives, and limited to y above 80 in the hand's frame. The finger reaches down to 86,
        // so its rounded end disappears under this patch. The scale turns the second distance into
        // pixels like the first.
        return Sdf::Intersect(palm(q) + kInnerLine, (80.0f - hand.Local(q).y) * hand.scale);
    };
    FillShape(glove, box, palmBelow, cloth(palm));
    // Three stitched lines on the back of the glove.
    for (float x : {16.0f, 28.0f, 40.0f}) {
        FillSolid(glove, box, hand.Part([x](Vec2 p) {
            return Sdf::Capsule(p, {x, 90}, {x, 106}, 1.3f);
        }),
                  Hex(0x9AA2B8));
    }
    FillOutlined(glove, box, thumb, cloth(thumb), kInnerLine, kOutline);
    FillOutlined(
        glove, box, cuff,
        [&](Vec2 q, float d) {
            float s = BevelShade(cuff, q, d, 5.0f);
            // The cuff covers y from 113 to 135 in the hand's frame, so the gradient runs over
            // exactly its height.
            Color base = MixColor(Hex(0xF4F6FC), Hex(0xC8CEDD), Clamp01((hand.Local(q).y - 113.0f) / 22.0f));
            return s > 0 ? MixColor(base, Hex(0xFFFFFF), s) : MixColor(base, Hex(0x9098AE), -s * 0.8f);
        },
        kInnerLine, kOutline);
    // The cuff's rolled seam.
    FillSolid(
        glove, box,
        [&](Vec2 q) {
            // A strip 2 units high around the cuff's middle line, cut off 3 px inside the cuff's
            // edge so that it doesn't touch the outline.
            return Sdf::Intersect((std::fabs(hand.Local(q).y - 124.0f) - 1.0f) * hand.scale, cuff(q) + 3.0f);
        },
        Hex(0xA8B0C4));

    // A soft shadow below and to the right keeps it readable on light ground as well.
    Canvas out(glove.width(), glove.height());
    // The shadow is made from the finished glove's silhouette but has to lie under it, so the
    // picture is put together on a second canvas: first the blurred shadow, 4 px right and 6 px
    // down, then the glove.
    out.Draw(glove.Silhouette(Hex(0x000000, 0.4f)).Blurred(3.0f), 4, 6);
    out.Draw(glove);
    return out.ToImage();
}

// A bright ring, clear inside, its light fading outwards.
Image TutorialWave() {
    Canvas c(128, 128);
    const Vec2 centre{64, 64};
    constexpr float kRadius = 40.0f, kInner = 8.0f, kOuter = 22.0f;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            float r = Length(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - centre);
            float a;
            // Inside the crest the light rises from 0 at radius 32 to 1 at 40. Outside it falls
            // with the square, 0.25 at radius 51, and reaches 0 at 62, just before the picture's
            // edge at 64, so the ring isn't cut off.
            if (r < kRadius) {
                a = Smoothstep(kRadius - kInner, kRadius, r);
            } else {
                float k = Clamp01(1.0f - (r - kRadius) / kOuter);
                a = k * k;
            }
            if (a <= 0.0f) continue;
            // White-gold at the crest, deeper gold as it fades.
            float out = Clamp01((r - kRadius) / kOuter);
            // The square root brings the gold in early: at radius 45.5 a quarter of the way out
            // gives a half mix. Within the crest the colour goes by the light's own strength
            // instead.
            Color col = r < kRadius ? MixColor(kGoldLight, kHotWhite, a) : MixColor(kHotWhite, kGold, std::sqrt(out));
            c.Blend(x, y, col, a);
        }
    }
    // The crest itself: a crisp line.
    FillSolid(
        c, c.bounds(), [&](Vec2 q) { return Sdf::Ring(q, centre, kRadius - 1.0f, 2.0f); }, Hex(0xFFFFFF));
    return c.ToImage();
}

// ---- Guide quests

// A parchment scroll lying across: a sheet between two rolls, each roll capped by a wooden
// knob above and below. The sheet's colour is level through the middle third of its rows and
// changes across its long edges only, so a panel of it slices cleanly; its aged tone is mid-dark
// so that the gold light of a completed quest shows over it and dark ink reads on it.
struct Scroll {
    float width;
    float height;
    float roll;  // a roll's radius
    float line;  // the outline

    // Details such as bevels and inner lines are given for a 3 px outline and scaled by this: 1
    // for the quest panel, about 0.67 for the icon.
    float Scale() const { return line / 3.0f; }
    // The roll's centre is its radius, the outline and 2 px to spare from the side, which for the
    // quest panel gives columns 21 and 491.
    float RollX(int side) const { return side == 0 ? roll + line + 2.0f : width - roll - line - 2.0f; }
    // The rolls stop short of the picture's top and bottom to leave room for the knobs and their
    // outline: in the quest panel they are 58.4 px either way from the middle, from row 13.6 to
    // 130.4.
    float RollHalf() const { return height * 0.5f - (line + roll * 0.6f + 1.0f); }
    float KnobY(int end) const {
        // In the quest panel the upper knob is centred at row 8.8 and spans about 4.3 to 13.3,
        // right up to the roll's end at 13.6; the outlines close the gap.
        float y = line + roll * 0.3f + 1.0f;
        return end == 0 ? y : height - y;
    }
    float RollShape(Vec2 q, int side) const {
        return Sdf::RoundBox(q, {RollX(side), height * 0.5f}, {roll, RollHalf()}, roll * 0.5f);
    }
    float KnobShape(Vec2 q, int side, int end) const {
        return Sdf::RoundBox(q, {RollX(side), KnobY(end)}, {roll * 0.45f, roll * 0.28f}, roll * 0.2f);
    }
    float Sheet(Vec2 q) const {
        // The sheet reaches from one roll's centre to the other's, so its ends are hidden once the
        // rolls are drawn over it. It is also 0.3 of a roll's radius shorter at top and bottom, so
        // the rolls stand out beyond it.
        Vec2 half{(RollX(1) - RollX(0)) * 0.5f, RollHalf() - roll * 0.3f};
        return Sdf::RoundBox(q, {width * 0.5f, height * 0.5f}, half, roll * 0.2f);
    }
    // The bare shape without the outline; ScrollGlow adds that itself.
    float Whole(Vec2 q) const {
        float d = Sheet(q);
        for (int side = 0; side < 2; ++side) {
            d = Sdf::Union(d, RollShape(q, side));
            for (int end = 0; end < 2; ++end) d = Sdf::Union(d, KnobShape(q, side, end));
        }
        return d;
    }
};

const Color kSheetLight = Hex(0xDDB97E), kSheetDark = Hex(0xB38C58), kSheetBurnt = Hex(0x6E4A26);

// Works from the back forwards: knobs, sheet, rolls, then the curls on the rolls. Rolls have to
// follow the other two because they hide the knobs' inner edges and the sheet's ends. Sizes come
// from the Scroll, and the canvas is expected to have its width and height.
void DrawScroll(Canvas& c, const Scroll& s) {
    const float k = s.Scale();
    for (int side = 0; side < 2; ++side) {
        for (int end = 0; end < 2; ++end) {
            Bevelled(
                c, c.bounds(), [&](Vec2 q) { return s.KnobShape(q, side, end); }, kWoodLight, kWoodDark, s.line * 0.8f,
                2.0f * k);
        }
    }
    auto sheet = [&](Vec2 q) { return s.Sheet(q); };
    FillOutlined(
        c, c.bounds(), sheet,
        [&](Vec2 q, float d) {
            // Lighter above, darker below, level through the rows a slicing stretches.
            float f = q.y / s.height;
            // Two ramps of half each, with a level stretch between them where t is 0.5. At a
            // height of 144 that covers rows 46 to 98, which holds the rows between the quest
            // panel's 48 px borders.
            float t = 0.5f * Smoothstep(0.1f, 0.32f, f) + 0.5f * Smoothstep(0.68f, 0.9f, f);
            Color base = MixColor(kSheetLight, kSheetDark, t);
            float b = BevelShade(sheet, q, d, 3.0f * k);
            base = b > 0 ? MixColor(base, Shade(kSheetLight, 0.3f), b * 0.6f) : MixColor(base, kSheetBurnt, -b * 0.6f);
            // Edges browned with age.
            return MixColor(base, kSheetBurnt, Smoothstep(-9.0f * k, 0.0f, d) * 0.55f);
        },
        s.line, kOutline);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return sheet(q) + 7.0f * k; }, 1.5f * k, WithAlpha(kSheetBurnt, 0.6f));
    for (int side = 0; side < 2; ++side) {
        const float x = s.RollX(side);
        auto roll = [&](Vec2 q) { return s.RollShape(q, side); };
        FillOutlined(
            c, c.bounds(), roll,
            [&](Vec2 q, float) {
                // A cylinder lit from the left: the colour changes across it only.
                float u = (q.x - x) / s.roll;
                // u runs from -1 at the roll's left side to 1 at its right. The shade is 0 at u =
                // -0.35, the brightest line, reaches 1 at the right side and about 0.39 at the
                // left, so the light seems to come from the left.
                float shade = std::pow(Clamp01(std::fabs(u + 0.35f) / 1.35f), 1.3f);
                return MixColor(Hex(0xE8C890), Hex(0x7A5430), shade);
            },
            s.line, kOutline);
        // The curl at each end of the roll.
        for (int end = 0; end < 2; ++end) {
            // The curl's centre lies 0.35 of a radius inside the roll's end, at both ends alike.
            const float y = end == 0 ? s.height * 0.5f - s.RollHalf() + s.roll * 0.35f
                                     : s.height * 0.5f + s.RollHalf() - s.roll * 0.35f;
            auto cap = [&](Vec2 q) {
                // Cutting the ellipse with the roll keeps its corners from spilling over the
                // roll's rounded end.
                return Sdf::Intersect(Sdf::Ellipse(q, {x, y}, {s.roll * 0.85f, s.roll * 0.28f}), roll(q));
            };
            FillSolid(c, c.bounds(), cap, Hex(0x8A6238));
            // A smaller ellipse, set slightly off centre, suggests the paper's inner turns.
            StrokeEdge(
                c, c.bounds(),
                [&](Vec2 q) {
                    return Sdf::Ellipse(q, {x + s.roll * 0.1f, y}, {s.roll * 0.45f, s.roll * 0.14f});
                },
                std::max(1.0f, 1.2f * k), WithAlpha(kSheetBurnt, 0.9f));
        }
    }
}

// The scroll's silhouette, its outline included, as a gold light strongest along its edge:
// faded in over the scroll, it lights it up without changing its shape.
Image ScrollGlow(const Scroll& s) {
    Canvas c(static_cast<int>(s.width), static_cast<int>(s.height));
    // Growing the shape by the outline's width makes the light cover the outline as well, so it
    // matches what DrawScroll paints.
    auto whole = [&](Vec2 q) { return s.Whole(q) - s.line; };
    FillShape(c, c.bounds(), whole, [&](Vec2, float d) {
        // The rim is 1 at the edge and fades to 0 at 18 px inside for a 3 px outline. The middle
        // stays nearly as opaque, 0.95 against 1, and differs mostly in colour.
        float rim = Smoothstep(-18.0f * s.Scale(), 0.0f, d);
        return WithAlpha(MixColor(Hex(0xFFC850), Hex(0xFFF4C0), rim), 0.95f + 0.05f * rim);
    });
    return c.ToImage();
}

// Shared by QuestPanel and the lit picture so that the two match exactly. Its width and height
// must agree with the canvas QuestPanel creates.
const Scroll kQuestScroll{512.0f, 144.0f, 16.0f, 3.0f};

Image QuestPanel() {
    Canvas c(512, 144);
    DrawScroll(c, kQuestScroll);
    return c.ToImage();
}

Image IconQuest() {
    // A small scroll with lines of writing and a green tick over its lower right.
    Canvas c(64, 64);
    const Scroll s{64.0f, 64.0f, 6.0f, 2.0f};
    DrawScroll(c, s);
    for (int i = 0; i < 3; ++i) {
        float y = 20.0f + 7.0f * static_cast<float>(i);
        // The last line of writing ends at column 32 instead of 41, leaving room for the tick.
        Vec2 a{23, y}, b{i == 2 ? 32.0f : 41.0f, y};
        FillSolid(
            c, Union(BoxAround(a, 3, 3), BoxAround(b, 3, 3)), [&](Vec2 q) { return Sdf::Capsule(q, a, b, 1.3f); },
            WithAlpha(kSheetBurnt, 0.9f));
    }
    DrawTick(c, {45, 42}, 0.42f, Hex(0x9BE86A), kGreenDark, 2.0f);
    return c.ToImage();
}

// ---- Costume shop

// A gold ribbon with notched ends and a white tick on its left: the costume being worn.
Image RibbonWorn() {
    Canvas c(280, 86);
    for (int side = 0; side < 2; ++side) {
        // As on the dialog's title, x is the outer end and s the way in. The ends reach columns 46
        // and 234 and the band covers 30 to 250, so 16 px of each are tucked under it.
        float x = side ? 276.0f : 4.0f, s = side ? -1.0f : 1.0f;
        std::vector<Vec2> end = {{x, 22}, {x + s * 42.0f, 22}, {x + s * 42.0f, 80}, {x, 80}, {x + s * 14.0f, 51}};
        Bevelled(
            c, BoxOf(end, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, end); }, kGoldDark, Shade(kGoldDark, -0.35f),
            2.5f, 3.0f);
        // The fold fills the space between the band's lower edge at row 70 and the tail's at 80,
        // in darker gold than either.
        std::vector<Vec2> fold = {{x + s * 28.0f, 70}, {x + s * 42.0f, 70}, {x + s * 42.0f, 80}};
        Bevelled(
            c, BoxOf(fold, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, fold); }, Shade(kGoldDark, -0.4f),
            Shade(kGoldDark, -0.6f), 2.0f, 1.0f);
    }
    auto band = [&](Vec2 q) { return Sdf::RoundBox(q, {140, 40}, {110, 30}, 7.0f); };
    Bevelled(c, c.bounds(), band, Hex(0xFFD86A), Hex(0xC9861E), 2.5f, 4.0f);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return band(q) + 5.0f; }, 2.0f, WithAlpha(kGoldLight, 0.9f));
    Gloss(
        c, c.bounds(), [&](Vec2 q) { return band(q) + 5.0f; }, 14.0f, 40.0f, 0.3f);
    DrawTick(c, {66, 41}, 0.5f, Hex(0xFFFFFF), Hex(0xD8DEE8), 2.5f);
    return c.ToImage();
}

// A gem-green price tag, its left end pointed, with a round socket there for a gem icon.
Image PriceTag() {
    Canvas c(280, 86);
    const std::vector<Vec2> outline = {{12, 43}, {40, 14}, {266, 14}, {266, 72}, {40, 72}};
    // Growing a polygon by 6 px rounds its corners, as the points at a fixed distance from a
    // corner form an arc. The tag therefore covers columns up to 272 and rows 8 to 78, and the
    // pale stroke at tag + 6 runs along the original outline.
    auto tag = [&](Vec2 q) { return Sdf::Polygon(q, outline) - 6.0f; };
    Bevelled(c, c.bounds(), tag, Hex(0x4FE0A0), Hex(0x13804E), 3.0f, 5.0f);
    StrokeEdge(
        c, c.bounds(), [&](Vec2 q) { return tag(q) + 6.0f; }, 1.5f, WithAlpha(Hex(0xC8FFE4), 0.6f));
    Gloss(c, c.bounds(), tag, 8.0f, 43.0f, 0.3f);
    const Vec2 socket{54, 43};
    DrawMetalCircle(c, socket, 27.0f, kGoldMetal, 2.5f);
    // The well's radius is 6 px less than the metal disc's, which leaves a gold ring round the
    // socket.
    auto well = [&](Vec2 q) { return Sdf::Circle(q, socket, 21.0f); };
    FillShape(c, c.bounds(), well, [&](Vec2 q, float d) {
        // Recessed: shadowed under its upper rim, lit along the lower one.
        float s = BevelShade(well, q, d, 6.0f);
        Color base = Hex(0x0E4A30);
        return s > 0 ? MixColor(base, Hex(0x05241A), s) : MixColor(base, Hex(0x2E9A68), -s * 0.8f);
    });
    return c.ToImage();
}

// A round gold badge with a white tick: the mark of the costume being worn.
Image CostumeMark() {
    Canvas c(96, 96);
    const Vec2 centre{48, 48};
    DrawMetalCircle(c, centre, 43.0f, kGoldMetal, 3.0f);
    // The face leaves 9 px of the metal disc showing as a rim; it has no outline of its own, the
    // dark gold stroke below takes that place.
    auto face = [&](Vec2 q) { return Sdf::Circle(q, centre, 34.0f); };
    Bevelled(c, c.bounds(), face, kGold, Shade(kGold, -0.25f), 0.0f, 4.0f);
    StrokeEdge(c, c.bounds(), face, 2.0f, kGoldDark);
    DrawTick(c, {48, 51}, 0.62f, Hex(0xFFFFFF), Hex(0xD8DEE8), 2.5f);
    Twinkle(c, {26, 22}, 12.0f, WithAlpha(kHotWhite, 0.9f));
    return c.ToImage();
}

// A plain upright sword, bold enough to read at 64 px.
Image IconSword() {
    Canvas c(96, 96);
    const std::vector<Vec2> blade = {{48, 4}, {57, 17}, {57, 62}, {39, 62}, {39, 17}};
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, blade); };
    FillOutlined(c, BoxOf(blade, 3.0f), shape, Supersampled([&](Vec2 q, float d) {
                     // Two faces meeting at the ridge: the lit one on the left.
                     Color base = q.x < 48.0f ? kSteel.light : kSteel.mid;
                     // The outer 2.5 px of both faces are blended towards the edge colour, so the
                     // ground edge is seen right round the blade.
                     return -d < 2.5f ? MixColor(base, kSteel.edge, 0.6f) : base;
                 }),
                 3.0f, kOutline);
    FillSolid(
        c, c.bounds(),
        [&](Vec2 q) {
            return Sdf::Capsule(q, {48, 18}, {48, 56}, 1.2f);
        },
        WithAlpha(kSteel.dark, 0.8f));
    auto grip = [&](Vec2 q) { return Sdf::RoundBox(q, {48, 76}, {5.5f, 9}, 2.0f); };
    Bevelled(c, c.bounds(), grip, kLeather, kLeatherDark, 2.5f, 2.0f);
    for (float y : {71.0f, 76.0f, 81.0f}) {
        // Thin bands across the grip, cut off 1 px inside it so that they don't run over its
        // outline.
        FillSolid(
            c, c.bounds(), [&](Vec2 q) { return Sdf::Intersect(std::fabs(q.y - y) - 0.8f, grip(q) + 1.0f); },
            WithAlpha(kOutline, 0.6f));
    }
    // The guard covers rows 60.5 to 69.5, over the blade's foot at 62 and the grip's top at 67,
    // and so must be drawn after both.
    auto guard = [&](Vec2 q) { return Sdf::RoundBox(q, {48, 65}, {23, 4.5f}, 4.0f); };
    Bevelled(c, c.bounds(), guard, kGoldLight, kGoldDark, 2.5f, 2.5f);
    DrawMetalCircle(c, {48, 89}, 5.5f, kGoldMetal, 2.5f);
    Twinkle(c, {44, 12}, 10.0f, WithAlpha(kHotWhite, 0.9f));
    return c.ToImage();
}

// ---- Rank panels (ability slots): empty, common, common+, legend, eternal.

Image RankPanel(int rank) {
    // Each row holds the upper and lower colour of one rank. The rank is used as an index without
    // a check, so it must be from 0 to 4, and a higher kRankPanelCount needs more rows here.
    static const Color colours[5][2] = {{Hex(0x5A5450), Hex(0x3A3430)},
                                        {Hex(0x6AC25A), Hex(0x2F7A2A)},
                                        {Hex(0x5AA8F0), Hex(0x2A5AB0)},
                                        {Hex(0xFFC24A), Hex(0xD0701A)},
                                        {Hex(0xC07AFF), Hex(0x6A2AC0)}};
    Canvas c(160, 160);
    auto shape = [&](Vec2 q) { return Sdf::RoundBox(q, {80, 80}, {76, 76}, 22.0f); };
    Bevelled(c, c.bounds(), shape, colours[rank][0], colours[rank][1], 3.0f, 7.0f);
    // The inner field starts 12 px inside the edge, which leaves a raised frame in the rank's
    // colours round a darkened, sunken field of the same hue.
    auto inner = [&](Vec2 q) { return shape(q) + 12.0f; };
    FillShape(c, c.bounds(), inner, [&](Vec2 q, float d) {
        float s = BevelShade(inner, q, d, 6.0f);
        Color base = WithAlpha(Shade(colours[rank][1], -0.45f), 0.92f);
        return s > 0 ? MixColor(base, Hex(0x000000, 0.95f), s * 0.6f)
                     : MixColor(base, Shade(colours[rank][0], -0.2f), -s * 0.6f);
    });
    // The two highest ranks get an extra bright line in the middle of their frame.
    if (rank >= 3)
        StrokeEdge(
            c, c.bounds(), [&](Vec2 q) { return shape(q) + 5.0f; }, 2.0f, WithAlpha(kHotWhite, 0.7f));
    return c.ToImage();
}

}  // namespace

// Adds one job for each picture, pairing its path in the catalogue with a function that draws it
// and, where the picture is to be stretched, its slicing border. The functions capture nothing or
// copy what they need, so they can be run after this one has returned. Changing a picture's size
// or corners means checking its border here.
void AddUi(std::vector<AssetJob>& jobs) {
    namespace P = AssetCatalog;
    AddPicture(jobs, P::kHeart, [] { return FullHeart().ToImage(); });
    AddPicture(jobs, P::kHeartHalfLeft, [] { return HeartHalf(true); });
    AddPicture(jobs, P::kHeartHalfRight, [] { return HeartHalf(false); });
    AddPicture(jobs, P::kHeartEmpty, [] { return HeartEmpty(); });

    AddPicture(jobs, P::kCoin, [] { return Coin(); });
    AddPicture(jobs, P::kIconMoney, [] { return IconMoney(); });
    AddPicture(jobs, P::kIconGem, [] { return IconGem(); });
    AddPicture(jobs, P::kIconAltagra, [] { return IconAltagra(); });
    AddPicture(jobs, P::kIconWeaponFragment, [] { return IconWeaponFragment(); });

    // Shared by the released and pressed pictures of a button, so its layout stays put when they
    // are swapped. The rounded corners end 31 px from the left and right sides, inside the 34
    // given.
    const SliceBorder buttonBorder{34, 40, 34, 34};
    AddPicture(
        jobs, P::kButton, [] { return Button(kOrange, false); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonPressed, [] { return Button(kOrange, true); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonBlue, [] { return Button(kBlueButton, false); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonBluePressed, [] { return Button(kBlueButton, true); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonGreen, [] { return Button(kGreenButton, false); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonGreenPressed, [] { return Button(kGreenButton, true); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonRed, [] { return Button(kRedButton, false); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonRedPressed, [] { return Button(kRedButton, true); }, buttonBorder);
    AddPicture(
        jobs, P::kButtonDisabled, [] { return Button(kGreyButton, false); }, buttonBorder);
    AddPicture(jobs, P::kButtonSmall, [] { return RoundButton(112, kOrange, false, false); });
    AddPicture(jobs, P::kButtonSmallPressed, [] { return RoundButton(112, kOrange, true, false); });
    AddPicture(jobs, P::kHammerButton, [] { return RoundButton(320, kRedButton, false, true); });
    AddPicture(jobs, P::kHammerButtonPressed, [] { return RoundButton(320, kRedButton, true, true); });
    AddPicture(jobs, P::kButtonClose, [] { return CloseButton(); });
    AddPicture(
        jobs, P::kTabButton, [] { return TabButton(false); }, SliceBorder{32, 32, 32, 40});
    AddPicture(
        jobs, P::kTabButtonSelected, [] { return TabButton(true); }, SliceBorder{32, 32, 32, 40});
    AddPicture(jobs, P::kToggleOff, [] { return Toggle(false); });
    AddPicture(jobs, P::kToggleOn, [] { return Toggle(true); });

    AddPicture(
        jobs, P::kPanel, [] { return Panel(128, 128, 22.0f, 9.0f, false); }, SliceBorder{40, 40, 40, 40});
    AddPicture(
        jobs, P::kPanelInner, [] { return PanelInner(); }, SliceBorder{28, 28, 28, 28});
    AddPicture(
        jobs, P::kDialog, [] { return Panel(192, 192, 30.0f, 12.0f, true); }, SliceBorder{64, 64, 64, 64});
    AddPicture(
        jobs, P::kDialogTitle, [] { return DialogTitle(); }, SliceBorder{64, 40, 64, 40});
    AddPicture(
        jobs, P::kCounterBar, [] { return CounterBar(); }, SliceBorder{32, 31, 32, 31});
    AddPicture(
        jobs, P::kNamePlate, [] { return NamePlate(); }, SliceBorder{28, 30, 28, 30});
    AddPicture(jobs, P::kWhite, [] { return White(); });

    // The borders take 54 of the 56 rows and 28 columns at each side, which holds the round ends,
    // so the stretching falls on the straight part.
    AddPicture(
        jobs, P::kGaugeFrame, [] { return GaugeFrame(); }, SliceBorder{28, 27, 28, 27});
    AddPicture(jobs, P::kGaugeFill, [] { return GaugeFill(false); });
    AddPicture(jobs, P::kGaugeFillPerfect, [] { return GaugeFill(true); });

    AddPicture(jobs, P::kIconLock, [] { return IconLock(); });
    AddPicture(jobs, P::kIconAuto, [] { return IconAuto(); });
    AddPicture(jobs, P::kIconSkip, [] { return IconSkip(); });
    AddPicture(jobs, P::kIconCollection, [] { return IconCollection(); });
    AddPicture(jobs, P::kIconAd, [] { return IconAd(); });
    AddPicture(jobs, P::kIconSell, [] { return IconSell(); });
    AddPicture(jobs, P::kIconHammer, [] { return IconHammer(); });
    AddPicture(jobs, P::kIconAscension, [] { return IconAscension(); });
    AddPicture(jobs, P::kIconShop, [] { return IconShop(); });
    AddPicture(jobs, P::kIconSettings, [] { return IconSettings(); });
    AddPicture(jobs, P::kIconEventShop, [] { return IconEventShop(); });
    AddPicture(jobs, P::kIconOwned, [] { return IconOwned(); });
    AddPicture(jobs, P::kIconNotYet, [] { return IconNotYet(); });
    AddPicture(jobs, P::kIconUnlock, [] { return IconUnlock(); });
    AddPicture(jobs, P::kIconInfo, [] { return IconInfo(); });
    AddPicture(jobs, P::kIconItems, [] { return IconItems(); });
    AddPicture(jobs, P::kIconAbilities, [] { return IconAbilities(); });

    AddPicture(
        jobs, P::kUnderTabPanel, [] { return WoodFrame(256, 256, kUnderTabWood); }, SliceBorder{72, 72, 72, 72});
    AddPicture(
        jobs, P::kUnderTabHeader, [] { return UnderTabHeader(); }, SliceBorder{64, 40, 64, 40});
    AddPicture(
        jobs, P::kTabBar, [] { return TabBar(); }, SliceBorder{64, 48, 64, 48});
    AddPicture(jobs, P::kTutorialCursor, [] { return TutorialCursor(); });
    AddPicture(
        jobs, P::kQuestPanel, [] { return QuestPanel(); }, SliceBorder{48, 48, 48, 48});
    // Has the same scroll and the same border as the quest panel, so the light laid over a
    // stretched panel is stretched in the same way.
    AddPicture(
        jobs, P::kQuestPanelLit, [] { return ScrollGlow(kQuestScroll); }, SliceBorder{48, 48, 48, 48});
    AddPicture(jobs, P::kIconQuest, [] { return IconQuest(); });
    AddPicture(
        jobs, P::kCostumeEntry, [] { return WoodFrame(300, 160, kCostumeWood); }, SliceBorder{48, 48, 48, 48});
    AddPicture(jobs, P::kRibbonWorn, [] { return RibbonWorn(); });
    AddPicture(jobs, P::kPriceTag, [] { return PriceTag(); });
    AddPicture(jobs, P::kCostumeMark, [] { return CostumeMark(); });
    AddPicture(jobs, P::kIconSword, [] { return IconSword(); });
    AddPicture(jobs, P::kTutorialWave, [] { return TutorialWave(); });

    // These pictures are numbered instead of named, so their jobs are put together by hand with
    // paths ending in 0, 1 and so on; the number is the index into RankPanel's colours.
    for (int rank = 0; rank < P::kRankPanelCount; ++rank) {
        AssetJob job;
        job.path = "Sprites/RankPanels/" + std::to_string(rank);
        // The rank is captured by value, since the loop variable is gone by the time the picture
        // is drawn.
        job.picture = [rank] { return RankPanel(rank); };
        job.border = SliceBorder{40, 40, 40, 40};
        jobs.push_back(std::move(job));
    }
}

}  // namespace Assetgen
