/*
 * Turns a sprite into one textured quad, sized in world units and placed by its object's
 * transform.
 */
#include "engine/drawing/sprite_renderer.h"

#include "engine/drawing/sprite.h"
#include "engine/drawing/texture.h"
#include "engine/objects/transform.h"

namespace Engine {

void SpriteRenderer::Populate(DrawList& list, const Matrix4x4& worldToCanvas) const {
    if (!sprite_ || !sprite_->texture()) return;
    const Rect src = sprite_->rect();
    const float ppu = sprite_->pixelsPerUnit();
    const float w = src.width / ppu;
    const float h = src.height / ppu;
    // Puts the pivot at the local origin: 200 x 100 pixels at 100 per unit with pivot 0.5, 0.5
    // give {-1, -0.5, 2, 1}.
    const Rect local{-sprite_->pivot().x * w, -sprite_->pivot().y * h, w, h};
    list.AddTransformedQuad(worldToCanvas * transform()->localToWorldMatrix(), local, sprite_->texture().get(), src,
                            color_, blend, {}, flipX, flipY);
}

}  // namespace Engine
