#pragma once

#include <memory>

#include "engine/drawing/graphic.h"

namespace Engine {

class Sprite;

// A picture (or a plain colour when it has none) filling its RectTransform.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;               // 0..1, for Filled
    bool fillFromEnd = false;              // fill from the right (or top) instead
    bool preserveAspect = false;           // Simple: fit the picture inside the rectangle
    float pixelsPerUnitMultiplier = 1.0f;  // Sliced: scales the borders
    BlendMode blend = BlendMode::Alpha;

    // Sets the rectangle's size to the picture's pixel size.
    void SetNativeSize();

    void Populate(DrawList& list, const DrawContext& context) const override;

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace Engine
