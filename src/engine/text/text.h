#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drawing/graphic.h"

namespace Engine {

class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold };

// A drawn edge around the letters: an outline of effectDistance.x canvas pixels, or a
// copy of the letters moved by effectDistance (y up), both in effectColor.
enum class TextEffect { None, Outline, Shadow };

// A UTF-8 string drawn inside its RectTransform, in canvas pixels of the reference canvas.
// The letters are rasterised once into a texture and redrawn from it every frame; only a
// change of what the letters look like (text, size, style, line spacing, alignment, the
// outline's width, or the rectangle's size when wrapping or fitting depends on it) rasterises
// again. Colour, alpha and the shadow are applied when drawing, so tweening them is free.
// Text that overflows the rectangle is drawn beyond it.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string_view text);
    // Em size in canvas pixels.
    int fontSize() const { return fontSize_; }
    void set_fontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void set_fontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor anchor) { alignment_ = anchor; }
    // Wrap lines inside the rectangle's width (at spaces; a word longer than a line, and
    // text in scripts written without spaces, breaks between characters). Off: lines
    // break only at "\n".
    bool wrap() const { return wrap_; }
    void set_wrap(bool wrap) { wrap_ = wrap; }
    // Distance between baselines as a multiple of the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float spacing) { lineSpacing_ = spacing; }
    // Shrinks the size (down to bestFitMinSize, never above fontSize) until the text fits
    // the rectangle.
    bool bestFit() const { return bestFit_; }
    void set_bestFit(bool fit) { bestFit_ = fit; }
    int bestFitMinSize() const { return bestFitMinSize_; }
    void set_bestFitMinSize(int size) { bestFitMinSize_ = size; }

    TextEffect effect() const { return effect_; }
    void set_effect(TextEffect effect) { effect_ = effect; }
    Color effectColor() const { return effectColor_; }
    void set_effectColor(Color c) { effectColor_ = c; }
    Vector2 effectDistance() const { return effectDistance_; }
    void set_effectDistance(Vector2 d) { effectDistance_ = d; }
    // Outline and shadow in one call.
    void SetOutline(Color color, float width);
    void SetShadow(Color color, Vector2 offset);

    // Size the text would take without wrapping, and its height wrapped in the current
    // width (at fontSize, before any best fit). For layout.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size the text was last rasterised at (below fontSize when best fit shrank it)
    // and its number of lines; 0 before the first drawing.
    int resolvedFontSize() const { return cache_.fontSize; }
    int lineCount() const { return cache_.lines; }

    // Rasterises now if what is shown changed (drawing does this on its own).
    void Rebuild() const;

    void Populate(DrawList& list, const DrawContext& context) const override;

    // How many times any text was rasterised since the program started.
    static std::uint64_t rasterizationCount() { return rasterizations_; }

private:
    // What the letters look like; a texture is valid while this stays the same.
    struct Key {
        std::string text;
        int fontSize = 0;
        bool bold = false;
        int outline = 0;
        float lineSpacing = 0;
        int horizontal = 0;  // 0 left, 1 center, 2 right
        bool wrap = false;
        bool bestFit = false;
        int bestFitMinSize = 0;
        float width = 0;   // the rectangle's, when wrapping or fitting
        float height = 0;  // the rectangle's, when fitting
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Cache {
        Key key;
        bool valid = false;
        std::shared_ptr<Texture> body;     // white letters
        std::shared_ptr<Texture> outline;  // white outline shape, same size as body
        int fontSize = 0;
        int lines = 0;
        int pad = 0;  // the outline's width around the letters, in both textures
        float bodyWidth = 0, bodyHeight = 0;
    };
    bool KeyMatches(const Key& key, float width, float height) const;
    void FillKey(Key& key, float width, float height) const;

    std::string text_;
    int fontSize_ = 40;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int bestFitMinSize_ = 10;
    TextEffect effect_ = TextEffect::None;
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance_{1.0f, -1.0f};

    mutable Cache cache_;
    static inline std::uint64_t rasterizations_ = 0;
};

}  // namespace Engine
