/*
 * Adds a star-shaped light to the canvas, weighing each pixel by its distance along two
 * perpendicular axes and from the centre. The size is a divisor and must be above zero.
 */
#include "painter.h"

namespace Assetgen {

void Twinkle(Canvas& canvas, Vec2 c, float size, Color color, float turn) {
    Box box = canvas.Clip(BoxAround(c, size, size));
    Vec2 ax = Rotated({1.0f, 0.0f}, turn), ay = Perp(ax);
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            Vec2 p = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c;
            float u = std::fabs(Dot(p, ax)) / size, v = std::fabs(Dot(p, ay)) / size;
            // Spikes thin out towards their ends; the product keeps the arms crossed.
            float arm1 = Clamp01(1.0f - u) * Clamp01(1.0f - v * 9.0f / std::max(1.0f - u, 0.05f) * 0.6f);
            // With v = 0 and u = 0.1 this gives 1 - 0.54 = 0.46; at v = 0.5 the same u already
            // gives 0.
            float arm2 = Clamp01(1.0f - v) * Clamp01(1.0f - u * 9.0f / std::max(1.0f - v, 0.05f) * 0.6f);
            float core = Clamp01(1.0f - Length(p) / (size * 0.35f));
            float k = std::max({arm1 * arm1, arm2 * arm2, core * core});
            if (k > 0.0f) canvas.Blend(x, y, color, k, BlendMode::Add);
        }
    }
}

}  // namespace Assetgen
