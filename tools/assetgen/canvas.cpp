/*
 * Stores a picture as one row-major vector of premultiplied float pixels and provides painting,
 * compositing, blurring and resampling on it. Colours passed in as Color are straight, so each
 * routine that takes one multiplies by alpha itself, while pixels read from another Canvas are
 * already multiplied. Blend, Fill, Draw, DrawTransformed and Fade change the canvas in place; the
 * other picture operations return a new one. FromImage and ToImage convert at the borders, from
 * and to straight 8-bit RGBA. Colour may pass 1 while painting and is clamped only in ToImage, but
 * alpha has to stay within 0 to 1 because the blend formulas use 1 - alpha.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace Assetgen {

// Both sizes are widened before multiplying so that a large canvas does not overflow int. The
// pixels start fully transparent through Pixel's defaults.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

// A box wholly outside comes back inverted rather than empty at zero: on a canvas 40 wide, x from
// 50 to 60 becomes 50 to 40. Loops that run while x < x1 then do nothing.
Box Canvas::Clip(Box box) const {
    return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width_), std::min(box.y1, height_)};
}

void Canvas::Blend(int x, int y, Color c, float coverage, BlendMode mode) {
    // At does no bounds check, so this test is what lets callers paint shapes that hang over the
    // edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The colour's own alpha and the coverage combine: 0.5 and 0.5 give a = 0.25, and Over then
    // keeps 0.75 of what was there.
    float a = Clamp01(c.a * coverage);
    Pixel& d = At(x, y);
    switch (mode) {
        case BlendMode::Over: {
            float k = 1.0f - a;
            d.r = c.r * a + d.r * k;
            d.g = c.g * a + d.g * k;
            d.b = c.b * a + d.b * k;
            d.a = a + d.a * k;
            break;
        }
        case BlendMode::Add:
            // Colour sums are left unclamped so that overlapping glows keep building up. Alpha is
            // capped, since a value above 1 would turn later 1 - alpha factors negative.
            d.r += c.r * a;
            d.g += c.g * a;
            d.b += c.b * a;
            d.a = std::min(1.0f, d.a + a);
            break;
        case BlendMode::Under: {
            // Only the transparency still left is filled, so an opaque destination does not
            // change.
            float k = 1.0f - d.a;
            d.r += c.r * a * k;
            d.g += c.g * a * k;
            d.b += c.b * a * k;
            d.a += a * k;
            break;
        }
        case BlendMode::MaskIn:
            // The colour of c plays no part here, only its alpha. Pixels that are never passed to
            // Blend keep their value, so this does not clear what lies outside a shape.
            d.r *= a;
            d.g *= a;
            d.b *= a;
            d.a *= a;
            break;
    }
}

// Replaces the contents, alpha included, instead of blending over them.
void Canvas::Fill(Color c) {
    for (Pixel& p : pixels_) p = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// The offset may be negative or run past the edge; rows and columns that miss this canvas are
// skipped. With MaskIn, destination pixels outside the source rectangle are therefore left as they
// are, not erased.
void Canvas::Draw(const Canvas& source, int dx, int dy, float opacity, BlendMode mode) {
    for (int y = 0; y < source.height_; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < source.width_; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            Pixel s = source.At(x, y);
            // Premultiplied pixels need opacity on all four channels; scaling alpha alone would
            // leave the colour too bright for its coverage.
            s.r *= opacity;
            s.g *= opacity;
            s.b *= opacity;
            s.a *= opacity;
            Pixel& d = At(tx, ty);
            switch (mode) {
                case BlendMode::Over: {
                    float k = 1.0f - s.a;
                    d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
                    break;
                }
                case BlendMode::Add:
                    d = {d.r + s.r, d.g + s.g, d.b + s.b, std::min(1.0f, d.a + s.a)};
                    break;
                case BlendMode::Under: {
                    float k = 1.0f - d.a;
                    d = {d.r + s.r * k, d.g + s.g * k, d.b + s.b * k, d.a + s.a * k};
                    break;
                }
                case BlendMode::MaskIn:
                    d = {d.r * s.a, d.g * s.a, d.b * s.a, d.a * s.a};
                    break;
            }
        }
    }
}

// Works backwards: the source corners are transformed to find the area touched, then each target
// pixel in it is mapped back into the source and sampled, which leaves no holes when enlarging.
// The scale must not be zero, as the way back divides by it.
void Canvas::DrawTransformed(const Canvas& source, Vec2 pivot, Vec2 at, float scale, float radians, float opacity) {
    auto w = static_cast<float>(source.width_), h = static_cast<float>(source.height_);
    Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 k : corners) {
        Vec2 p = at + Rotated((k - pivot) * scale, radians);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Rounds outwards and leaves one spare column and row at the exclusive end.
    Box box = Clip({static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                    static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1});
    // Positions outside the source read as transparent, so the picture's border fades out over the
    // bilinear step instead of ending in a hard edge.
    auto sample = [&](int x, int y) -> Pixel {
        if (x < 0 || y < 0 || x >= source.width_ || y >= source.height_) return {};
        return source.At(x, y);
    };
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            // Pixel centres lie at half coordinates, so 0.5 is added here and taken off again
            // before indexing. With no rotation, scale 1 and equal pivot and target, x = 3 gives
            // q.x = 3.5 and fx = 3, an exact copy.
            Vec2 q = Rotated(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - at, -radians) / scale +
                     pivot;
            float fx = q.x - 0.5f, fy = q.y - 0.5f;
            // Needs floor because fx can be negative: -0.25 must give column -1 with weight 0.75,
            // where a plain cast would give column 0.
            int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
            Pixel a = sample(ix, iy), b = sample(ix + 1, iy), c = sample(ix, iy + 1), d = sample(ix + 1, iy + 1);
            auto lerp2 = [&](float pa, float pb, float pc, float pd) {
                return Mix(Mix(pa, pb, tx), Mix(pc, pd, tx), ty) * opacity;
            };
            Pixel s{lerp2(a.r, b.r, c.r, d.r), lerp2(a.g, b.g, c.g, d.g), lerp2(a.b, b.b, c.b, d.b),
                    lerp2(a.a, b.a, c.a, d.a)};
            if (s.a <= 0.0f) continue;
            Pixel& t = At(x, y);
            float k = 1.0f - s.a;
            t = {s.r + t.r * k, s.g + t.g * k, s.b + t.b * k, s.a + t.a * k};
        }
    }
}

namespace {
// One box pass of radius r along rows (stride 1) or columns, outside counted as empty.
void BoxPass(std::vector<Pixel>& data, int width, int height, int r, bool horizontal) {
    if (r <= 0) return;
    int lines = horizontal ? height : width;
    int length = horizontal ? width : height;
    std::vector<Pixel> line(static_cast<size_t>(length));
    // The divisor stays 2r + 1 even where the window hangs over the end, which is how the outside
    // counts as empty and edges fade.
    float norm = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) -> size_t {
            return horizontal ? static_cast<size_t>(l) * width + i : static_cast<size_t>(i) * width + l;
        };
        // The line is copied first because results overwrite data while the original values are
        // still needed for the subtraction below.
        for (int i = 0; i < length; ++i) line[i] = data[idx(i)];
        Pixel sum;
        // Starts with the window of pixel 0, which reaches from 0 to r, or to the end of a shorter
        // line.
        for (int i = 0; i <= std::min(r, length - 1); ++i) {
            sum.r += line[i].r, sum.g += line[i].g, sum.b += line[i].b, sum.a += line[i].a;
        }
        for (int i = 0; i < length; ++i) {
            data[idx(i)] = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
            // Slides the window by one, so the cost does not grow with r. With r = 2 and i = 5 the
            // sum held 3 to 7; it now gains 8 and loses 3.
            int add = i + r + 1, remove = i - r;
            if (add < length) sum.r += line[add].r, sum.g += line[add].g, sum.b += line[add].b, sum.a += line[add].a;
            if (remove >= 0) {
                sum.r -= line[remove].r, sum.g -= line[remove].g, sum.b -= line[remove].b, sum.a -= line[remove].a;
            }
        }
    }
}
}  // namespace

// Recurses while sigma is large: 10 on a 256 pixel square becomes 5 at 128, then 2.5 at 64, where
// the box passes run. Sigma halves each time, so this ends.
Canvas Canvas::Blurred(float sigma) const {
    // Wide blurs are done at half resolution: the result is smooth anyway and four times cheaper.
    if (sigma >= 4.0f && width_ >= 16 && height_ >= 16) {
        Canvas small = Downsampled(2).Blurred(sigma * 0.5f);
        return small.Upsampled(width_, height_);
    }
    // Three boxes of width w have a variance of (w * w - 1) / 4 together, which solved for w gives
    // the root below. Sigma 2 gives w = 4.12 and r = 2; below about 0.87 r rounds to 0 and the
    // copy stays unblurred.
    Canvas out = *this;
    // Three box passes of width w approximate a Gaussian of deviation sigma.
    int r = std::max(0, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(out.pixels_, width_, height_, r, true);
        BoxPass(out.pixels_, width_, height_, r, false);
    }
    // Rounding errors in the running sums can lift an opaque area slightly above 1.
    for (Pixel& p : out.pixels_) p.a = std::min(p.a, 1.0f);
    return out;
}

// Clamps at the border, repeating the edge pixels, whereas DrawTransformed fades them out. From
// width 4 to 8, x = 3 maps to 3.5 * 0.5 - 0.5 = 1.25, a quarter of the way from pixel 1 to pixel
// 2.
Canvas Canvas::Upsampled(int width, int height) const {
    Canvas out(width, height);
    float sx = static_cast<float>(width_) / static_cast<float>(width);
    float sy = static_cast<float>(height_) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        float fy = std::max(0.0f, (static_cast<float>(y) + 0.5f) * sy - 0.5f);
        int y0 = std::min(static_cast<int>(fy), height_ - 1), y1 = std::min(y0 + 1, height_ - 1);
        float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            float fx = std::max(0.0f, (static_cast<float>(x) + 0.5f) * sx - 0.5f);
            int x0 = std::min(static_cast<int>(fx), width_ - 1), x1 = std::min(x0 + 1, width_ - 1);
            float tx = fx - static_cast<float>(x0);
            const Pixel &a = At(x0, y0), &b = At(x1, y0), &c = At(x0, y1), &d = At(x1, y1);
            auto lerp2 = [&](float pa, float pb, float pc, float pd) {
                return Mix(Mix(pa, pb, tx), Mix(pc, pd, tx), ty);
            };
            out.At(x, y) = {lerp2(a.r, b.r, c.r, d.r), lerp2(a.g, b.g, c.g, d.g), lerp2(a.b, b.b, c.b, d.b),
                            lerp2(a.a, b.a, c.a, d.a)};
        }
    }
    return out;
}

// Takes only alpha from this picture; c.a scales it, so a half-transparent c gives a
// half-transparent shape.
Canvas Canvas::Silhouette(Color c) const {
    Canvas out(width_, height_);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        float a = Clamp01(pixels_[i].a) * c.a;
        out.pixels_[i] = {c.r * a, c.g * a, c.b * a, a};
    }
    return out;
}

// Each pixel takes the largest nearby alpha, weighted by a round brush, and c is then laid in with
// that coverage.
Canvas Canvas::Dilated(float radius, Color c) const {
    Canvas out(width_, height_);
    int r = static_cast<int>(std::ceil(radius + 0.5f));
    struct Tap {
        int dx, dy;
        float weight;
    };
    // The brush is solid up to radius - 0.5 and fades to nothing at radius + 0.5. For radius 2,
    // distance 1 weighs 1, distance 2 weighs 0.5 and distance 3 is left out.
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            float w = Clamp01(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            if (w > 0.0f) taps.push_back({dx, dy, w});
        }
    }
    // Row maxima first: a pixel with nothing in its square neighbourhood stays empty, which
    // spares the round taps for the few pixels near an edge.
    std::vector<float> rowMax(pixels_.size(), 0.0f);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float m = 0.0f;
            for (int dx = std::max(0, x - r); dx <= std::min(width_ - 1, x + r); ++dx) m = std::max(m, At(dx, y).a);
            rowMax[static_cast<size_t>(y) * width_ + x] = m;
        }
    }
    // Taking the maximum of the row maxima down a column gives the maximum over the whole square.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float square = 0.0f;
            for (int dy = std::max(0, y - r); dy <= std::min(height_ - 1, y + r); ++dy) {
                square = std::max(square, rowMax[static_cast<size_t>(dy) * width_ + x]);
            }
            if (square <= 0.0f) continue;
            // A pixel that is already opaque cannot gain anything, so it skips the taps; the loop
            // stops at 1 for the same reason.
            float best = At(x, y).a;
            if (best < 1.0f) {
                for (const Tap& t : taps) {
                    int sx = x + t.dx, sy = y + t.dy;
                    if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
                    best = std::max(best, At(sx, sy).a * t.weight);
                    if (best >= 1.0f) break;
                }
            }
            float a = Clamp01(best) * c.a;
            out.At(x, y) = {c.r * a, c.g * a, c.b * a, a};
        }
    }
    return out;
}

// Scaling colour with alpha keeps the hue and changes only the opacity.
void Canvas::Fade(float factor) {
    for (Pixel& p : pixels_) p = {p.r * factor, p.g * factor, p.b * factor, p.a * factor};
}

// The size is rounded down, so a width of 101 halved gives 50 and the last column is dropped. The
// factor must be at least 1. Averaging premultiplied values keeps transparent pixels from tinting
// the edges.
Canvas Canvas::Downsampled(int factor) const {
    Canvas out(width_ / factor, height_ / factor);
    float norm = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            Pixel s;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Pixel& p = At(x * factor + i, y * factor + j);
                    s.r += p.r, s.g += p.g, s.b += p.b, s.a += p.a;
                }
            }
            out.At(x, y) = {s.r * norm, s.g * norm, s.b * norm, s.a * norm};
        }
    }
    return out;
}

int Canvas::CountOpaque(float threshold) const {
    int n = 0;
    for (const Pixel& p : pixels_) n += p.a > threshold ? 1 : 0;
    return n;
}

Box Canvas::OpaqueBounds(float threshold) const {
    // Starts inverted so that the first hit sets all four sides, and stays inverted when nothing
    // passes. A single hit at (3, 4) gives 3, 4, 4, 5, the far sides being exclusive.
    Box box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (At(x, y).a <= threshold) continue;
            box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
        }
    }
    return box;
}

Image Canvas::ToImage() const {
    Image img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(pixels_.size() * 4);
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Pixel& p = pixels_[i];
        float a = Clamp01(p.a);
        // The test uses the rounded byte, so alpha below half a step counts as transparent and the
        // division below never meets zero.
        uint8_t qa = q(a);
        if (qa == 0) {
            // Fully transparent pixels all store the same bytes, which keeps files small.
            img.rgba[i * 4 + 0] = img.rgba[i * 4 + 1] = img.rgba[i * 4 + 2] = img.rgba[i * 4 + 3] = 0;
            continue;
        }
        // Divides alpha back out: colour 0.25 at alpha 0.5 is stored as 0.5, byte 128. Added glows
        // whose colour exceeds their alpha are clamped to 255.
        float inv = 1.0f / a;
        img.rgba[i * 4 + 0] = q(p.r * inv);
        img.rgba[i * 4 + 1] = q(p.g * inv);
        img.rgba[i * 4 + 2] = q(p.b * inv);
        img.rgba[i * 4 + 3] = qa;
    }
    return img;
}

// Expects four bytes for each pixel of width times height. Colour stored under zero alpha is lost
// by the multiplication.
Canvas Canvas::FromImage(const Image& image) {
    Canvas c(image.width, image.height);
    for (size_t i = 0; i < c.pixels_.size(); ++i) {
        float a = static_cast<float>(image.rgba[i * 4 + 3]) / 255.0f;
        c.pixels_[i] = {static_cast<float>(image.rgba[i * 4 + 0]) / 255.0f * a,
                        static_cast<float>(image.rgba[i * 4 + 1]) / 255.0f * a,
                        static_cast<float>(image.rgba[i * 4 + 2]) / 255.0f * a, a};
    }
    return c;
}

}  // namespace Assetgen
