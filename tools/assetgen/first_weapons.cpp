// The first twelve weapons, "Sprites/Swords/0" to "11": the humble blades a new smith starts
// with, each its own shape so that every level up shows a new weapon. Rusty iron, iron and a
// little bronze; wood, leather and cord in the hand. Each is drawn from the butt (u = 0) to
// the tip (u = L) and then fitted to fill the diagonal of its picture.
#include "first_weapons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "art_kit.h"
#include "noise.h"
#include "prng.h"

namespace Assetgen {

namespace {

using Palette::Metal;
using Profile = std::function<float(float)>;

constexpr int kSize = 256;
// Share of the picture the weapon's bounds cover on both axes.
constexpr float kCover = 0.705f;

// A little duller and darker than the band's metals: these are cheap tools.
constexpr Metal kPlainIron = {Hex(0x343840), Hex(0x6A717B), Hex(0xA7AEB8), Hex(0xE3E8EE), Hex(0xCFE4FF), 0.0f};
constexpr Metal kPolishedIron = {Hex(0x3A414B), Hex(0x7D8894), Hex(0xC3CCD6), Hex(0xF4F8FC), Hex(0xCFE4FF), 0.0f};
constexpr Metal kBluedIron = {Hex(0x1C2230), Hex(0x3D4862), Hex(0x7E8DAE), Hex(0xC9D5EC), Hex(0xAFC8FF), 0.0f};
constexpr Metal kOldBronze = {Hex(0x5A3312), Hex(0xA8722F), Hex(0xDDAE62), Hex(0xFFE0A6), Hex(0xFFC36A), 0.0f};

float Taper(float t, float start, float power) {
    if (t <= start) return 1.0f;
    float x = Clamp01((t - start) / (1.0f - start));
    return std::pow(std::max(0.0f, 1.0f - std::pow(x, power)), 0.5f + 0.5f * power);
}

// A narrow dip of `depth` pixels centred on t = at: a nick in an edge.
float Nick(float t, float at, float width, float depth) {
    float x = (t - at) / width;
    return depth * std::exp(-x * x);
}

// The centre line of a blade as a polyline, base to tip; v is measured along its normal,
// positive on the edge side (lower right for a straight blade on the diagonal).
class Spine {
public:
    explicit Spine(std::vector<Vec2> pts) : pts_(std::move(pts)) {
        acc_.push_back(0.0f);
        for (size_t i = 1; i < pts_.size(); ++i) acc_.push_back(acc_.back() + Length(pts_[i] - pts_[i - 1]));
    }

    float length() const { return acc_.back(); }

    Vec2 At(float t) const {
        float s = Clamp01(t) * length();
        size_t i = 1;
        while (i + 1 < pts_.size() && acc_[i] < s) ++i;
        float seg = std::max(acc_[i] - acc_[i - 1], 1e-6f);
        return Lerp(pts_[i - 1], pts_[i], Clamp01((s - acc_[i - 1]) / seg));
    }

    Vec2 Normal(float t) const {
        const float e = 0.01f;
        return Perp(Normalized(At(std::min(1.0f, t + e)) - At(std::max(0.0f, t - e))));
    }

    struct Local {
        float t;
        float v;
    };

    Local Project(Vec2 q) const {
        float best = 1e30f;
        Local out{0.0f, 0.0f};
        for (size_t i = 1; i < pts_.size(); ++i) {
            Vec2 a = pts_[i - 1], ab = pts_[i] - a;
            float len2 = std::max(Dot(ab, ab), 1e-9f);
            float h = Clamp01(Dot(q - a, ab) / len2);
            Vec2 foot = a + ab * h;
            float dist = Dot(q - foot, q - foot);
            if (dist < best) {
                best = dist;
                out.t = (acc_[i - 1] + h * std::sqrt(len2)) / length();
                out.v = Dot(q - foot, Perp(Normalized(ab)));
            }
        }
        return out;
    }

private:
    std::vector<Vec2> pts_;
    std::vector<float> acc_;
};

Spine StraightSpine(const Frame& F, float u0, float u1) { return Spine({F.W(u0, 0.0f), F.W(u1, 0.0f)}); }

// Outline of a shape around a spine: `back` half widths on the v < 0 side, `front` on the other.
std::vector<Vec2> AroundSpine(const Spine& s, const Profile& back, const Profile& front, int n = 60) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(s.At(t) - s.Normal(t) * back(t));
    }
    for (int i = n; i >= 0; --i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(s.At(t) + s.Normal(t) * front(t));
    }
    return pts;
}

std::vector<Vec2> InFrame(const Frame& F, std::initializer_list<Vec2> uv) {
    std::vector<Vec2> pts;
    pts.reserve(uv.size());
    for (Vec2 p : uv) pts.push_back(F.W(p.x, p.y));
    return pts;
}

struct BladeLook {
    const Metal* metal = &kPlainIron;
    bool doubleEdged = true;  // else the edge is on the front (v > 0) and the back is dull
    float grind = 0.35f;      // single-edged: share of the edge side that is the bevel
    float rust = 0.0f;        // 0 to 1, how much of the flat is rusted
    float scale = 0.0f;       // 0 to 1, dark forge scale left on the flat
    float verdigris = 0.0f;
    float fuller = 0.0f;    // groove half width as a share of the mean half width; 0 for none
    float fullerAt = 0.0f;  // groove centre as a share of the half width (negative: towards the back)
    float fullerFrom = 0.05f;
    float fullerTo = 0.6f;
    float gleamAt = 0.35f;
    uint32_t seed = 1;
    // A round hole through the blade (a cleaver's): centre and radius; radius 0 for none.
    Vec2 hole{0.0f, 0.0f};
    float holeR = 0.0f;
};

void DrawBlade(Canvas& c, const Spine& spine, const Profile& back, const Profile& front, const BladeLook& look) {
    const Metal& m = *look.metal;
    std::vector<Vec2> pts = AroundSpine(spine, back, front);
    auto shape = [&](Vec2 q) {
        float d = Sdf::Polygon(q, pts);
        if (look.holeR > 0.0f) d = Sdf::Subtract(d, Sdf::Circle(q, look.hole, look.holeR));
        return d;
    };
    const float len = spine.length();
    FillOutlined(
        c, BoxOf(pts, 2.0f), shape,
        [&](Vec2 q, float d) {
            Spine::Local l = spine.Project(q);
            float t = Clamp01(l.t), v = l.v;
            float hb = std::max(back(t), 0.01f), hf = std::max(front(t), 0.01f);
            float half = v < 0.0f ? hb : hf;
            float across = std::min(1.0f, std::fabs(v) / half);
            bool lit = v < 0.0f;
            bool onFlat = true;
            Color base;
            if (look.doubleEdged) {
                Color litFace = MixColor(m.light, m.mid, 0.3f + 0.35f * across);
                Color darkFace = MixColor(m.mid, m.dark, 0.25f + 0.45f * across);
                base = MixColor(darkFace, litFace, Clamp01(0.5f - v));
                if (std::fabs(v) < 0.8f && t < 0.97f) base = MixColor(base, m.edge, 0.3f);
                onFlat = across < 0.7f;
            } else {
                // The flat runs from the back to the grind line, the bevel from there to the edge.
                float grindV = hf * (1.0f - look.grind);
                if (v < grindV) {
                    float k = Clamp01((v + hb) / (grindV + hb));
                    base = MixColor(m.light, m.mid, 0.2f + 0.55f * k);
                } else {
                    float k = Clamp01((v - grindV) / std::max(hf - grindV, 0.5f));
                    base = MixColor(m.mid, m.light, 0.25f + 0.3f * k);
                    onFlat = false;
                }
                if (std::fabs(v - grindV) < 0.7f) base = MixColor(base, m.dark, 0.35f);
                // The thick back stays dull.
                if (v < 0.0f && -d < 1.8f) base = MixColor(base, m.dark, 0.45f);
            }
            if (look.fuller > 0.0f && t > look.fullerFrom && t < look.fullerTo) {
                float centre = look.fullerAt * (look.fullerAt < 0.0f ? hb : hf);
                float end = std::min((t - look.fullerFrom) / 0.04f, (look.fullerTo - t) / 0.06f);
                float w = look.fuller * 0.5f * (hb + hf) * std::sqrt(Clamp01(end));
                float s = (v - centre) / std::max(w, 0.01f);
                if (std::fabs(s) < 1.0f)
                    base = MixColor(base, s < 0.0f ? m.dark : m.mid, 0.6f * (1.0f - 0.4f * std::fabs(s)));
            }
            float n = FractalNoise(q.x * 0.07f, q.y * 0.07f, look.seed, 4);
            if (look.scale > 0.0f && onFlat) {
                // Mottled, not blotched: the black of the forge left on a cheap blade.
                float k = Smoothstep(0.3f, 0.7f, FractalNoise(q.x * 0.16f, q.y * 0.16f, look.seed + 3, 3));
                base = MixColor(base, Hex(0x26272B), look.scale * (0.45f + 0.4f * k));
            }
            if (look.verdigris > 0.0f) {
                float g = FractalNoise(q.x * 0.09f, q.y * 0.09f, look.seed + 17, 3);
                float k = Smoothstep(0.64f - 0.25f * look.verdigris, 0.7f - 0.25f * look.verdigris, g);
                base = MixColor(base, Hex(0x5E9C80), k * 0.7f * (onFlat ? 1.0f : 0.4f));
            }
            // Sharpened edge: a bright band, brighter on the lit side.
            float edgeW = Clamp(half * 0.3f, 1.5f, 5.0f);
            bool sharp = look.doubleEdged || v > 0.0f;
            if (sharp && -d < edgeW) base = MixColor(base, m.edge, (lit ? 0.8f : 0.5f) * (1.0f - (-d) / edgeW));
            if (look.rust > 0.0f) {
                // Rust keeps off the freshly sharpened edge.
                float fresh = sharp ? Smoothstep(edgeW * 1.6f, edgeW * 0.6f, -d) : 0.0f;
                float k = Smoothstep(0.74f - 0.4f * look.rust, 0.8f - 0.4f * look.rust, n) * (1.0f - fresh);
                float tone = ValueNoise(q.x * 0.3f, q.y * 0.3f, look.seed + 5);
                Color rust = MixColor(Hex(0x6B2E14), Hex(0xB5622C), tone);
                if (HashNoise(static_cast<int>(q.x), static_cast<int>(q.y), look.seed + 9) > 0.9f) {
                    rust = Hex(0x3E1C0C);
                }
                base = MixColor(base, rust, 0.9f * k);
            }
            float along = t * len;
            float gleam = std::exp(-std::pow((along - look.gleamAt * len + v * 1.2f) / (len * 0.06f), 2.0f));
            return MixColor(base, Palette::kHotWhite, gleam * 0.3f);
        },
        1.6f, Palette::kOutline);
}

enum class Wrap { Wood, Leather, Cord, Ribs, Carved };

struct GripLook {
    Wrap wrap = Wrap::Wood;
    Color color = Palette::kWood;
    Color second = Palette::kWoodDark;  // grain lines, gaps between straps
    float pitch = 7.0f;                 // straps, cords and ribs: pixels per turn
    float slant = 0.8f;
    uint32_t seed = 1;
};

// A handle from u0 to u1 with half width half(t) about the line v = centre(t).
void DrawGrip(Canvas& c, const Frame& F, float u0, float u1, const Profile& half, const Profile& centre,
              const GripLook& g) {
    const int n = 40;
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        pts.push_back(F.W(Mix(u0, u1, t), centre(t) - half(t)));
    }
    for (int i = n; i >= 0; --i) {
        float t = static_cast<float>(i) / n;
        pts.push_back(F.W(Mix(u0, u1, t), centre(t) + half(t)));
    }
    auto shape = [&](Vec2 q) { return Sdf::Polygon(q, pts); };
    FillOutlined(
        c, BoxOf(pts, 2.0f), shape,
        [&](Vec2 q, float) {
            float u = F.U(q);
            float t = Clamp01((u - u0) / (u1 - u0));
            float hv = std::max(half(t), 0.5f);
            float w = F.V(q) - centre(t);
            float across = Clamp(w / hv, -1.0f, 1.0f);
            Color base = g.color;
            switch (g.wrap) {
                case Wrap::Wood: {
                    float grain = FractalNoise(u * 0.03f, w * 0.35f, g.seed, 3);
                    base = Shade(g.color, (grain - 0.5f) * 0.7f);
                    float lines = std::fmod(grain * 9.0f, 1.0f);
                    if (lines < 0.12f) base = MixColor(base, g.second, 0.6f);
                    break;
                }
                case Wrap::Leather:
                case Wrap::Cord: {
                    float k = std::fmod(std::fabs(u + w * g.slant), g.pitch) / g.pitch;
                    float gap = g.wrap == Wrap::Cord ? 0.78f : 0.84f;
                    if (k > gap) {
                        base = g.second;
                    } else {
                        float s = k / gap;
                        base = g.wrap == Wrap::Cord ? Shade(g.color, 0.25f * std::sin(kPi * s) - 0.1f)
                                                    : Shade(g.color, 0.18f - 0.3f * s);
                    }
                    break;
                }
                case Wrap::Ribs: {
                    float rib = 0.5f + 0.5f * std::cos(2.0f * kPi * (u - u0) / g.pitch);
                    base = Shade(g.color, 0.22f * rib - 0.12f);
                    if (rib < 0.08f) base = MixColor(base, g.second, 0.7f);
                    break;
                }
                case Wrap::Carved: {
                    float a = std::fmod(std::fabs(u + w * 1.1f), g.pitch),
                          b = std::fmod(std::fabs(u - w * 1.1f + 500.0f), g.pitch);
                    if (a < 1.3f || b < 1.3f) base = g.second;
                    base = Shade(base, (FractalNoise(u * 0.1f, w * 0.3f, g.seed, 2) - 0.5f) * 0.3f);
                    break;
                }
            }
            // Round across: lit above, shaded below, with a soft shine.
            base = Shade(base, -0.45f * across);
            float shine = std::exp(-std::pow((across + 0.5f) / 0.22f, 2.0f));
            return MixColor(base, Palette::kHotWhite, 0.12f * shine);
        },
        1.5f, Palette::kOutline);
}

Profile Constant(float k) {
    return [k](float) { return k; };
}

// A rounded end on a handle profile, so butts are not cut off square.
Profile RoundedButt(Profile p, float share) {
    return [p = std::move(p), share](float t) { return p(t) * std::sqrt(Clamp01(0.2f + 0.8f * t / share)); };
}

void Rivet(Canvas& c, Vec2 at, float r, const Metal& m) {
    DrawMetalCircle(c, at, r, m, 1.0f);
    FillSolid(
        c, BoxAround(at, r, r),
        [&](Vec2 q) {
            return Sdf::Circle(q, at + Vec2{-r * 0.3f, -r * 0.3f}, r * 0.35f);
        },
        WithAlpha(Palette::kHotWhite, 0.8f));
}

// A bar across the weapon at u, bent towards the tip by `bend` at its ends.
std::vector<Vec2> GuardBar(const Frame& F, float u, float span, float bend, float thick, float taper) {
    const int n = 32;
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

// ---- The weapons, u from the butt (0) to the tip (L)

// 0: a pitted kitchen knife found in a ditch: weathered wooden handle, two rivets, twine at
// the neck, a spine that droops to the point and nicks along the edge.
void RustyKnife(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float hilt = 0.40f * L;
    GripLook wood{Wrap::Wood, Hex(0x9A7A58), Hex(0x5A3E27), 7.0f, 0.8f, seed};
    DrawGrip(c, F, 2.0f, hilt, RoundedButt([](float t) { return 8.0f + 1.5f * std::sin(kPi * t); }, 0.08f),
             Constant(0.0f), wood);
    for (float t : {0.32f, 0.68f}) Rivet(c, F.W(Mix(2.0f, hilt, t), -0.5f), 2.6f, Palette::kRustyIron);
    Spine spine({F.W(hilt - 4.0f, 0.0f), F.W(Mix(hilt, L, 0.6f), -0.5f), F.W(L, -4.0f)});
    BladeLook look{&Palette::kRustyIron, false};
    look.rust = 0.8f;
    look.grind = 0.3f;
    look.seed = seed;
    DrawBlade(
        c, spine, [](float t) { return 5.0f * Taper(t, 0.72f, 1.1f); },
        [](float t) {
            return 10.0f * Taper(t, 0.42f, 1.7f) - Nick(t, 0.3f, 0.02f, 2.6f) - Nick(t, 0.55f, 0.015f, 2.0f);
        },
        look);
    GripLook twine{Wrap::Cord, Hex(0xC8B27E), Hex(0x6E5A3A), 3.0f, 0.25f, seed};
    DrawGrip(c, F, hilt - 12.0f, hilt, Constant(9.5f), Constant(0.0f), twine);
}

// 1: a butcher's cleaver: a tall square blade with a hanging hole, black scale on the flat,
// a round wooden handle with an iron ferrule.
void Cleaver(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float hilt = 0.47f * L;
    GripLook wood{Wrap::Wood, Hex(0x6A4426), Hex(0x3A2314), 7.0f, 0.8f, seed};
    DrawGrip(c, F, 2.0f, hilt, RoundedButt(Constant(8.5f), 0.06f), Constant(1.0f), wood);
    BladeLook look{&kPlainIron, false};
    look.grind = 0.22f;
    look.scale = 0.75f;
    look.rust = 0.2f;
    look.seed = seed;
    look.gleamAt = 0.55f;
    look.hole = F.W(L - 15.0f, 3.0f);
    look.holeR = 5.5f;
    const float tall = 27.0f;
    DrawBlade(
        c, StraightSpine(F, hilt - 6.0f, L), Constant(5.0f),
        [tall](float t) {
            float rise = 9.0f + (tall - 9.0f) * Smoothstep(0.0f, 0.14f, t);
            float corner = 7.0f * std::pow(Smoothstep(0.9f, 1.0f, t), 2.0f);
            return rise + 2.0f * std::sin(kPi * t) - corner;
        },
        look);
    DrawMetalPolygon(
        c, InFrame(F, {{hilt - 12.0f, -9.5f}, {hilt - 1.0f, -9.5f}, {hilt - 1.0f, 10.5f}, {hilt - 12.0f, 10.5f}}),
        kPlainIron, 1.4f);
}

// 2: a cook's knife: wide heel, straight spine, a belly rising to the point, polished iron,
// black handle with three bright rivets and a bolster.
void KitchenKnife(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float hilt = 0.34f * L;
    GripLook handle{Wrap::Wood, Hex(0x3A2F2B), Hex(0x1E1816), 7.0f, 0.8f, seed};
    DrawGrip(
        c, F, 2.0f, hilt, RoundedButt([](float t) { return 8.0f + 1.2f * std::sin(kPi * t); }, 0.07f),
        [](float t) { return 2.5f * (1.0f - t) * (1.0f - t); }, handle);
    for (float t : {0.22f, 0.5f, 0.78f}) Rivet(c, F.W(Mix(2.0f, hilt, t), 0.5f), 2.3f, kPolishedIron);
    BladeLook look{&kPolishedIron, false};
    look.grind = 0.5f;
    look.seed = seed;
    look.gleamAt = 0.3f;
    DrawBlade(
        c, StraightSpine(F, hilt + 2.0f, L), [](float t) { return 3.0f * (1.0f - Smoothstep(0.55f, 1.0f, t)); },
        [](float t) { return 22.0f * Taper(t, 0.3f, 1.5f) * (1.0f - 0.12f * t); }, look);
    DrawMetalPolygon(
        c, InFrame(F, {{hilt - 4.0f, -7.5f}, {hilt + 4.0f, -6.0f}, {hilt + 4.0f, 13.0f}, {hilt - 4.0f, 10.5f}}),
        kPolishedIron, 1.4f);
}

// 3: a dagger with a real guard: leaf-shaped double edge, bronze cross and ball pommel,
// leather wrap.
void GuardedDagger(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float guard = 0.3f * L;
    GripLook leather{Wrap::Leather, Hex(0x8A4A24), Hex(0x3A1E10), 7.0f, 0.9f, seed};
    DrawGrip(
        c, F, 10.0f, guard, [](float t) { return 5.5f + 1.2f * std::sin(kPi * t); }, Constant(0.0f), leather);
    BladeLook look{&kPlainIron, true};
    look.rust = 0.2f;
    look.seed = seed;
    auto leaf = [](float t) { return 12.5f * (1.0f + 0.35f * std::sin(kPi * t)) * std::pow(1.0f - t, 0.75f); };
    DrawBlade(c, StraightSpine(F, guard, L), leaf, leaf, look);
    DrawMetalCapsule(c, F.W(guard, -21.0f), F.W(guard, 21.0f), 4.2f, kOldBronze, 1.5f);
    DrawMetalCircle(c, F.W(guard, 0.0f), 5.5f, kOldBronze, 1.4f);
    DrawMetalCircle(c, F.W(8.0f, 0.0f), 8.0f, kOldBronze, 1.5f);
}

// 4: a dirk: long single-edged thrusting blade with file-work on its back, a carved bog-oak
// grip swelling in the middle with brass studs, a flat cap for a pommel and no cross guard.
void Dirk(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float hilt = 0.33f * L;
    GripLook oak{Wrap::Carved, Hex(0x3E3029), Hex(0x1A1410), 6.0f, 1.1f, seed};
    DrawGrip(
        c, F, 9.0f, hilt, [](float t) { return 5.5f + 3.5f * std::sin(kPi * t); }, Constant(0.0f), oak);
    for (float t : {0.25f, 0.5f, 0.75f}) Rivet(c, F.W(Mix(9.0f, hilt, t), 0.0f), 1.8f, kOldBronze);
    BladeLook look{&kPlainIron, false};
    look.grind = 0.3f;
    look.fuller = 0.18f;
    look.fullerAt = -0.35f;
    look.fullerFrom = 0.04f;
    look.fullerTo = 0.55f;
    look.seed = seed;
    DrawBlade(
        c, StraightSpine(F, hilt + 2.0f, L),
        [](float t) {
            float files = t < 0.28f ? 1.3f * (0.5f + 0.5f * std::cos(2.0f * kPi * t * 22.0f)) : 0.0f;
            return 4.5f * Taper(t, 0.7f, 1.2f) - files;
        },
        [](float t) { return 8.5f * (1.0f - 0.45f * t) * Taper(t, 0.82f, 1.3f); }, look);
    DrawMetalPolygon(
        c, InFrame(F, {{hilt - 2.0f, -9.0f}, {hilt + 4.0f, -7.0f}, {hilt + 4.0f, 10.0f}, {hilt - 2.0f, 12.0f}}),
        kPlainIron, 1.4f);
    DrawMetalCapsule(c, F.W(7.0f, -11.0f), F.W(7.0f, 11.0f), 3.8f, kPlainIron, 1.5f);
    DrawMetalCircle(c, F.W(2.5f, 0.0f), 3.5f, kOldBronze, 1.2f);
}

// 5: a stiletto: a needle of a blade, a small cross with ball ends, a thin grip wound with
// dyed cord and an onion pommel.
void Stiletto(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float guard = 0.34f * L;
    GripLook cord{Wrap::Cord, Hex(0xB8403A), Hex(0x4A1410), 3.2f, 0.35f, seed};
    DrawGrip(c, F, 14.0f, guard, Constant(4.6f), Constant(0.0f), cord);
    for (float u : {15.0f, guard - 2.0f}) DrawMetalCapsule(c, F.W(u, -6.0f), F.W(u, 6.0f), 1.8f, kPlainIron, 1.1f);
    BladeLook look{&kBluedIron, true};
    look.seed = seed;
    look.gleamAt = 0.25f;
    DrawBlade(
        c, StraightSpine(F, guard, L), [](float t) { return 4.8f * std::pow(1.0f - t, 0.85f); },
        [](float t) { return 4.8f * std::pow(1.0f - t, 0.85f); }, look);
    DrawMetalCapsule(c, F.W(guard, -16.0f), F.W(guard, 16.0f), 2.6f, kPlainIron, 1.4f);
    for (float v : {-16.0f, 16.0f}) DrawMetalCircle(c, F.W(guard, v), 4.0f, kPlainIron, 1.3f);
    std::vector<Vec2> onion = InFrame(
        F, {{14.0f, -4.0f}, {9.0f, -7.5f}, {4.0f, -5.0f}, {0.5f, 0.0f}, {4.0f, 5.0f}, {9.0f, 7.5f}, {14.0f, 4.0f}});
    DrawMetalPolygon(c, onion, kPlainIron, 1.4f);
}

// 6: a machete: a long blackened blade widening to the tip with a bright ground edge, no
// guard, wooden scales on a full tang with a hooked butt and a lanyard hole.
void Machete(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float hilt = 0.28f * L;
    GripLook scales{Wrap::Wood, Hex(0x5E7A2C), Hex(0x26360F), 7.0f, 0.8f, seed};
    DrawGrip(
        c, F, 1.0f, hilt, [](float t) { return 7.5f + 3.5f * (1.0f - Smoothstep(0.0f, 0.25f, t)); },
        [](float t) { return 4.0f * (1.0f - Smoothstep(0.0f, 0.3f, t)); }, scales);
    for (float t : {0.35f, 0.62f, 0.88f}) Rivet(c, F.W(Mix(1.0f, hilt, t), 0.0f), 2.1f, kOldBronze);
    Vec2 lanyard = F.W(6.0f, 5.0f);
    DrawMetalCircle(c, lanyard, 3.4f, kPlainIron, 1.0f);
    FillSolid(
        c, BoxAround(lanyard, 3, 3), [&](Vec2 q) { return Sdf::Circle(q, lanyard, 1.8f); }, Palette::kOutline);
    BladeLook look{&kPlainIron, false};
    look.grind = 0.3f;
    look.scale = 0.95f;
    look.seed = seed;
    look.gleamAt = 0.6f;
    DrawBlade(
        c, StraightSpine(F, hilt - 3.0f, L), [](float t) { return 3.5f * (1.0f - Smoothstep(0.93f, 1.0f, t)); },
        [](float t) {
            float w = 11.0f + 9.0f * Smoothstep(0.05f, 0.8f, t);
            return w * (1.0f - std::pow(Smoothstep(0.76f, 1.0f, t), 1.4f)) - 3.5f * Smoothstep(0.9f, 1.0f, t);
        },
        look);
}

// 7: a sickle-sword of old bronze: a straight neck, then a crescent hooking forward with its
// edge on the outside of the curve; leather-bound grip and a bronze cap.
void SickleSword(Canvas& c, const Frame& frame, float L, uint32_t seed) {
    float hilt = 0.3f * L;
    // Neck straight along the axis, then an arc hooking towards the back; the edge runs along
    // the outside of the curve.
    float neck = 0.2f * L, arcLen = L - hilt - neck, turn = 1.3f;
    float radius = arcLen / turn;
    std::vector<Vec2> uv = {{hilt - 2.0f, 0.0f}};
    for (int i = 0; i <= 24; ++i) {
        float a = turn * static_cast<float>(i) / 24.0f;
        uv.push_back({hilt + neck + radius * std::sin(a), -radius * (1.0f - std::cos(a))});
    }
    // Turned so that the line from butt to tip, not the handle, lies along the diagonal.
    float chord = std::atan2(uv.back().y, uv.back().x);
    Frame F = frame;
    F.axis = frame.axis * std::cos(chord) - frame.perp * std::sin(chord);
    F.perp = Perp(F.axis);
    GripLook leather{Wrap::Leather, Hex(0x5E3B22), Hex(0x2C1A0E), 9.0f, 0.5f, seed};
    DrawGrip(
        c, F, 8.0f, hilt, [](float t) { return 5.5f + 1.0f * std::sin(kPi * t); }, Constant(0.0f), leather);
    std::vector<Vec2> line;
    line.reserve(uv.size());
    for (Vec2 p : uv) line.push_back(F.W(p.x, p.y));
    Spine spine(std::move(line));
    float ts = (neck + 2.0f) / spine.length();
    BladeLook look{&kOldBronze, false};
    look.grind = 0.4f;
    look.verdigris = 0.45f;
    look.seed = seed;
    look.gleamAt = 0.5f;
    DrawBlade(
        c, spine,
        [ts](float t) {
            float s = Clamp01((t - ts) / (1.0f - ts));
            return 4.0f * (1.0f - std::pow(s, 1.5f));
        },
        [ts](float t) {
            float s = Clamp01((t - ts) / (1.0f - ts));
            float belly = t > ts ? 11.0f * std::sin(kPi * std::pow(s, 0.7f)) : 0.0f;
            return (4.0f + belly) * (1.0f - std::pow(s, 4.0f));
        },
        look);
    DrawMetalCapsule(c, F.W(hilt, -8.0f), F.W(hilt, 8.0f), 3.2f, kOldBronze, 1.4f);
    DrawMetalCapsule(c, F.W(7.0f, -8.5f), F.W(7.0f, 8.5f), 3.8f, kOldBronze, 1.4f);
    DrawMetalCircle(c, F.W(3.0f, 0.0f), 4.0f, kOldBronze, 1.3f);
}

// 8: a leaf-bladed short sword: narrow at the hilt, swelling two thirds of the way up, then
// to the point; a fuller, quillons curving to the blade, a black leather grip, a wheel pommel.
void ShortSword(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float guard = 0.32f * L;
    GripLook leather{Wrap::Leather, Hex(0x3C302C), Hex(0x141010), 6.5f, 0.8f, seed};
    DrawGrip(c, F, 12.0f, guard, Constant(5.5f), Constant(0.0f), leather);
    BladeLook look{&kPlainIron, true};
    look.fuller = 0.22f;
    look.fullerFrom = 0.03f;
    look.fullerTo = 0.5f;
    look.seed = seed;
    look.gleamAt = 0.55f;
    auto half = [](float t) {
        float leaf = 5.0f + 10.0f * std::pow(std::sin(kPi * 0.5f * Clamp01(t / 0.68f)), 2.0f);
        return leaf * Taper(t, 0.68f, 1.4f);
    };
    DrawBlade(c, StraightSpine(F, guard, L), half, half, look);
    DrawMetalPolygon(c, GuardBar(F, guard, 26.0f, 8.0f, 3.6f, 0.35f), kPlainIron, 1.5f);
    for (float v : {-26.0f, 26.0f}) DrawMetalCircle(c, F.W(guard + 8.0f, v), 3.4f, kPlainIron, 1.3f);
    DrawMetalCircle(c, F.W(9.0f, 0.0f), 9.0f, kPlainIron, 1.5f);
    DrawMetalCircle(c, F.W(9.0f, 0.0f), 4.2f, kPolishedIron, 1.0f);
}

// 9: a gladius: a wide blade with parallel edges and a long triangular point, an oval wooden
// hand guard on a bronze plate, a ribbed bone grip and a big ball pommel.
void Gladius(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float guard = 0.22f * L;
    BladeLook look{&kPlainIron, true};
    look.seed = seed;
    // Broad at the hilt, a slight waist, then a long point.
    auto half = [](float t) {
        float waist = 13.0f - 3.0f * std::sin(kPi * Clamp01(t / 0.75f));
        return waist * std::pow(1.0f - Smoothstep(0.6f, 1.0f, t), 0.8f);
    };
    DrawBlade(c, StraightSpine(F, guard + 6.0f, L), half, half, look);
    GripLook bone{Wrap::Ribs, Hex(0xD8C6A0), Hex(0x7A6444), (guard - 26.0f) / 4.0f, 0.0f, seed};
    DrawGrip(c, F, 22.0f, guard - 4.0f, Constant(6.5f), Constant(0.0f), bone);
    Vec2 gc = F.W(guard, 0.0f);
    auto oval = [&](Vec2 q) { return Sdf::Ellipse(Vec2{F.U(q) - guard, F.V(q)}, {0.0f, 0.0f}, {6.5f, 19.0f}); };
    Finish wood{Hex(0xB68C5A), Hex(0x7A5530), Hex(0xE2BE8A), Hex(0x4A2E18), 4.0f, gc.y - 20.0f, gc.y + 20.0f};
    DrawFinished(c, BoxAround(gc, 22.0f, 22.0f), oval, wood, 1.5f, Palette::kOutline);
    DrawMetalCapsule(c, F.W(guard + 7.0f, -15.0f), F.W(guard + 7.0f, 15.0f), 2.3f, kOldBronze, 1.3f);
    Vec2 pc = F.W(12.0f, 0.0f);
    auto ball = [&](Vec2 q) { return Sdf::Ellipse(Vec2{F.U(q) - 12.0f, F.V(q)}, {0.0f, 0.0f}, {10.0f, 13.0f}); };
    DrawFinished(c, BoxAround(pc, 16.0f, 16.0f), ball, wood, 1.5f, Palette::kOutline);
    DrawMetalCircle(c, F.W(1.5f, 0.0f), 3.6f, kOldBronze, 1.2f);
}

// 10: a falchion: a heavy single edge widening towards a clipped tip, a narrow groove along
// the back, drooping quillons, a cross-laced grip and a faceted pommel.
void Falchion(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float guard = 0.27f * L;
    GripLook laced{Wrap::Carved, Hex(0x5A3522), Hex(0x24140A), 5.0f, 1.0f, seed};
    DrawGrip(c, F, 12.0f, guard, Constant(5.5f), Constant(0.0f), laced);
    BladeLook look{&Palette::kIronMetal, false};
    look.grind = 0.35f;
    look.rust = 0.55f;
    look.scale = 0.25f;
    look.fuller = 0.12f;
    look.fullerAt = -0.55f;
    look.fullerFrom = 0.03f;
    look.fullerTo = 0.5f;
    look.seed = seed;
    DrawBlade(
        c, StraightSpine(F, guard, L), [](float t) { return 5.0f - 2.5f * Smoothstep(0.78f, 1.0f, t); },
        [](float t) {
            float w = 9.0f + 12.0f * Smoothstep(0.05f, 0.78f, t);
            return w * (1.0f - std::pow(Smoothstep(0.72f, 1.0f, t), 1.3f)) - 2.5f * Smoothstep(0.9f, 1.0f, t);
        },
        look);
    DrawMetalPolygon(c, GuardBar(F, guard, 21.0f, -6.0f, 3.6f, 0.3f), Palette::kIronMetal, 1.5f);
    std::vector<Vec2> facets;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
        facets.push_back(F.W(8.0f + 8.0f * std::cos(a), 9.0f * std::sin(a)));
    }
    DrawMetalPolygon(c, facets, Palette::kIronMetal, 1.5f);
}

// 11: a wide arming sword: a broad double edge with a long fuller, a long straight cross with
// squared ends, a red leather grip with cord risers and a lens-shaped pommel.
void ArmingSword(Canvas& c, const Frame& F, float L, uint32_t seed) {
    float guard = 0.25f * L;
    GripLook leather{Wrap::Leather, Hex(0x8E3426), Hex(0x3E130C), 6.0f, 0.9f, seed};
    DrawGrip(
        c, F, 14.0f, guard, [](float t) { return 5.5f + 0.8f * std::sin(kPi * t); }, Constant(0.0f), leather);
    BladeLook look{&kPolishedIron, true};
    look.fuller = 0.3f;
    look.fullerFrom = 0.02f;
    look.fullerTo = 0.66f;
    look.seed = seed;
    auto half = [](float t) { return 12.5f * (1.0f - 0.25f * t) * Taper(t, 0.84f, 1.2f); };
    DrawBlade(c, StraightSpine(F, guard, L), half, half, look);
    DrawMetalCapsule(c, F.W(guard, -33.0f), F.W(guard, 33.0f), 4.0f, Palette::kIronMetal, 1.5f);
    for (float v : {-33.0f, 33.0f}) {
        DrawMetalPolygon(c,
                         InFrame(F, {{guard - 5.5f, v - 3.5f},
                                     {guard + 5.5f, v - 3.5f},
                                     {guard + 5.5f, v + 3.5f},
                                     {guard - 5.5f, v + 3.5f}}),
                         Palette::kIronMetal, 1.4f);
    }
    DrawMetalPolygon(c, InFrame(F, {{guard - 5.0f, -6.0f}, {guard + 7.0f, 0.0f}, {guard - 5.0f, 6.0f}}),
                     Palette::kIronMetal, 1.3f);
    std::vector<Vec2> lens = InFrame(
        F, {{14.0f, -4.0f}, {10.0f, -11.0f}, {4.0f, -9.0f}, {0.5f, 0.0f}, {4.0f, 9.0f}, {10.0f, 11.0f}, {14.0f, 4.0f}});
    DrawMetalPolygon(c, lens, Palette::kIronMetal, 1.5f);
}

using DrawFn = void (*)(Canvas&, const Frame&, float, uint32_t);

constexpr DrawFn kWeapons[kFirstWeaponCount] = {RustyKnife, Cleaver,  KitchenKnife, GuardedDagger,
                                                Dirk,       Stiletto, Machete,      SickleSword,
                                                ShortSword, Gladius,  Falchion,     ArmingSword};

}  // namespace

Image RenderFirstWeapon(int level) {
    int index = std::clamp(level, 0, kFirstWeaponCount - 1);
    auto seed = static_cast<uint32_t>(HashText("Sprites/Swords/" + std::to_string(index)));
    Canvas body = FitAlongDiagonal(kSize, 250.0f, kCover, 2.0f, [&](const DiagonalPlacement& at) {
        Canvas c(kSize, kSize);
        kWeapons[index](c, at.frame, at.length, seed);
        return c;
    });
    return Polish(body, 1.8f, Palette::kOutline, 0.0f, 1.0f).ToImage();
}

}  // namespace Assetgen
