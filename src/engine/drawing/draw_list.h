#pragma once

#include <cstdint>
#include <vector>

#include "base/math.h"
#include "engine/objects/rect_transform.h"

namespace Engine {

class Texture;

enum class BlendMode : std::uint8_t { Alpha, Additive };

// An axis-aligned clip rectangle in canvas pixels (origin top-left); width < 0 means none.
struct ClipRect {
    float x = 0, y = 0, width = -1, height = -1;
    bool active() const { return width >= 0.0f; }
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// One textured quad in canvas pixels of the 1080 x 1920 reference canvas, origin at the
// top-left corner, y down (the renderer's convention), rotated clockwise by angle
// degrees about (pivotX, pivotY), given relative to the quad's top-left corner.
struct DrawCommand {
    Texture* texture = nullptr;  // null: a plain rectangle of the colour
    Rect source;                 // texture pixels, origin top-left
    float x = 0, y = 0, width = 0, height = 0;
    float angle = 0;
    float pivotX = 0, pivotY = 0;
    Color color;
    BlendMode blend = BlendMode::Alpha;
    bool flipX = false;
    bool flipY = false;
    ClipRect clip;
};

// The frame's drawing, in order. Reused between frames: clearing keeps its capacity.
class DrawList {
public:
    void Clear() { commands_.clear(); }
    void Add(const DrawCommand& c) { commands_.push_back(c); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }

    // Adds the quad that a local rectangle becomes under a transform to canvas space
    // (y up, origin bottom-left); source is the texture part (whole texture when empty).
    void AddTransformedQuad(const Matrix4x4& toCanvas, Rect local, Texture* texture, Rect source, Color color,
                            BlendMode blend, const ClipRect& clip, bool flipX = false, bool flipY = false);

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace Engine
