/*
 * Turns an image component into quads for the draw list: nine for a sliced sprite with borders,
 * otherwise at most one, cut down by the fill amount or fitted to the sprite's shape. Populate
 * changes local copies of the rectangle and the texture part, so drawing leaves the component as
 * it was. Without a sprite the quad is a plain rectangle in the draw colour.
 */
#include "engine/drawing/image.h"

#include <algorithm>

#include "engine/drawing/sprite.h"
#include "engine/drawing/texture.h"
#include "engine/objects/rect_transform.h"

namespace Engine {

void Image::SetNativeSize() {
    if (!sprite_ || rectTransform() == nullptr) return;
    rectTransform()->set_sizeDelta({sprite_->rect().width, sprite_->rect().height});
}

void Image::Populate(DrawList& list, const DrawContext& ctx) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    Rect r = rt->rect();
    Texture* texture = sprite_ ? sprite_->texture().get() : nullptr;
    const Rect src = sprite_ ? sprite_->rect() : Rect{};

    if (type == Type::Sliced && sprite_ && sprite_->hasBorder()) {
        const Sprite::Border b = sprite_->border();
        const float k = pixelsPerUnitMultiplier > 0.0f ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
        // Borders shrink together when the rectangle is smaller than both of them.
        const float fitX = std::min(1.0f, r.width / std::max(1e-3f, (b.left + b.right) * k));
        const float fitY = std::min(1.0f, r.height / std::max(1e-3f, (b.top + b.bottom) * k));
        const float dl = b.left * k * fitX, dr = b.right * k * fitX;
        const float db = b.bottom * k * fitY, dt = b.top * k * fitY;
        const float xs[4] = {r.x, r.x + dl, r.x + r.width - dr, r.x + r.width};
        const float ys[4] = {r.y, r.y + db, r.y + r.height - dt, r.y + r.height};  // bottom to top
        const float us[4] = {src.x, src.x + b.left, src.x + src.width - b.right, src.x + src.width};
        // Runs against the texture's y axis, so that row 0, the bottom of the rectangle, takes the
        // texture's bottom rows.
        const float vs[4] = {src.y + src.height, src.y + src.height - b.bottom, src.y + b.top,
                             src.y};  // texture y down
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const Rect local{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
                const Rect part{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
                // An empty part must not reach the list, where an empty source means the whole
                // texture.
                if (local.width <= 0.0f || local.height <= 0.0f || part.width <= 0.0f || part.height <= 0.0f) continue;
                list.AddTransformedQuad(ctx.toCanvas, local, texture, part, drawColor(), blend, ctx.clip);
            }
        }
        return;
    }

    Rect part = src;
    if (type == Type::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.width * amount;
            // The rectangle and the texture part are cut alike, so the picture is revealed and not
            // squeezed: 200 wide at 0.25 from the end moves x by 150 and leaves 50.
            if (fillFromEnd) r.x += r.width - w;
            r.width = w;
            if (texture != nullptr) {
                const float pw = src.width * amount;
                if (fillFromEnd) part.x += src.width - pw;
                part.width = pw;
            }
        } else {
            const float h = r.height * amount;
            if (fillFromEnd) r.y += r.height - h;
            r.height = h;
            if (texture != nullptr) {
                const float ph = src.height * amount;
                if (!fillFromEnd) part.y += src.height - ph;  // texture rows run top-down
                part.height = ph;
            }
        }
    } else if (preserveAspect && sprite_ && src.width > 0.0f && src.height > 0.0f) {
        const float aspect = src.width / src.height;
        // A rectangle wider than the sprite keeps its height. For 400 x 100 and a square sprite
        // the width becomes 100, and a pivot of 0.5 shifts x by 300 * 0.5 = 150.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        }
    }
    list.AddTransformedQuad(ctx.toCanvas, r, texture, part, drawColor(), blend, ctx.clip);
}

}  // namespace Engine
