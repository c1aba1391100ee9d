// The blacksmith, one look per costume: "Sprites/Characters/<c>/head", "/body" and
// "/leftArm". The smith faces right, towards the anvil. The anchor points that join the
// parts are in asset_catalog.h.
#include <cmath>
#include <string>

#include "art_kit.h"
#include "asset_catalog.h"
#include "catalog.h"
#include "noise.h"
#include "prng.h"

namespace Assetgen {

namespace {

using namespace Palette;

// Lets the catalogue's anchor points and sizes take part in vector maths.
Vec2 ToVec(AssetCatalog::Point p) { return {p.x, p.y}; }

// Selects the case in RenderHead that paints the headwear. Hood, Ninja and Halo also add a layer
// behind the head, so they appear in two places there.
enum class Hat { None, Bandana, Cap, Helmet, Goggles, HornHelm, Crown, Wizard, Hood, Ninja, Welder, Halo };
// Besides the beard itself this decides the thickness of the brows and whether a mouth is drawn.
enum class Beard { None, Stubble, Full, Braided, Long };
// Decides the clothes on the torso layer, and in RenderBody and RenderArm also the legs, the belt
// or sash, the plates and the cuffs.
enum class Outfit { Apron, Armour, Robe, Overalls };

// The table in CostumeFor fills these members by position, so a member added or moved here has to
// be matched in each row.
struct Costume {
    Color skin;
    // Also colours the beard, and in a darker shade most brows.
    Color hair;
    // Covers the sleeves and the whole robe too, and the wizard's hat.
    Color shirt;
    // Serves as the tabard over armour and as the bib of the overalls.
    Color apron;
    // Used for the apron and tabard edges, and for a robe's front opening, sash and cuffs.
    Color trim;
    // Visible only without a robe, since a robe hides the legs.
    Color pants;
    Color boots;
    // Colours both fists.
    Color glove;
    Hat hat;
    Beard beard;
    Outfit outfit;
    // Paints both forearms in skin colour and adds a rolled-up sleeve to the near arm.
    bool bareForearms;
    // The alpha is handed to Polish a second time as a number, in full for the head and times 0.8
    // for body and arm: 0.7 becomes 0.56 there.
    Color glow;  // alpha 0: none
};

// The index is not checked and must be 0 to 10. Several details are tied to the row number instead
// of a field: the fur of 5, the stars of 6, the eyes and flames of 7, the scarf of 8, the plates
// of 10 and the gold buckles from 4 on. Moving a row therefore moves its colours but not those
// details.
Costume CostumeFor(int index) {
    static const Costume costumes[] = {
        // 0 apprentice: red bandana, leather apron
        {Hex(0xF1C19A), Hex(0x6B3B1F), Hex(0xEBD9B4), Hex(0x7A4A2A), Hex(0xB07A48), Hex(0x4A3528), Hex(0x3A2418),
         Hex(0x8A5A34), Hat::Bandana, Beard::None, Outfit::Apron, true, Hex(0, 0.0f)},
        // 1 journeyman: flat cap, stubble, blue shirt
        {Hex(0xD9A27A), Hex(0x2A1C14), Hex(0x3F6FB0), Hex(0x5A3A22), Hex(0x9A6A3A), Hex(0x3A3A42), Hex(0x2A1C14),
         Hex(0x5A3A22), Hat::Cap, Beard::Stubble, Outfit::Apron, true, Hex(0, 0.0f)},
        // 2 town guard: iron helmet, breastplate, blue tabard
        {Hex(0xE8B48E), Hex(0x8A5A2A), Hex(0x8C929A), Hex(0x2F4F9A), Hex(0xE1A52C), Hex(0x3A3F4A), Hex(0x2A2A30),
         Hex(0x6D737C), Hat::Helmet, Beard::Stubble, Outfit::Armour, false, Hex(0, 0.0f)},
        // 3 master smith: bald, grey beard, goggles, black apron with gold trim
        {Hex(0xD69A72), Hex(0xB8B8B8), Hex(0xB8322A), Hex(0x2A2326), Hex(0xE1A52C), Hex(0x3A2A22), Hex(0x1E1612),
         Hex(0x2A2326), Hat::Goggles, Beard::Full, Outfit::Apron, true, Hex(0, 0.0f)},
        // 4 dwarf lord: horned helmet, braided orange beard
        {Hex(0xE6A884), Hex(0xD2691E), Hex(0x6E4A2A), Hex(0x5A3A22), Hex(0xE1A52C), Hex(0x4A3020), Hex(0x2A1A10),
         Hex(0x6E4A2A), Hat::HornHelm, Beard::Braided, Outfit::Apron, true, Hex(0, 0.0f)},
        // 5 royal smith: crown, purple robe with fur
        {Hex(0xF0C4A0), Hex(0x8A4A1A), Hex(0x6A2A9A), Hex(0x4A1A7A), Hex(0xF1B33B), Hex(0x2A1A3A), Hex(0x1A1020),
         Hex(0xF4EEDC), Hat::Crown, Beard::Stubble, Outfit::Robe, false, Hex(0, 0.0f)},
        // 6 wizard: pointed hat, long white beard, blue robe with stars
        {Hex(0xEAB896), Hex(0xF0F0F0), Hex(0x2A4AB0), Hex(0x1E3488), Hex(0xFFE59A), Hex(0x1A2A60), Hex(0x141A3A),
         Hex(0x2A4AB0), Hat::Wizard, Beard::Long, Outfit::Robe, false, Hex(0x7FB8FF, 0.5f)},
        // 7 flame smith: red hood, glowing eyes, black and fire apron
        {Hex(0xC98A66), Hex(0x1A1010), Hex(0xE0480E), Hex(0x1E1414), Hex(0xFF8A20), Hex(0x2A1A14), Hex(0x140C0A),
         Hex(0x1E1414), Hat::Hood, Beard::None, Outfit::Apron, true, Hex(0xFF6A1A, 0.7f)},
        // 8 shadow: black hood and mask, purple, red scarf
        {Hex(0xE0AC88), Hex(0x141018), Hex(0x3A2A4A), Hex(0x241A30), Hex(0xD02A2A), Hex(0x1E1826), Hex(0x120E16),
         Hex(0x141018), Hat::Ninja, Beard::None, Outfit::Robe, false, Hex(0x9B59E8, 0.35f)},
        // 9 engineer: welding mask, orange overalls, yellow gloves
        {Hex(0xEFB994), Hex(0x5A3A1A), Hex(0xE0E0D8), Hex(0xE07A1A), Hex(0x4A4A50), Hex(0xE07A1A), Hex(0x2A2A2A),
         Hex(0xF0C030), Hat::Welder, Beard::None, Outfit::Overalls, false, Hex(0, 0.0f)},
        // 10 celestial: white and gold armour, halo, golden hair
        {Hex(0xF6D6B8), Hex(0xFFD76A), Hex(0xF4F4FF), Hex(0xF2DFA8), Hex(0xF1B33B), Hex(0xE8E8F4), Hex(0xC89A3A),
         Hex(0xF4F4FF), Hat::Halo, Beard::None, Outfit::Armour, false, Hex(0x7FF4FF, 0.8f)},
    };
    return costumes[index];
}

// A cartoon part: the colour lit from the upper left, bevelled, with a dark outline.
template <class Shape>
void Part(Canvas& c, Box box, const Shape& shape, Color base, float outline = 2.2f) {
    // Derives two lighter and two darker shades from one base colour, so a costume needs a single
    // colour per part. The box's top and bottom go into the finish as well, so the box is more
    // than a bound for the drawing.
    Finish f{Shade(base, 0.12f),         Shade(base, -0.18f),       Shade(base, 0.32f), Shade(base, -0.4f), 6.0f,
             static_cast<float>(box.y0), static_cast<float>(box.y1)};
    DrawFinished(c, box, shape, f, outline, kOutline);
}

void PartCircle(Canvas& c, Vec2 p, float r, Color base, float outline = 2.2f) {
    Part(
        c, BoxAround(p, r, r), [&](Vec2 q) { return Sdf::Circle(q, p, r); }, base, outline);
}

void PartEllipse(Canvas& c, Vec2 p, Vec2 r, Color base, float outline = 2.2f) {
    Part(
        c, BoxAround(p, r.x, r.y), [&](Vec2 q) { return Sdf::Ellipse(q, p, r); }, base, outline);
}

// The union of the boxes around the two end circles is enough, because a capsule never reaches
// beyond its ends.
void PartCapsule(Canvas& c, Vec2 a, Vec2 b, float r, Color base, float outline = 2.2f) {
    Part(
        c, Union(BoxAround(a, r, r), BoxAround(b, r, r)), [&](Vec2 q) { return Sdf::Capsule(q, a, b, r); }, base,
        outline);
}

void PartPolygon(Canvas& c, const std::vector<Vec2>& pts, Color base, float outline = 2.2f) {
    Part(
        c, BoxOf(pts, 1.0f), [&](Vec2 q) { return Sdf::Polygon(q, pts); }, base, outline);
}

void PartBox(Canvas& c, Vec2 centre, Vec2 half, float radius, Color base, float outline = 2.2f) {
    Part(
        c, BoxAround(centre, half.x, half.y), [&](Vec2 q) { return Sdf::RoundBox(q, centre, half, radius); }, base,
        outline);
}

// A flat ellipse without bevel or outline, for pupils, highlights, cheeks and spots. A colour with
// low alpha works as a tint.
void Blob(Canvas& c, Vec2 p, Vec2 r, Color color) {
    FillSolid(
        c, BoxAround(p, r.x, r.y), [&](Vec2 q) { return Sdf::Ellipse(q, p, r); }, color);
}

// Places come from hashing the star's number with the seed, so the same arguments give the same
// pattern on each run. Stars whose centre misses the mask are dropped, which makes count an upper
// limit.
void Stars(Canvas& c, Box area, int count, Color color, uint32_t seed, const Canvas& mask) {
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(area.x0) + HashNoise(i, 1, seed) * static_cast<float>(area.x1 - area.x0);
        float y = static_cast<float>(area.y0) + HashNoise(i, 2, seed) * static_cast<float>(area.y1 - area.y0);
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        // The bounds tests come first because At does not check. The high threshold keeps centres
        // off soft edges, but only the centre is tested, so the points of a star may still stick
        // out.
        if (ix < 0 || iy < 0 || ix >= mask.width() || iy >= mask.height() || mask.At(ix, iy).a < 0.9f) continue;
        std::vector<Vec2> star = Sdf::StarPoints({x, y}, 5, 5.0f, 2.2f);
        FillSolid(
            c, BoxOf(star, 1.0f), [&](Vec2 q) { return Sdf::Polygon(q, star); }, color);
    }
}

// ---- Head (kCharacterHeadSize), face turned to the right.

Image RenderHead(int index) {
    // Paints from back to front: hood or hair behind, neck, face, eyes, beard, headwear. Almost
    // everything is placed relative to the face centre; only the lower end of the neck is tied to
    // the catalogue's anchor, so that the head still meets the body if the face is moved.
    const Costume k = CostumeFor(index);
    const Vec2 size = ToVec(AssetCatalog::kCharacterHeadSize);
    Canvas c(static_cast<int>(size.x), static_cast<int>(size.y));
    // With the radii below, the face covers x 36 to 128 and y 48 to 136.
    const Vec2 face{82.0f, 92.0f};
    const Vec2 faceR{46.0f, 44.0f};
    Color skinShade = Shade(k.skin, -0.2f);

    // Behind the head: hood, long hair, wizard brim back.
    if (k.hat == Hat::Hood || k.hat == Hat::Ninja) {
        // The same two colours are written again in the Hood and Ninja cases further down. They
        // have to agree, or the cloth behind the head will not match the rim in front.
        Color hood = k.hat == Hat::Hood ? Hex(0xB0201A) : Hex(0x1E1A24);
        PartEllipse(c, {face.x - 6.0f, face.y - 8.0f}, {faceR.x + 18.0f, faceR.y + 22.0f}, hood);
        // The loose end of the cloth hangs on the left, behind a head that looks right.
        std::vector<Vec2> tail = {
            {face.x - 50.0f, face.y - 20.0f}, {face.x - 70.0f, face.y + 40.0f}, {face.x - 30.0f, face.y + 50.0f}};
        PartPolygon(c, tail, Shade(hood, -0.15f));
    }
    if (k.hat == Hat::Halo) {
        // Painted before the face, so only a fringe shows: it reaches left to x 18 and down to y
        // 168, while the face ends at 36 and 136.
        PartEllipse(c, {face.x - 10.0f, face.y + 12.0f}, {faceR.x + 8.0f, faceR.y + 20.0f}, k.hair);
    }
    // Neck and ear.
    PartCapsule(c, {face.x - 6.0f, face.y + 30.0f},
                {AssetCatalog::kCharacterHeadNeck.x, AssetCatalog::kCharacterHeadNeck.y - 6.0f}, 15.0f, skinShade);
    // Painted after the neck to cover its upper end.
    PartEllipse(c, face, faceR, k.skin);
    PartEllipse(c, {face.x - 38.0f, face.y + 4.0f}, {9.0f, 12.0f}, k.skin);
    Blob(c, {face.x - 37.0f, face.y + 5.0f}, {4.0f, 6.0f}, skinShade);

    // Eyes look towards the anvil.
    bool glowingEyes = index == 7;
    // The eyes sit at x 90 and 116, both right of the face centre at 82, which is what turns the
    // face to the side.
    for (int e = 0; e < 2; ++e) {
        Vec2 eye{face.x + 8.0f + static_cast<float>(e) * 26.0f, face.y + 2.0f};
        if (glowingEyes) {
            // The glow goes down first so that the bright core stays crisp on top of it.
            RadialGlow(c, eye, 14.0f, WithAlpha(kFire, 0.9f), 1.5f);
            Blob(c, eye, {5.0f, 4.0f}, Hex(0xFFF2A0));
        } else {
            Blob(c, eye, {5.5f, 7.5f}, kOutline);
            Blob(c, {eye.x + 1.8f, eye.y - 2.5f}, {2.0f, 2.4f}, Hex(0xFFFFFF));
        }
        // Brows, bushy for the bearded.
        float thick = k.beard == Beard::Full || k.beard == Beard::Long || k.beard == Beard::Braided ? 4.0f : 2.8f;
        Vec2 b0{eye.x - 8.0f, eye.y - 15.0f}, b1{eye.x + 7.0f, eye.y - 17.0f};
        // Brows are a fifth darker than the hair, except with goggles, where they keep the hair
        // colour as it is.
        Color brow = k.hat == Hat::Goggles ? k.hair : Shade(k.hair, -0.2f);
        FillSolid(
            c, Union(BoxAround(b0, 6, 6), BoxAround(b1, 6, 6)), [&](Vec2 q) { return Sdf::Capsule(q, b0, b1, thick); },
            brow);
    }
    // Nose and cheek.
    PartEllipse(c, {face.x + 44.0f, face.y + 14.0f}, {9.0f, 8.0f}, k.skin, 2.0f);
    Blob(c, {face.x + 22.0f, face.y + 20.0f}, {8.0f, 5.0f}, WithAlpha(Hex(0xFF7A6A), 0.35f));
    // A full beard covers this spot and gets a moustache instead, so the mouth is painted only
    // without one.
    if (k.beard == Beard::None || k.beard == Beard::Stubble) {
        Vec2 m0{face.x + 18.0f, face.y + 30.0f}, m1{face.x + 34.0f, face.y + 28.0f};
        FillSolid(
            c, Union(BoxAround(m0, 4, 4), BoxAround(m1, 4, 4)), [&](Vec2 q) { return Sdf::Capsule(q, m0, m1, 1.8f); },
            kOutlineSoft);
    }

    // Beards.
    switch (k.beard) {
        case Beard::Stubble:
            // The overlap with the face ellipse stops the stubble at the jaw line, and the low
            // alpha lets the skin show through.
            FillShape(
                c, BoxAround({face.x + 6.0f, face.y + 30.0f}, 46.0f, 20.0f),
                [&](Vec2 q) {
                    return Sdf::Intersect(Sdf::Ellipse(q, face, faceR),
                                          Sdf::Ellipse(q, {face.x + 8.0f, face.y + 40.0f}, {40.0f, 18.0f}));
                },
                [&](Vec2, float) { return WithAlpha(k.hair, 0.35f); });
            break;
        case Beard::Full:
        case Beard::Braided:
        case Beard::Long: {
            // Sets how far the tip hangs below y 122: the long beard ends at 178, the braided one
            // at 166 and the full one at 156.
            float len = k.beard == Beard::Long ? 56.0f : (k.beard == Beard::Braided ? 44.0f : 34.0f);
            std::vector<Vec2> beard = {{face.x - 34.0f, face.y + 4.0f}, {face.x + 44.0f, face.y + 18.0f}};
            // One curve runs from the cheek down to the tip and the next returns to the starting
            // point, closing the outline.
            AppendQuadratic(beard, beard.back(), {face.x + 40.0f, face.y + 40.0f + len * 0.5f},
                            {face.x + 6.0f, face.y + 30.0f + len}, 10);
            AppendQuadratic(beard, beard.back(), {face.x - 30.0f, face.y + 30.0f + len * 0.7f},
                            {face.x - 34.0f, face.y + 4.0f}, 10);
            PartPolygon(c, beard, k.hair);
            // Moustache over the mouth.
            PartEllipse(c, {face.x + 26.0f, face.y + 26.0f}, {18.0f, 7.0f}, Shade(k.hair, 0.08f), 1.8f);
            if (k.beard == Beard::Braided) {
                // Each braid is three overlapping circles, 9 apart with radius 6, each darker than
                // the last. With the beard tip at y 166 they lie at 172, 181 and 190, and the gold
                // band closes the braid at 198.
                for (int i = 0; i < 2; ++i) {
                    Vec2 top{face.x - 4.0f + static_cast<float>(i) * 20.0f, face.y + 30.0f + len};
                    for (int s = 0; s < 3; ++s)
                        PartCircle(c, {top.x, top.y + 6.0f + static_cast<float>(s) * 9.0f}, 6.0f,
                                   Shade(k.hair, -0.05f * static_cast<float>(s)), 1.6f);
                    PartBox(c, {top.x, top.y + 32.0f}, {5.0f, 3.0f}, 1.5f, kGold, 1.4f);
                }
            }
            break;
        }
        case Beard::None:
            break;
    }

    // Headwear and hair on top.
    Vec2 crown{face.x - 4.0f, face.y - 30.0f};
    // Comes after the face and beard so that headwear overlaps them. Most cases paint hair first
    // and the hat over it. There is no default case, so a new Hat value paints nothing until it
    // gets one here.
    switch (k.hat) {
        case Hat::None:
            break;
        case Hat::Bandana: {
            std::vector<Vec2> hair = {{face.x - 46.0f, face.y - 2.0f},
                                      {face.x - 40.0f, face.y - 38.0f},
                                      {face.x + 30.0f, face.y - 44.0f},
                                      {face.x + 36.0f, face.y - 26.0f},
                                      {face.x - 30.0f, face.y - 18.0f}};
            PartPolygon(c, hair, k.hair);
            // The face ellipse grown by 3, cut down to a strip from y 38 to 70, so the cloth
            // follows the curve of the head.
            auto band = [&](Vec2 q) {
                return Sdf::Intersect(Sdf::Ellipse(q, {face.x, face.y - 8.0f}, {faceR.x + 3.0f, faceR.y + 3.0f}),
                                      Sdf::RoundBox(q, {face.x, face.y - 38.0f}, {60.0f, 16.0f}, 2.0f));
            };
            Part(c, BoxAround({face.x, face.y - 40.0f}, 56.0f, 22.0f), band, kRed);
            PartPolygon(
                c,
                {{face.x - 44.0f, face.y - 30.0f}, {face.x - 66.0f, face.y - 22.0f}, {face.x - 58.0f, face.y - 6.0f}},
                kRedDark);
            // The remainder moves every second dot down by 6: the heights are 52, 58, 52, 58.
            for (int i = 0; i < 4; ++i)
                Blob(c,
                     {face.x - 24.0f + 16.0f * static_cast<float>(i),
                      face.y - 40.0f + static_cast<float>((i % 2)) * 6.0f},
                     {2.5f, 2.5f}, Hex(0xFFFFFF, 0.9f));
            break;
        }
        case Hat::Cap: {
            // The cap's colours are fixed here and do not come from the costume. The peak is
            // shifted 40 to the right, the way the face looks, and the band is painted last to
            // cover the seam between them.
            PartEllipse(c, {face.x - 2.0f, face.y - 36.0f}, {50.0f, 24.0f}, Hex(0x5A6A4A));
            PartEllipse(c, {face.x + 40.0f, face.y - 26.0f}, {26.0f, 7.0f}, Hex(0x4A5A3A));
            PartBox(c, {face.x - 2.0f, face.y - 24.0f}, {46.0f, 5.0f}, 3.0f, Hex(0x3A4A2A), 1.8f);
            break;
        }
        case Hat::Helmet: {
            // An ellipse larger than the face, cut off by a box whose lower side lies at y 90. The
            // rim painted later, from about y 83 to 93, hides that straight cut.
            auto dome = [&](Vec2 q) {
                return Sdf::Intersect(Sdf::Ellipse(q, {face.x, face.y - 6.0f}, {faceR.x + 8.0f, faceR.y + 10.0f}),
                                      Sdf::RoundBox(q, {face.x, face.y - 40.0f}, {70.0f, 38.0f}, 0.0f));
            };
            // The nose guard goes down before the dome and rim, which then cover its upper end.
            DrawMetalPolygon(c,
                             {{face.x + 30.0f, face.y - 8.0f},
                              {face.x + 38.0f, face.y - 8.0f},
                              {face.x + 40.0f, face.y + 18.0f},
                              {face.x + 32.0f, face.y + 18.0f}},
                             kIronMetal, 1.8f);
            Box box = BoxAround({face.x, face.y - 40.0f}, 60.0f, 44.0f);
            FillOutlined(
                c, box, dome,
                [&](Vec2 q, float d) {
                    // The sign of the bevel picks the direction: positive moves towards the bright
                    // edge colour, negative towards the dark one. The base under it runs from
                    // light at y 36 to mid at y 86.
                    float s = BevelShade(dome, q, d, 6.0f);
                    Color base = MixColor(kIronMetal.light, kIronMetal.mid, Clamp01((q.y - (face.y - 56.0f)) / 50.0f));
                    return s > 0 ? MixColor(base, kIronMetal.edge, s) : MixColor(base, kIronMetal.dark, -s);
                },
                2.2f, kOutline);
            DrawMetalCapsule(c, {face.x - 54.0f, face.y - 4.0f}, {face.x + 54.0f, face.y - 4.0f}, 5.0f, kIronMetal,
                             1.8f);
            for (int i = 0; i < 5; ++i)
                DrawMetalCircle(c, {face.x - 40.0f + 20.0f * static_cast<float>(i), face.y - 4.0f}, 2.2f, kSilver,
                                1.0f);
            break;
        }
        case Hat::Goggles: {
            // Bald head with a shine and goggles pushed up.
            Blob(c, {face.x - 14.0f, face.y - 30.0f}, {12.0f, 6.0f}, WithAlpha(Hex(0xFFFFFF), 0.35f));
            PartBox(c, {face.x, face.y - 22.0f}, {50.0f, 5.0f}, 3.0f, Hex(0x3A2A22), 1.8f);
            // The glass of radius 8.5 is laid over a metal disc of radius 13, which leaves a ring
            // 4.5 wide as the frame.
            for (int e = 0; e < 2; ++e) {
                Vec2 g{face.x + 4.0f + 28.0f * static_cast<float>(e), face.y - 24.0f};
                DrawMetalCircle(c, g, 13.0f, kBronze, 2.0f);
                Part(
                    c, BoxAround(g, 9, 9), [&](Vec2 q) { return Sdf::Circle(q, g, 8.5f); }, Hex(0x5FD0E0), 1.2f);
                Blob(c, {g.x - 3.0f, g.y - 3.0f}, {3.0f, 2.0f}, Hex(0xFFFFFF, 0.8f));
            }
            break;
        }
        case Hat::HornHelm: {
            // The two passes, -1 and 1, mirror the horn about the face centre. Horns are painted
            // before the dome so that it covers their roots.
            for (int s = -1; s <= 1; s += 2) {
                auto fs = static_cast<float>(s);
                std::vector<Vec2> horn = {{face.x + fs * 30.0f, face.y - 40.0f}, {face.x + fs * 36.0f, face.y - 26.0f}};
                AppendQuadratic(horn, horn.back(), {face.x + fs * 70.0f, face.y - 40.0f},
                                {face.x + fs * 62.0f, face.y - 80.0f}, 10);
                AppendQuadratic(horn, horn.back(), {face.x + fs * 56.0f, face.y - 50.0f},
                                {face.x + fs * 30.0f, face.y - 40.0f}, 10);
                PartPolygon(c, horn, Hex(0xF0E6C8));
            }
            // Built like the plain helmet: the box cuts the ellipse at y 86 and the gold rim
            // centred on y 84 covers the cut.
            auto dome = [&](Vec2 q) {
                return Sdf::Intersect(Sdf::Ellipse(q, {face.x, face.y - 8.0f}, {faceR.x + 6.0f, faceR.y + 8.0f}),
                                      Sdf::RoundBox(q, {face.x, face.y - 42.0f}, {70.0f, 36.0f}, 0.0f));
            };
            Part(c, BoxAround({face.x, face.y - 42.0f}, 60.0f, 40.0f), dome, kBronze.mid);
            DrawMetalCapsule(c, {face.x - 52.0f, face.y - 8.0f}, {face.x + 52.0f, face.y - 8.0f}, 5.5f, kGoldMetal,
                             1.8f);
            DrawGem(c, {face.x, face.y - 36.0f}, 6.0f, Hex(0x3FD06A), false);
            break;
        }
        case Hat::Crown: {
            std::vector<Vec2> hair = {{face.x - 48.0f, face.y + 10.0f}, {face.x - 40.0f, face.y - 36.0f},
                                      {face.x + 34.0f, face.y - 40.0f}, {face.x + 40.0f, face.y - 20.0f},
                                      {face.x - 30.0f, face.y - 22.0f}, {face.x - 34.0f, face.y + 12.0f}};
            PartPolygon(c, hair, k.hair);
            // The outline rises to three tips, the middle one 8 higher than the others, with two
            // notches between them. The gems below are placed from the same centre, so they move
            // with the crown.
            std::vector<Vec2> crownPts = {{crown.x - 36.0f, crown.y + 4.0f},  {crown.x - 40.0f, crown.y - 28.0f},
                                          {crown.x - 20.0f, crown.y - 12.0f}, {crown.x, crown.y - 36.0f},
                                          {crown.x + 20.0f, crown.y - 12.0f}, {crown.x + 40.0f, crown.y - 28.0f},
                                          {crown.x + 36.0f, crown.y + 4.0f}};
            DrawMetalPolygon(c, crownPts, kGoldMetal, 2.2f);
            DrawGem(c, {crown.x, crown.y - 8.0f}, 6.5f, kRed, true);
            DrawGem(c, {crown.x - 22.0f, crown.y - 4.0f}, 4.5f, kBlue, false);
            DrawGem(c, {crown.x + 22.0f, crown.y - 4.0f}, 4.5f, kGreen, false);
            break;
        }
        case Hat::Wizard: {
            std::vector<Vec2> hat = {{face.x - 40.0f, face.y - 22.0f}};
            AppendQuadratic(hat, hat.back(), {face.x - 10.0f, face.y - 70.0f}, {face.x + 50.0f, face.y - 88.0f}, 12);
            AppendQuadratic(hat, hat.back(), {face.x + 18.0f, face.y - 60.0f}, {face.x + 40.0f, face.y - 22.0f}, 12);
            // The hat gets a layer of its own because the layer doubles as the mask for the stars.
            // Masked by the main canvas, stars in the corners of the hat's box could land on the
            // face.
            Canvas hatLayer(c.width(), c.height());
            PartPolygon(hatLayer, hat, k.shirt);
            Stars(hatLayer, BoxOf(hat, 0.0f), 14, kGoldLight, 61u, hatLayer);
            c.Draw(hatLayer);
            // Painted after the hat so that the brim hides its straight lower edge at y 70.
            PartEllipse(c, {face.x, face.y - 22.0f}, {64.0f, 10.0f}, Shade(k.shirt, -0.1f));
            break;
        }
        case Hat::Hood: {
            Color hood = Hex(0xB0201A);
            // The opening is shifted 14 right and 18 down from the centre of the hood, so the
            // cloth is widest at the back and top and leaves the face free.
            auto rim = [&](Vec2 q) {
                return Sdf::Subtract(
                    Sdf::Ellipse(q, {face.x - 4.0f, face.y - 6.0f}, {faceR.x + 16.0f, faceR.y + 18.0f}),
                    Sdf::Ellipse(q, {face.x + 10.0f, face.y + 12.0f}, {faceR.x + 2.0f, faceR.y + 4.0f}));
            };
            Part(c, BoxAround({face.x, face.y - 10.0f}, 70.0f, 70.0f), rim, hood);
            for (int i = 0; i < 3; ++i) {
                Vec2 e{face.x - 20.0f + 22.0f * static_cast<float>(i),
                       face.y - 44.0f + static_cast<float>((i % 2)) * 8.0f};
                RadialGlow(c, e, 9.0f, WithAlpha(kFire, 0.6f), 1.5f);
            }
            break;
        }
        case Hat::Ninja: {
            Color cloth = Hex(0x1E1A24);
            // Leaves only a slot open, y 81 to 107, around the eyes at y 94. The cloth below it
            // covers the mouth that was painted earlier.
            auto rim = [&](Vec2 q) {
                return Sdf::Subtract(
                    Sdf::Ellipse(q, {face.x - 2.0f, face.y - 6.0f}, {faceR.x + 12.0f, faceR.y + 14.0f}),
                    Sdf::RoundBox(q, {face.x + 20.0f, face.y + 2.0f}, {40.0f, 13.0f}, 8.0f));
            };
            Part(c, BoxAround({face.x, face.y}, 66.0f, 66.0f), rim, cloth);
            PartPolygon(
                c,
                {{face.x - 50.0f, face.y - 10.0f}, {face.x - 78.0f, face.y - 4.0f}, {face.x - 70.0f, face.y + 10.0f}},
                kRed, 1.8f);
            break;
        }
        case Hat::Welder: {
            std::vector<Vec2> hair = {{face.x - 46.0f, face.y + 2.0f},
                                      {face.x - 38.0f, face.y - 38.0f},
                                      {face.x + 30.0f, face.y - 42.0f},
                                      {face.x + 36.0f, face.y - 24.0f},
                                      {face.x - 32.0f, face.y - 20.0f}};
            PartPolygon(c, hair, k.hair);
            // The mask is worn pushed up: it spans y 28 to 64, well above the eyes. The strap is
            // painted after it and runs down the side of the head.
            PartBox(c, {face.x - 2.0f, face.y - 46.0f}, {44.0f, 18.0f}, 10.0f, Hex(0x4A4A50));
            PartBox(c, {face.x + 8.0f, face.y - 48.0f}, {22.0f, 8.0f}, 3.0f, Hex(0x2A6A3A), 1.6f);
            Blob(c, {face.x + 2.0f, face.y - 50.0f}, {8.0f, 2.0f}, Hex(0x9AFFC0, 0.7f));
            PartCapsule(c, {face.x - 40.0f, face.y - 36.0f}, {face.x - 42.0f, face.y + 6.0f}, 4.0f, Hex(0x4A4A50),
                        1.6f);
            break;
        }
        case Hat::Halo: {
            std::vector<Vec2> hair = {{face.x - 48.0f, face.y + 24.0f}, {face.x - 44.0f, face.y - 38.0f},
                                      {face.x + 36.0f, face.y - 44.0f}, {face.x + 42.0f, face.y - 20.0f},
                                      {face.x - 26.0f, face.y - 22.0f}, {face.x - 30.0f, face.y + 24.0f}};
            PartPolygon(c, hair, k.hair);
            Vec2 hc{face.x, face.y - 64.0f};
            RadialGlow(c, hc, 44.0f, WithAlpha(kGoldLight, 0.5f), 1.6f);
            // Stretching y by 3.2 before measuring turns a circle into a flat ring, 34 wide to
            // each side but only about 10.6 high. The stretched value is no true distance, as it
            // grows too fast vertically; halving it evens this out at the cost of softer sides.
            auto ring = [&](Vec2 q) {
                Vec2 l{(q.x - hc.x), (q.y - hc.y) * 3.2f};
                return (std::fabs(Length(l) - 34.0f) - 4.5f) / 2.0f;
            };
            FillSolid(c, BoxAround(hc, 42.0f, 16.0f), ring, kGoldLight);
            break;
        }
    }
    // Comes after the headwear so that the tuft lies over the strap of the goggles.
    if (k.hat == Hat::Goggles || k.hat == Hat::None) {
        // Side hair.
        PartEllipse(c, {face.x - 40.0f, face.y - 12.0f}, {8.0f, 12.0f}, k.hair, 1.8f);
    }
    // Runs on the finished drawing, so the glow belongs to the whole head. Costumes without one
    // pass a strength of 0.
    Canvas out = Polish(c, 1.0f, k.glow, k.glow.a, 8.0f);
    return out.ToImage();
}

// ---- Body (kCharacterBodySize): torso, belt, apron or robe, legs, the far arm.

Image RenderBody(int index) {
    // Paints from back to front: far arm, legs, torso with its clothes, belt, neck opening. The
    // later parts hide the joints of the earlier ones, so the order matters.
    const Costume k = CostumeFor(index);
    const Vec2 size = ToVec(AssetCatalog::kCharacterBodySize);
    Canvas c(static_cast<int>(size.x), static_cast<int>(size.y));
    const float cx = size.x * 0.5f;
    const Vec2 neck = ToVec(AssetCatalog::kCharacterBodyNeck);
    // Horizontal places follow the canvas width through cx, but heights are fixed pixel rows apart
    // from those tied to the neck anchor. A different canvas height would need these numbers
    // changed too.
    const float hips = 168.0f, feet = 214.0f;
    bool robe = k.outfit == Outfit::Robe;

    // Far arm, behind the torso, resting on the hip.
    Vec2 farShoulder{cx - 34.0f, 66.0f};
    // The darker sleeve sets the far arm back from the torso; the skin and glove of that arm are
    // darkened as well.
    Color farSleeve = Shade(k.shirt, -0.25f);
    // Upper arm and forearm share the point at y 118, which forms the elbow, bent so that the hand
    // comes back to the hip.
    PartCapsule(c, farShoulder, {cx - 44.0f, 118.0f}, 14.0f, farSleeve);
    PartCapsule(c, {cx - 44.0f, 118.0f}, {cx - 30.0f, 150.0f}, 12.0f,
                k.bareForearms ? Shade(k.skin, -0.15f) : farSleeve);
    PartCircle(c, {cx - 28.0f, 154.0f}, 12.0f, Shade(k.glove, -0.15f));

    // Legs and boots.
    if (!robe) {
        // The first leg is the far one and therefore darker. Boots sit 8 to the right of the leg
        // so that the toes point towards the anvil.
        for (int l = 0; l < 2; ++l) {
            float x = cx - 18.0f + 34.0f * static_cast<float>(l);
            // Starts 12 above the hips, where the torso painted later covers the top of the leg.
            PartCapsule(c, {x, hips - 12.0f}, {x + 2.0f, feet - 14.0f}, 14.0f,
                        l == 0 ? Shade(k.pants, -0.15f) : k.pants);
            PartBox(c, {x + 8.0f, feet - 6.0f}, {20.0f, 11.0f}, 8.0f, k.boots);
        }
    } else {
        // Under a robe only the boots are needed. They reach down to y 218 and the hem ends near
        // 212, so just the soles show.
        for (int l = 0; l < 2; ++l)
            PartBox(c, {cx - 10.0f + 34.0f * static_cast<float>(l), feet - 6.0f}, {20.0f, 10.0f}, 8.0f, k.boots);
    }

    // Torso (and the robe's skirt).
    float bottom = robe ? feet - 10.0f : hips;
    std::vector<Vec2> torso = {{cx - 44.0f, neck.y + 20.0f}, {cx + 44.0f, neck.y + 20.0f}, {cx + 48.0f, 80.0f},
                               {cx + 40.0f, bottom},         {cx - 40.0f, bottom},         {cx - 48.0f, 80.0f}};
    if (robe) {
        // Entries 3 and 4 are the bottom corners, moved out to flare the skirt, a little more to
        // the right. The points of the torso must keep their order for this to hold.
        torso[3] = {cx + 58.0f, bottom};
        torso[4] = {cx - 54.0f, bottom};
    }
    // Kept apart from the main canvas because its alpha is the mask for the robe's stars; on the
    // main canvas the arm and boots would count as cloth too.
    Canvas torsoLayer(c.width(), c.height());
    // Subtracting 8 from the distance grows the polygon by 8 and rounds its corners, which is why
    // the box below gets a margin of 10.
    auto torsoShape = [&](Vec2 q) { return Sdf::Polygon(q, torso) - 8.0f; };
    Part(torsoLayer, BoxOf(torso, 10.0f), torsoShape, k.shirt);
    // Scattered before the switch, so the front trim of the robe covers any star that falls on it.
    if (index == 6) Stars(torsoLayer, BoxOf(torso, 0.0f), 22, kGoldLight, 17u, torsoLayer);

    switch (k.outfit) {
        case Outfit::Apron: {
            std::vector<Vec2> apron = {{cx - 30.0f, 76.0f},  {cx + 34.0f, 76.0f},  {cx + 40.0f, 120.0f},
                                       {cx + 44.0f, 200.0f}, {cx - 40.0f, 200.0f}, {cx - 36.0f, 120.0f}};
            // Both straps are painted before the apron, which then hides their lower ends.
            PartCapsule(torsoLayer, {cx - 26.0f, 78.0f}, {cx - 14.0f, neck.y + 16.0f}, 4.0f, Shade(k.apron, -0.2f),
                        1.6f);
            PartCapsule(torsoLayer, {cx + 30.0f, 78.0f}, {cx + 18.0f, neck.y + 16.0f}, 4.0f, Shade(k.apron, -0.2f),
                        1.6f);
            // The apron needs its own layer since the flames are cut to its alpha before it joins
            // the torso.
            Canvas apronLayer(c.width(), c.height());
            auto apronShape = [&](Vec2 q) { return Sdf::Polygon(q, apron) - 4.0f; };
            Part(apronLayer, BoxOf(apron, 6.0f), apronShape, k.apron);
            // Trim, pocket, and for the flame smith, flames licking up from the hem.
            StrokeEdge(
                apronLayer, BoxOf(apron, 6.0f), [&](Vec2 q) { return apronShape(q) + 4.0f; }, 2.5f,
                WithAlpha(k.trim, 0.9f));
            PartBox(apronLayer, {cx + 4.0f, 150.0f}, {18.0f, 12.0f}, 4.0f, Shade(k.apron, -0.12f), 1.6f);
            if (index == 7) {
                Canvas flames(c.width(), c.height());
                // Five tongues stand 17 apart with their feet at y 202. Their tips alternate
                // between y 150 and 138, and the colour alternates with them.
                for (int f = 0; f < 5; ++f) {
                    float x = cx - 34.0f + 17.0f * static_cast<float>(f);
                    std::vector<Vec2> tongue = {{x - 9.0f, 202.0f},
                                                {x + 2.0f, 150.0f - 12.0f * static_cast<float>((f % 2))},
                                                {x + 9.0f, 202.0f}};
                    FillSolid(
                        flames, BoxOf(tongue, 1.0f), [&](Vec2 q) { return Sdf::Polygon(q, tongue) - 2.0f; },
                        f % 2 ? kFlame : kEmber);
                }
                // Cuts the flames to the apron's shape. Both layers have the same size, so each
                // pixel is visited and flames beyond the apron vanish. This has to happen before
                // they are drawn on, since the next line lays them over the apron and its pocket.
                flames.Draw(apronLayer, 0, 0, 1.0f, BlendMode::MaskIn);
                apronLayer.Draw(flames);
            }
            torsoLayer.Draw(apronLayer);
            break;
        }
        case Outfit::Armour: {
            // RenderArm makes the same choice by index; the two have to agree for the arm plates
            // to match the breastplate.
            Palette::Metal plate = index == 10 ? kCelestial : kIronMetal;
            std::vector<Vec2> chest = {
                {cx - 40.0f, 60.0f}, {cx + 40.0f, 60.0f}, {cx + 36.0f, 130.0f}, {cx, 144.0f}, {cx - 36.0f, 130.0f}};
            DrawMetalPolygon(torsoLayer, chest, plate, 2.2f);
            // Starts at y 128, above the breastplate's lowest point at 144, and is painted later,
            // so the cloth overlaps the metal.
            std::vector<Vec2> tabard = {
                {cx - 22.0f, 128.0f}, {cx + 22.0f, 128.0f}, {cx + 26.0f, 204.0f}, {cx - 26.0f, 204.0f}};
            PartPolygon(torsoLayer, tabard, k.apron);
            // The added 4 moves the stroke inwards, leaving a margin of cloth outside the trim.
            StrokeEdge(
                torsoLayer, BoxOf(tabard, 2.0f), [&](Vec2 q) { return Sdf::Polygon(q, tabard) + 4.0f; }, 2.5f, k.trim);
            if (index == 10) {
                DrawGem(torsoLayer, {cx, 96.0f}, 9.0f, kCyan, true);
            } else {
                DrawMetalCircle(torsoLayer, {cx, 96.0f}, 7.0f, kGoldMetal, 1.6f);
            }
            break;
        }
        case Outfit::Robe: {
            // A front opening with trim, and fur for the royal robe.
            std::vector<Vec2> front = {{cx - 6.0f, neck.y + 24.0f},
                                       {cx + 8.0f, neck.y + 24.0f},
                                       {cx + 16.0f, bottom + 6.0f},
                                       {cx - 12.0f, bottom + 6.0f}};
            PartPolygon(torsoLayer, front, k.trim, 1.6f);
            if (index == 5) {
                // The collar is painted over the top of the front opening and hides where it
                // begins.
                PartEllipse(torsoLayer, {cx, neck.y + 26.0f}, {50.0f, 14.0f}, Hex(0xF4F0E8));
                for (int i = 0; i < 6; ++i)
                    Blob(torsoLayer,
                         {cx - 36.0f + 14.0f * static_cast<float>(i),
                          neck.y + 26.0f + static_cast<float>((i % 2)) * 4.0f},
                         {2.0f, 3.0f}, kOutline);
                // The buttons drift right by half a pixel each, along the slanted opening. The
                // last one, at y 140, is partly covered by the sash that is painted later.
                for (int i = 0; i < 5; ++i)
                    DrawMetalCircle(torsoLayer,
                                    {cx + 2.0f + 0.5f * static_cast<float>(i), 84.0f + 14.0f * static_cast<float>(i)},
                                    4.0f, kGoldMetal, 1.2f);
            }
            if (index == 8) {
                // Red scarf.
                PartEllipse(torsoLayer, {cx, neck.y + 22.0f}, {40.0f, 10.0f}, kRed);
                PartPolygon(torsoLayer,
                            {{cx - 30.0f, neck.y + 24.0f}, {cx - 44.0f, neck.y + 70.0f}, {cx - 24.0f, neck.y + 66.0f}},
                            kRedDark);
            }
            break;
        }
        case Outfit::Overalls: {
            // The bib ends at the hip line, where the trousers of the same colour carry on. The
            // silver buttons are painted after the straps to cover where these meet the bib.
            std::vector<Vec2> bib = {
                {cx - 28.0f, 78.0f}, {cx + 30.0f, 78.0f}, {cx + 40.0f, 168.0f}, {cx - 40.0f, 168.0f}};
            PartPolygon(torsoLayer, bib, k.apron);
            PartCapsule(torsoLayer, {cx - 24.0f, 80.0f}, {cx - 30.0f, neck.y + 18.0f}, 5.0f, k.apron, 1.6f);
            PartCapsule(torsoLayer, {cx + 26.0f, 80.0f}, {cx + 30.0f, neck.y + 18.0f}, 5.0f, k.apron, 1.6f);
            DrawMetalCircle(torsoLayer, {cx - 22.0f, 84.0f}, 4.0f, kSilver, 1.2f);
            DrawMetalCircle(torsoLayer, {cx + 24.0f, 84.0f}, 4.0f, kSilver, 1.2f);
            PartBox(torsoLayer, {cx, 112.0f}, {16.0f, 11.0f}, 3.0f, Shade(k.apron, -0.15f), 1.6f);
            break;
        }
    }
    // From here on painting returns to the main canvas, so the belt crosses the apron or tabard
    // instead of lying under it.
    c.Draw(torsoLayer);
    // Belt with buckle (robes tie a sash instead).
    if (!robe) {
        PartBox(c, {cx, 152.0f}, {50.0f, 7.0f}, 3.0f, k.outfit == Outfit::Overalls ? Hex(0x4A4A50) : Hex(0x3A2418),
                1.8f);
        // Robes never get here, so the gold buckle goes to costumes 4, 7, 9 and 10, and the iron
        // one to 0 to 3.
        DrawMetalPolygon(c, {{cx - 8.0f, 145.0f}, {cx + 8.0f, 145.0f}, {cx + 8.0f, 159.0f}, {cx - 8.0f, 159.0f}},
                         index >= 4 ? kGoldMetal : kIronMetal, 1.6f);
        if (k.outfit == Outfit::Overalls) {
            // Three small metal tools, 8 apart, painted over the belt so that they seem to hang
            // from it.
            for (int t = 0; t < 3; ++t)
                PartBox(c, {cx + 24.0f + 8.0f * static_cast<float>(t), 164.0f}, {2.5f, 9.0f}, 1.0f, kIronMetal.mid,
                        1.2f);
        }
    } else {
        PartBox(c, {cx + 2.0f, 146.0f}, {52.0f, 6.0f}, 3.0f, k.trim, 1.8f);
    }
    // The neck opening.
    PartEllipse(c, {neck.x, neck.y + 14.0f}, {18.0f, 8.0f}, Shade(k.skin, -0.2f), 1.8f);
    Canvas out = Polish(c, 1.0f, k.glow, k.glow.a * 0.8f, 8.0f);
    return out.ToImage();
}

// ---- Near arm (kCharacterArmSize), hanging from the shoulder; the hammer sits in the fist.

Image RenderArm(int index) {
    // Paints from the shoulder down, each piece covering the end of the one before. Shoulder and
    // hand come from the catalogue, and the other parts are placed from those two points, so
    // moving an anchor moves the whole arm.
    const Costume k = CostumeFor(index);
    const Vec2 size = ToVec(AssetCatalog::kCharacterArmSize);
    Canvas c(static_cast<int>(size.x), static_cast<int>(size.y));
    const Vec2 shoulder = ToVec(AssetCatalog::kCharacterArmShoulder);
    const Vec2 hand = ToVec(AssetCatalog::kCharacterArmHand);
    // Lies on the straight line between the anchors, so the arm is drawn unbent, with the upper
    // arm slightly shorter than the lower.
    Vec2 elbow = Lerp(shoulder, hand, 0.48f);
    bool armour = k.outfit == Outfit::Armour;
    PartCapsule(c, shoulder, elbow, 15.0f, k.shirt);
    Color fore = k.bareForearms ? k.skin : Shade(k.shirt, -0.05f);
    // Stops 12 above the hand's centre; its round end reaches just past the centre and disappears
    // under the fist, which has radius 15.
    PartCapsule(c, elbow, {hand.x, hand.y - 12.0f}, 13.5f, fore);
    if (k.bareForearms) {
        // Rolled-up sleeve.
        PartBox(c, {elbow.x, elbow.y - 4.0f}, {17.0f, 7.0f}, 6.0f, Shade(k.shirt, 0.05f), 2.0f);
    }
    if (armour) {
        Palette::Metal plate = index == 10 ? kCelestial : kIronMetal;
        DrawMetalPolygon(c,
                         {{shoulder.x - 22.0f, shoulder.y - 6.0f},
                          {shoulder.x + 22.0f, shoulder.y - 6.0f},
                          {shoulder.x + 20.0f, shoulder.y + 22.0f},
                          {shoulder.x - 20.0f, shoulder.y + 22.0f}},
                         plate, 2.0f);
        // One wider than the forearm's 13.5, so no sleeve shows beside the plate. It begins below
        // the elbow and stops above the fist, leaving both joints free.
        DrawMetalCapsule(c, {elbow.x, elbow.y + 10.0f}, {hand.x, hand.y - 24.0f}, 14.5f, plate, 2.0f);
    }
    if (k.outfit == Outfit::Robe) {
        // Wide sleeve cuff.
        PartPolygon(c,
                    {{hand.x - 22.0f, hand.y - 34.0f},
                     {hand.x + 22.0f, hand.y - 34.0f},
                     {hand.x + 18.0f, hand.y - 14.0f},
                     {hand.x - 18.0f, hand.y - 14.0f}},
                    k.trim, 2.0f);
    }
    // The fist, closed around the handle.
    PartCircle(c, hand, 15.0f, k.glove);
    // Three short lines on the right side of the fist, 7 apart from y -8 to +6 around its centre,
    // mark the gaps between the fingers.
    for (int f = 0; f < 3; ++f) {
        Vec2 a{hand.x + 10.0f, hand.y - 8.0f + 7.0f * static_cast<float>(f)},
            b{hand.x + 4.0f, hand.y - 8.0f + 7.0f * static_cast<float>(f)};
        FillSolid(
            c, Union(BoxAround(a, 3, 3), BoxAround(b, 3, 3)), [&](Vec2 q) { return Sdf::Capsule(q, a, b, 1.1f); },
            WithAlpha(kOutline, 0.6f));
    }
    Canvas out = Polish(c, 1.0f, k.glow, k.glow.a * 0.8f, 6.0f);
    return out.ToImage();
}

}  // namespace

// Only queues work: three jobs for each costume, and nothing is rendered until a job's function is
// called. The table in CostumeFor needs at least kCostumeCount rows, as the loop number becomes
// the index there.
void AddCharacters(std::vector<AssetJob>& jobs) {
    for (int costume = 0; costume < AssetCatalog::kCostumeCount; ++costume) {
        std::string base = "Sprites/Characters/" + std::to_string(costume);
        // The lambdas copy the costume number. A reference would dangle, because the functions are
        // kept in the list after the loop variable is gone.
        jobs.push_back({base + "/head", [costume] { return RenderHead(costume); }, nullptr, std::nullopt});
        jobs.push_back({base + "/body", [costume] { return RenderBody(costume); }, nullptr, std::nullopt});
        jobs.push_back({base + "/leftArm", [costume] { return RenderArm(costume); }, nullptr, std::nullopt});
    }
}

}  // namespace Assetgen
