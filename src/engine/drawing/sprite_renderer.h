#pragma once

#include <memory>

#include "engine/drawing/graphic.h"
#include "engine/tweens/color_target.h"

namespace Engine {

class Sprite;

// Draws a sprite at its object's place in the world, sized by its pixels per unit.
class SpriteRenderer : public WorldGraphic, public ColorTarget {
public:
    Color GetTweenColor() const override { return color_; }
    void SetTweenColor(Color c) override { color_ = c; }
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;

    void Populate(DrawList& list, const Matrix4x4& worldToCanvas) const override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
};

}  // namespace Engine
