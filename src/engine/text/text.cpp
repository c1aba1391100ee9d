/*
 * Turns a UTF-8 string into white letter textures and draws them as tinted quads. Drawing first
 * calls Rebuild, which returns at once while the cached key still matches the component's
 * settings. Otherwise it picks a font and size, breaks the string into measured lines and adds
 * each line's coverage to one surface. The preferred sizes come from the same line breaker, so
 * layout and drawing agree on the breaks. Colours stay out of the key and go in when the quads are
 * added.
 */
#include "engine/text/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/drawing/texture.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/font_library.h"

namespace Engine {
namespace {

// The ideographic space 0x3000 also lies in the first range of BreaksAnywhere, so SegmentEnd has
// to test for spaces first.
bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Scripts written without spaces between words: a line may break before or after any of
// their characters. Korean is written with spaces and breaks there, like Latin.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x3000 && cp <= 0x30FF) ||  // CJK punctuation, kana
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);  // full-width forms
}

// Byte offsets into the laid out string, end exclusive, and the width in pixels. A line with begin
// == end is blank but still takes up a row.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    int width = 0;
};

struct Layout {
    std::vector<Line> lines;
    float width = 0;
    float height = 0;
};

// Lays a UTF-8 string out in lines of at most maxWidth pixels (no limit when <= 0).
class LineBreaker {
public:
    LineBreaker(TTF_Font* font, std::string_view text) : font_(font), text_(text) {}

    // Each "\n" ends a paragraph, and each paragraph gives at least one line. "a\n" gives two
    // lines: the second pass starts at pb == size, finds no newline and adds an empty line.
    Layout Run(float maxWidth, float lineSpacing) {
        Layout layout;
        std::size_t pb = 0;
        while (true) {
            std::size_t pe = text_.find('\n', pb);
            if (pe == std::string_view::npos) pe = text_.size();
            std::size_t end = pe;
            if (end > pb && text_[end - 1] == '\r') --end;  // a CRLF line break
            BreakParagraph(pb, end, maxWidth, layout.lines);
            if (pe >= text_.size()) break;
            pb = pe + 1;
        }
        for (const Line& l : layout.lines) layout.width = std::max(layout.width, static_cast<float>(l.width));
        if (!layout.lines.empty()) {
            // The last line counts with its full font height instead of a step: 3 lines with a
            // step of 40 and a font height of 46 are 2 * 40 + 46 = 126 pixels high.
            layout.height = static_cast<float>(layout.lines.size() - 1) * LineStep(lineSpacing) +
                            static_cast<float>(TTF_FontHeight(font_));
        }
        return layout;
    }

    // Rounded to whole pixels. Rebuild places its lines with this same step, so the drawn rows
    // match the height Run reports.
    float LineStep(float lineSpacing) const {
        return std::round(static_cast<float>(TTF_FontLineSkip(font_)) * lineSpacing);
    }

private:
    int Measure(std::size_t begin, std::size_t end) {
        if (end <= begin) return 0;
        // SDL_ttf needs a terminated string and a slice of text_ has no terminator, hence the
        // copy. The member buffer keeps its capacity between the many calls of one layout.
        scratch_.assign(text_.substr(begin, end - begin));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, scratch_.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Spaces, then one word (or one character of a script without spaces).
    std::size_t SegmentEnd(std::size_t i, std::size_t end) const {
        // Leading spaces belong to the segment after them, so when that word moves to the next
        // line the spaces before it are not part of the finished line.
        std::size_t k = i;
        while (k < end) {
            std::size_t next = k;
            if (!IsSpace(NextCodepoint(text_, next))) break;
            k = next;
        }
        bool first = true;
        while (k < end) {
            std::size_t next = k;
            const char32_t cp = NextCodepoint(text_, next);
            if (IsSpace(cp)) break;
            if (BreaksAnywhere(cp)) {
                // Such a character is a segment of its own only when it comes first. After other
                // letters it ends their segment instead: "ab" followed by a kana gives "ab", then
                // the kana.
                if (first) k = next;
                break;
            }
            k = next;
            first = false;
        }
        return k;
    }

    // Fills lines greedily: segments join the line while its width from start stays within
    // maxWidth. If "aaa bbb" measures 90 and "aaa bbb ccc" 140, a limit of 100 gives "aaa bbb" and
    // then "ccc".
    void BreakParagraph(std::size_t pb, std::size_t pe, float maxWidth, std::vector<Line>& out) {
        // An empty paragraph is added as a line too, so blank lines keep their height.
        if (maxWidth <= 0.0f || pb == pe) {
            out.push_back({pb, pe, Measure(pb, pe)});
            return;
        }
        std::size_t start = pb;
        while (start < pe) {
            Line line{start, start, 0};
            for (std::size_t i = start; i < pe;) {
                const std::size_t j = SegmentEnd(i, pe);
                // Measured from the start of the line rather than summed by segment, so spaces and
                // kerning count as they will be drawn.
                const int w = Measure(start, j);
                if (static_cast<float>(w) <= maxWidth) {
                    line.end = j;
                    line.width = w;
                    i = j;
                    continue;
                }
                // Only a segment that overflows an otherwise empty line is split. If something
                // already fits, the segment moves whole to the next line.
                if (line.end == start) BreakInsideWord(start, j, maxWidth, line);
                break;
            }
            out.push_back(line);
            start = line.end;
            // Spaces at a break are dropped, so the next line does not begin with them, and
            // trailing spaces that no longer fit do not make a line of their own.
            while (start < pe) {
                std::size_t next = start;
                if (!IsSpace(NextCodepoint(text_, next))) break;
                start = next;
            }
        }
    }

    // The longest run of whole characters from start that fits (at least one character).
    void BreakInsideWord(std::size_t start, std::size_t limit, float maxWidth, Line& line) {
        std::size_t k = start;
        // The first character is taken even if it is wider than maxWidth. Otherwise line.end would
        // stay at start and BreakParagraph would never advance.
        NextCodepoint(text_, k);
        line.end = k;
        line.width = Measure(start, k);
        while (k < limit) {
            std::size_t next = k;
            NextCodepoint(text_, next);
            const int w = Measure(start, next);
            if (static_cast<float>(w) > maxWidth) break;
            k = next;
            line.end = k;
            line.width = w;
        }
    }

    TTF_Font* font_;
    // A view, so the string passed in must outlive the breaker.
    std::string_view text_;
    std::string scratch_;
};

// Adds a line's coverage (SDL_ttf's blended output) into a white RGBA32 surface.
void AddCoverage(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
    if (src->format->BytesPerPixel != 4) return;
    const Uint32 amask = src->format->Amask;
    const int ashift = src->format->Ashift;
    for (int y = 0; y < src->h; ++y) {
        const int dy = y0 + y;
        // Rows and columns that fall outside the target are skipped, so the glyphs may be larger
        // than the measured block.
        if (dy < 0 || dy >= dst->h) continue;
        const auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * src->pitch);
        Uint8* drow = static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>(dy) * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            const unsigned s = (srow[x] & amask) >> ashift;
            if (s == 0) continue;
            Uint8& a = drow[dx * 4 + 3];  // RGBA32 is r, g, b, a in memory
            // Combines both coverages as s + a - s * a / 255, which cannot exceed 255 and keeps
            // overlapping lines or outlines smooth: 128 over 128 gives 256 - 64 = 192.
            a = static_cast<Uint8>(s + a - (s * a + 127) / 255);
        }
    }
}

// A fully transparent surface whose colour is already white, because AddCoverage writes only the
// alpha byte. The tint then gives the letters their colour. Returns null if SDL cannot create it.
SDL_Surface* WhiteSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = 0;
        }
    }
    return s;
}

// Both helpers rely on TextAnchor listing its values row by row, three to a row: LowerCenter is 7,
// so 7 % 3 = 1 (center) and 7 / 3 = 2 (lower).
int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }
int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

// Multiplies the alphas so that an effect fades with its text: 0.5 under a tint of 0.5 gives 0.25.
Color WithAlphaOf(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

}  // namespace

// The cache is not touched here; the next Rebuild notices the new text through KeyMatches.
void Text::set_text(std::string_view text) {
    if (text_ != text) text_.assign(text);
}

void Text::set_fontSize(int size) { fontSize_ = std::max(1, size); }

// Only the x component sets the outline's width when the key is made.
void Text::SetOutline(Color color, float width) {
    effect_ = TextEffect::Outline;
    effectColor_ = color;
    effectDistance_ = {width, width};
}

void Text::SetShadow(Color color, Vector2 offset) {
    effect_ = TextEffect::Shadow;
    effectColor_ = color;
    effectDistance_ = offset;
}

// Settings that cannot change the letters are stored as 0, such as the width when neither wrapping
// nor fitting, so resizing the rectangle then keeps the texture. KeyMatches must apply the same
// rules, field for field.
void Text::FillKey(Key& key, float width, float height) const {
    key.text = text_;
    key.fontSize = fontSize_;
    key.bold = fontStyle_ == FontStyle::Bold;
    // Whole pixels: 1.5 becomes 2, while 0.4 and negative widths become 0, which means no outline
    // texture.
    key.outline = effect_ == TextEffect::Outline ? std::max(0, static_cast<int>(std::lround(effectDistance_.x))) : 0;
    key.lineSpacing = lineSpacing_;
    // The vertical alignment is left out because it only moves the finished block, which Populate
    // does.
    key.horizontal = HorizontalIndex(alignment_);
    key.wrap = wrap_;
    key.bestFit = bestFit_;
    key.bestFitMinSize = bestFit_ ? bestFitMinSize_ : 0;
    key.width = (wrap_ || bestFit_) ? width : 0.0f;
    key.height = bestFit_ ? height : 0.0f;
}

// Compares field by field so that an unchanged text costs no allocation per frame.
bool Text::KeyMatches(const Key& k, float width, float height) const {
    // If this differed from FillKey, a text would either rasterise every frame or keep an outdated
    // texture.
    const int outline =
        effect_ == TextEffect::Outline ? std::max(0, static_cast<int>(std::lround(effectDistance_.x))) : 0;
    return k.fontSize == fontSize_ && k.bold == (fontStyle_ == FontStyle::Bold) && k.outline == outline &&
           k.lineSpacing == lineSpacing_ && k.horizontal == HorizontalIndex(alignment_) && k.wrap == wrap_ &&
           k.bestFit == bestFit_ && k.bestFitMinSize == (bestFit_ ? bestFitMinSize_ : 0) &&
           k.width == ((wrap_ || bestFit_) ? width : 0.0f) && k.height == (bestFit_ ? height : 0.0f) && k.text == text_;
}

// Builds the result in a local cache and moves it in at each exit. An empty text or a missing font
// is stored as valid too, so it is not tried again until the key changes.
void Text::Rebuild() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt != nullptr ? rt->rect() : Rect{};
    if (cache_.valid && KeyMatches(cache_.key, r.width, r.height)) return;

    Cache next;
    FillKey(next.key, r.width, r.height);
    next.valid = true;
    const Key& key = next.key;
    if (key.text.empty()) {
        cache_ = std::move(next);
        return;
    }
    FontLibrary& fonts = FontLibrary::instance();
    const FontRole role = fonts.RoleFor(key.text, key.bold);
    // At least one pixel, because the line breaker reads 0 as no limit and a rectangle without
    // width would turn wrapping off.
    const float maxWidth = key.wrap ? std::max(1.0f, key.width) : 0.0f;

    int size = key.fontSize;
    if (key.bestFit) {
        // The largest size at which the text fits; the smallest allowed one if none does.
        const auto fits = [&](int s) {
            TTF_Font* f = fonts.Font(role, key.bold, s);
            // Without a font there is nothing to measure. Accepting the size ends up at the null
            // check below.
            if (f == nullptr) return true;
            const Layout l = LineBreaker(f, key.text).Run(maxWidth, key.lineSpacing);
            return l.width <= key.width && l.height <= key.height;
        };
        // The lower bound is capped at fontSize so that lo <= hi: a minimum of 10 with a fontSize
        // of 8 gives 8 for both.
        int lo = std::min(std::max(1, key.bestFitMinSize), key.fontSize), hi = key.fontSize;
        if (!fits(hi)) {
            while (lo < hi) {
                // Rounded up so that lo = mid always advances. With lo 10 and hi 11, rounding down
                // would give 10 again and loop forever. The search assumes that every size below a
                // fitting one fits too.
                const int mid = lo + (hi - lo + 1) / 2;
                if (fits(mid)) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            size = lo;
        }
    }
    TTF_Font* font = fonts.Font(role, key.bold, size);
    if (font == nullptr) {
        cache_ = std::move(next);
        return;
    }
    LineBreaker breaker(font, key.text);
    const Layout layout = breaker.Run(maxWidth, key.lineSpacing);
    const float step = breaker.LineStep(key.lineSpacing);
    const int pad = key.outline;
    const int bodyW = static_cast<int>(std::ceil(layout.width));
    const int bodyH = static_cast<int>(std::ceil(layout.height));
    next.fontSize = size;
    next.lines = static_cast<int>(layout.lines.size());
    next.pad = pad;
    next.bodyWidth = static_cast<float>(bodyW);
    next.bodyHeight = static_cast<float>(bodyH);
    // Blank lines alone have no width, so no texture is made, but the size and line count above
    // are still reported.
    if (bodyW <= 0 || bodyH <= 0) {
        cache_ = std::move(next);
        return;
    }

    // The body gets the outline's margin as well, so both textures have the same size and can
    // share one quad.
    SDL_Surface* body = WhiteSurface(bodyW + 2 * pad, bodyH + 2 * pad);
    SDL_Surface* outline = pad > 0 ? WhiteSurface(bodyW + 2 * pad, bodyH + 2 * pad) : nullptr;
    const SDL_Color white{255, 255, 255, 255};
    std::string lineText;
    for (std::size_t i = 0; i < layout.lines.size() && body != nullptr; ++i) {
        const Line& line = layout.lines[i];
        // Skipped lines still count in i, so the lines below keep their place.
        if (line.end <= line.begin) continue;
        lineText.assign(std::string_view(key.text).substr(line.begin, line.end - line.begin));
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, lineText.c_str(), white);
        if (glyphs == nullptr) continue;
        // Room left beside a shorter line: with a block of 200 and glyphs of 120 it is 80, so the
        // line moves by 0, 40 or 80 for left, center and right.
        const int spare = bodyW - glyphs->w;
        const int x = pad + (key.horizontal == 0 ? 0 : key.horizontal == 1 ? spare / 2 : spare);
        const int y = pad + static_cast<int>(static_cast<float>(i) * step);
        AddCoverage(body, glyphs, x, y);
        if (outline != nullptr) {
            TTF_SetFontOutline(font, pad);
            if (SDL_Surface* ring = TTF_RenderUTF8_Blended(font, lineText.c_str(), white)) {
                // The outlined letters come larger by the outline on each side: centre them on the body.
                AddCoverage(outline, ring, x - (ring->w - glyphs->w) / 2, y - (ring->h - glyphs->h) / 2);
                SDL_FreeSurface(ring);
            }
            // The outline is a state of the font itself. Left on, it would thicken the next line's
            // body letters.
            TTF_SetFontOutline(font, 0);
        }
        SDL_FreeSurface(glyphs);
    }
    if (body != nullptr) next.body = std::make_shared<Texture>(body, "text");
    if (outline != nullptr) next.outline = std::make_shared<Texture>(outline, "text outline");
    ++rasterizations_;
    cache_ = std::move(next);
}

float Text::preferredWidth() const {
    if (text_.empty()) return 0.0f;
    FontLibrary& fonts = FontLibrary::instance();
    const bool bold = fontStyle_ == FontStyle::Bold;
    TTF_Font* font = fonts.FontFor(text_, bold, fontSize_);
    return font != nullptr ? LineBreaker(font, text_).Run(0.0f, lineSpacing_).width : 0.0f;
}

// Lays out with the same one pixel minimum as Rebuild, so the height belongs to the breaks that
// will be drawn at fontSize.
float Text::preferredHeight() const {
    if (text_.empty()) return 0.0f;
    FontLibrary& fonts = FontLibrary::instance();
    const bool bold = fontStyle_ == FontStyle::Bold;
    TTF_Font* font = fonts.FontFor(text_, bold, fontSize_);
    if (font == nullptr) return 0.0f;
    const RectTransform* rt = rectTransform();
    const float width = wrap_ && rt != nullptr ? std::max(1.0f, rt->rect().width) : 0.0f;
    return LineBreaker(font, text_).Run(width, lineSpacing_).height;
}

void Text::Populate(DrawList& list, const DrawContext& ctx) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    Rebuild();
    // No body means there is nothing to draw, as with an empty text or a missing font.
    if (!cache_.body) return;
    const Rect r = rt->rect();
    const auto pad = static_cast<float>(cache_.pad);
    const int h = HorizontalIndex(alignment_), v = VerticalIndex(alignment_);
    // The offsets may be negative: a block of 140 centred in a width of 100 starts 20 pixels left
    // of the rectangle and spills over equally on both sides.
    float left = r.x;
    if (h == 1) left = r.x + (r.width - cache_.bodyWidth) * 0.5f;
    if (h == 2) left = r.x + r.width - cache_.bodyWidth;
    float bottom = r.y + r.height - cache_.bodyHeight;  // y up: the upper edge of the block at the top
    if (v == 1) bottom = r.y + (r.height - cache_.bodyHeight) * 0.5f;
    if (v == 2) bottom = r.y;
    // Whole pixels keep the letters sharp on an unscaled canvas.
    const Rect quad{std::round(left) - pad, std::round(bottom) - pad, static_cast<float>(cache_.body->width()),
                    static_cast<float>(cache_.body->height())};
    const Color tint = drawColor();  // colour times a button's tint
    // The shadow reuses the body texture and goes in before the letters, so that they cover it.
    if (effect_ == TextEffect::Shadow) {
        const Rect shadow{quad.x + effectDistance_.x, quad.y + effectDistance_.y, quad.width, quad.height};
        list.AddTransformedQuad(ctx.toCanvas, shadow, cache_.body.get(), {}, WithAlphaOf(effectColor_, tint.a),
                                BlendMode::Alpha, ctx.clip);
    } else if (effect_ == TextEffect::Outline && cache_.outline) {
        list.AddTransformedQuad(ctx.toCanvas, quad, cache_.outline.get(), {}, WithAlphaOf(effectColor_, tint.a),
                                BlendMode::Alpha, ctx.clip);
    }
    // Last, so the letters lie on top of their shadow or outline.
    list.AddTransformedQuad(ctx.toCanvas, quad, cache_.body.get(), {}, tint, BlendMode::Alpha, ctx.clip);
}

}  // namespace Engine
