#pragma once

#include <memory>
#include <string>

#include "base/math.h"
#include "engine/objects/rect_transform.h"

namespace Engine {

class Texture;

// A picture to draw: a texture, the part of it to use, how many pixels make one world
// unit, the pivot, and the borders that stay unscaled when drawn sliced (9-slice).
class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, std::string name);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& name() const { return name_; }
    // Source rectangle in texture pixels (origin top-left).
    Rect rect() const { return rect_; }
    void set_rect(Rect r) { rect_ = r; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void set_pixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu; }
    Vector2 pivot() const { return pivot_; }
    void set_pivot(Vector2 p) { pivot_ = p; }
    // Left, bottom, right, top border widths in pixels.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Border border() const { return border_; }
    void set_border(Border b) { border_ = b; }
    bool hasBorder() const { return border_.left + border_.right + border_.top + border_.bottom > 0.0f; }

    // Registers the ".png" loader with Resources. A "NAME.border" text file beside a
    // picture gives its slicing borders in pixels: "left bottom right top". Files that
    // are not PNG, or whose header states a side above Resources::limits(), are refused
    // undecoded. A load reads only the header: the sprite has its size at once and its
    // pixels are decoded ahead on worker threads, or on first draw at the latest (a
    // file that cannot be decoded draws nothing and is logged then, once).
    static void RegisterLoader();

private:
    std::shared_ptr<Texture> texture_;
    std::string name_;
    Rect rect_;
    float pixelsPerUnit_ = 100.0f;
    Vector2 pivot_{0.5f, 0.5f};
    Border border_;
};

}  // namespace Engine
