#pragma once

#include <vector>

#include "color.h"
#include "image.h"

namespace Assetgen {

// One premultiplied pixel.
struct Pixel {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

enum class BlendMode {
    Over,   // source over destination
    Add,    // light added (glows, sparks)
    Under,  // source behind destination (outlines and halos drawn after the subject)
    MaskIn  // destination kept where the source is opaque (clipping)
};

// Pixel rectangle [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// A floating-point picture being painted; premultiplied so that blurs and composites of
// soft edges do not darken.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Box bounds() const { return {0, 0, width_, height_}; }
    Box Clip(Box box) const;

    Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x]; }
    const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x]; }

    // Lays colour c over pixel (x, y) with the given coverage (0 to 1).
    void Blend(int x, int y, Color c, float coverage, BlendMode mode = BlendMode::Over);
    void Fill(Color c);

    // Draws another canvas onto this one with its top-left corner at (dx, dy).
    void Draw(const Canvas& source, int dx = 0, int dy = 0, float opacity = 1.0f, BlendMode mode = BlendMode::Over);

    // Draws another canvas scaled and rotated (radians, clockwise on screen) so that its
    // point `pivot` lands on `at`; bilinear sampling.
    void DrawTransformed(const Canvas& source, Vec2 pivot, Vec2 at, float scale, float radians, float opacity = 1.0f);

    // Gaussian-like blur (three box passes) of all channels.
    Canvas Blurred(float sigma) const;
    // The shape of this picture (its alpha) filled with one colour.
    Canvas Silhouette(Color c) const;
    // The silhouette grown outwards by radius pixels with a soft edge, in colour c.
    Canvas Dilated(float radius, Color c) const;
    // Scales every channel, alpha included.
    void Fade(float factor);
    // Bilinear enlargement to the given size.
    Canvas Upsampled(int width, int height) const;
    // Box-filtered reduction by an integer factor (for supersampled drawing).
    Canvas Downsampled(int factor) const;
    // Counts pixels whose alpha is above a threshold.
    int CountOpaque(float threshold = 0.5f) const;
    // The smallest box holding every pixel whose alpha is above a threshold; empty (x1 <= x0)
    // when there is none.
    Box OpaqueBounds(float threshold = 0.5f) const;

    Image ToImage() const;
    static Canvas FromImage(const Image& image);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace Assetgen
