#pragma once

#include <functional>
#include <vector>

#include "canvas.h"
#include "painter.h"
#include "palette.h"

// Drawing pieces shared by several families: metal surfaces, gems, polish.
namespace Assetgen {

// An oriented frame for long objects: u along the axis, v across it (v < 0 is the side
// facing the light for the diagonal weapons).
struct Frame {
    Vec2 origin;
    Vec2 axis;
    Vec2 perp;
    Vec2 W(float u, float v) const { return origin + axis * u + perp * v; }
    float U(Vec2 p) const { return Dot(p - origin, axis); }
    float V(Vec2 p) const { return Dot(p - origin, perp); }
};

Frame MakeFrame(Vec2 origin, Vec2 direction);

// Where a long object lies along a square picture's diagonal, from the lower left (its butt,
// u = 0) to the upper right (u = length).
struct DiagonalPlacement {
    Frame frame;
    float length = 0.0f;
};

// Draws a long object along the diagonal of a size x size picture, long enough that its opaque
// bounds cover at least `minShare` of the side on both axes, and centred. `draw` paints the
// object at a placement onto a fresh canvas; it is called again with a longer or shifted
// placement until the picture fits (a few times at most). A first picture, at `length`, that
// already covers `keepShare` is kept as drawn (a share above 1 always fits and centres). The
// placement used is stored in `placed`.
Canvas FitAlongDiagonal(int size, float length, float minShare, float keepShare,
                        const std::function<Canvas(const DiagonalPlacement&)>& draw,
                        DiagonalPlacement* placed = nullptr);

// Points of a quadratic Bezier from a to c bending towards b, a excluded.
void AppendQuadratic(std::vector<Vec2>& pts, Vec2 a, Vec2 b, Vec2 c, int steps);

// A faceted round gem with its rim, highlight and, if sparkle, a twinkle.
void DrawGem(Canvas& canvas, Vec2 c, float r, Color color, bool sparkle);

// A metal part: the polygon filled with a lit-side/shadow-side gradient across the frame,
// a bevel and a dark line around it.
void DrawMetalPolygon(Canvas& canvas, const std::vector<Vec2>& pts, const Palette::Metal& m, float outline);
void DrawMetalCircle(Canvas& canvas, Vec2 c, float r, const Palette::Metal& m, float outline);
void DrawMetalCapsule(Canvas& canvas, Vec2 a, Vec2 b, float r, const Palette::Metal& m, float outline);

// A shape in a vertical gradient from top to bottom over its box, with a bevel lit from
// the upper left and a dark outline: the look of every interface piece and item icon.
template <class Shape>
void Bevelled(Canvas& c, Box box, const Shape& shape, Color top, Color bottom, float outline, float bevel = 5.0f) {
    Finish f{top,
             bottom,
             Shade(top, 0.35f),
             Shade(bottom, -0.35f),
             bevel,
             static_cast<float>(box.y0),
             static_cast<float>(box.y1)};
    DrawFinished(c, box, shape, f, outline, Palette::kOutline);
}

// Soft white sheen over the upper part of a shape.
template <class Shape>
void Gloss(Canvas& c, Box box, const Shape& shape, float y0, float y1, float strength) {
    FillShape(
        c, box, [&](Vec2 q) { return shape(q) + 3.0f; },
        [&](Vec2 q, float) {
            float t = Clamp01((q.y - y0) / (y1 - y0));
            return WithAlpha(Palette::kHotWhite, strength * (1.0f - t) * (1.0f - t));
        });
}

// A tick drawn as one bevelled polygon, about 78 x 68 px at scale 1 around its centre, with a
// soft sheen on its upper part.
void DrawTick(Canvas& c, Vec2 centre, float scale, Color top, Color bottom, float outline);

// A white bar along x, opaque along its middle and fading over `soft` pixels towards its long
// edges; its round ends lie `end` pixels in from the picture's sides, so that a slicing border
// of that width keeps them round while the middle stretches.
Canvas SoftBar(int width, int height, float end, float soft);

// The last touch of every object sprite: dark outline all around, then an aura of the
// given strength and colour behind it.
Canvas Polish(const Canvas& body, float outline, Color glow, float glowAmount, float glowSigma);

}  // namespace Assetgen
