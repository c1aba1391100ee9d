/*
 * Finds a regular and a bold face for two roles through fontconfig, opens them with SDL_ttf at the
 * sizes asked for, and decides which role can draw a string. The constructor settles the faces
 * once. After that a string goes through RoleFor, which tests coverage on a probe-size font, and
 * then Font, which opens or reuses the handle for the wanted size. One static holder owns the
 * library, so a TTF_Font pointer handed out is dead after Shutdown.
 */
#include "engine/text/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <memory>

#include "base/log.h"

namespace Engine {
namespace {

// The library, and whether fontconfig was started, so that both end together at exit.
struct Holder {
    std::unique_ptr<FontLibrary> library;
    bool fontconfigUsed = false;

    // The library goes first, since its destructor closes the fonts and quits SDL_ttf, and
    // fontconfig ends after it. A second call, such as the one at exit after Shutdown, finds a
    // null pointer and a cleared flag and does nothing.
    void Release() {
        library.reset();
        if (fontconfigUsed) FcFini();
        fontconfigUsed = false;
    }
    ~Holder() { Release(); }
};

Holder& TheHolder() {
    static Holder holder;
    return holder;
}

constexpr int kProbeSize = 32;          // glyph coverage does not depend on the size
constexpr char32_t kHangulGa = 0xAC00;  // 가: a face without it cannot draw Korean

// The best match of fontconfig for a pattern, accepted only if it is of the required family
// (an unknown family silently matches some other font) and has the required character.
std::optional<FontFile> Match(const char* patternText, const char* requiredFamily, bool bold, char32_t requiredChar) {
    // Set before the first fontconfig call, so that FcFini runs later even if no match is found.
    // LocateFontFile is static and can get here without a library.
    TheHolder().fontconfigUsed = true;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText));
    if (pattern == nullptr) return std::nullopt;
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch, which expects a completed pattern. Weight
    // and slant are already in it, so the defaults do not fill them in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return std::nullopt;

    std::optional<FontFile> found;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    bool familyOk = requiredFamily == nullptr;
    // A font may carry several family names, so each is compared, ignoring case. The name reported
    // below is the first one.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (requiredFamily != nullptr && strcasecmp(reinterpret_cast<const char*>(family), requiredFamily) == 0) {
            familyOk = true;
        }
    }
    FcCharSet* charset = nullptr;
    const bool hasChar = requiredChar == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                                               FcCharSetHasChar(charset, requiredChar) != 0);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // Demibold and heavier count as bold. The weight must agree with the request: a bold request
    // answered with a regular face is refused, and Font then emboldens the regular face instead.
    const bool isBold = weight >= FC_WEIGHT_DEMIBOLD;
    if (familyOk && hasChar && isBold == bold && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
        // The strings belong to the match pattern, so they are copied here before it is destroyed.
        found = FontFile{reinterpret_cast<const char*>(family), reinterpret_cast<const char*>(file), isBold};
    }
    FcPatternDestroy(match);
    return found;
}

int RoleIndex(FontRole role) { return role == FontRole::Main ? 0 : 1; }

}  // namespace

// The index must be below the size, as the lead byte is read unchecked. The lead byte gives the
// length and the top bits, and each further byte adds six. For 가 (EA B0 80) the lead gives length
// 3 and 0x0A, B0 makes it 0x2B0, and 80 makes it 0xAC00.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // Checked before the following bytes are read, so a cut-off sequence never reads past the end.
    // EA B0 at the end of a string gives two U+FFFD, one for each byte.
    if (i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives U+FFFD and then 'A'.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += length;
    return cp;
}

std::optional<FontFile> FontLibrary::LocateFontFile(FontRole role, bool bold) {
    if (role == FontRole::Main) {
        if (auto f = Match("NanumGothic", "NanumGothic", bold, kHangulGa)) return f;
        // Any other face that can draw Korean.
        return Match(":lang=ko", nullptr, bold, kHangulGa);
    }
    if (auto f = Match("DejaVu Sans", "DejaVu Sans", bold, 'A')) return f;
    return Match("sans-serif", nullptr, bold, 'A');
}

FontLibrary& FontLibrary::instance() {
    Holder& holder = TheHolder();
    if (!holder.library) holder.library.reset(new FontLibrary());
    return *holder.library;
}

void FontLibrary::Shutdown() { TheHolder().Release(); }

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        Log::Error("Cannot start SDL_ttf: {}; no text will be drawn", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    for (FontRole role : {FontRole::Main, FontRole::Fallback}) {
        Faces& f = faces_[RoleIndex(role)];
        f.regular = LocateFontFile(role, false);
        // A bold face is sought only beside a regular one, which is why available() needs to look
        // at the regular faces alone.
        if (f.regular) f.bold = LocateFontFile(role, true);
    }
    const auto describe = [](const std::optional<FontFile>& f) {
        return f ? fmt::format("{} ({})", f->family, f->path.string()) : std::string("none");
    };
    Log::Info("Fonts: main {}, bold {}; fallback {}, bold {}", describe(faces_[0].regular), describe(faces_[0].bold),
              describe(faces_[1].regular), describe(faces_[1].bold));
    if (!faces_[0].regular) Log::Warning("No font that can draw Korean was found (install fonts-nanum)");
    if (!available()) Log::Error("No font was found; no text will be drawn");
}

// Fonts must be closed while SDL_ttf is still running. Null entries are the remembered failures of
// Font.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

const FontFile* FontLibrary::face(FontRole role, bool bold) const {
    const Faces& f = faces_[RoleIndex(role)];
    if (bold && f.bold) return &*f.bold;
    return f.regular ? &*f.regular : nullptr;
}

TTF_Font* FontLibrary::Font(FontRole role, bool bold, int pixelSize) {
    if (!ttfStarted_) return nullptr;
    // Clamped before the key is built, so sizes 0 and -5 share the entry of size 1.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto key = std::make_tuple(RoleIndex(role), bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const FontFile* file = face(role, bold);
    TTF_Font* font = nullptr;
    if (file != nullptr) {
        font = TTF_OpenFont(file->path.c_str(), pixelSize);
        if (font == nullptr) {
            Log::Error("Cannot open the font {}: {}", file->path.string(), TTF_GetError());
        } else if (bold && !file->bold) {
            // The style stays on the handle. Bold is part of the key, so regular text drawn from
            // the same file has its own handle and is not affected.
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    fonts_.emplace(key, font);  // a failure is remembered too, so it is reported once
    return font;
}

// An empty string is covered as soon as the font opens. The probe font stays in the cache like any
// other and counts in openFontCount.
bool FontLibrary::Covers(FontRole role, bool bold, std::string_view utf8) {
    TTF_Font* font = Font(role, bold, kProbeSize);
    if (font == nullptr) return false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        if (cp < 0x20) continue;  // line breaks and tabs are laid out, not drawn
        if (TTF_GlyphIsProvided32(font, cp) == 0) return false;
    }
    return true;
}

// If neither face covers the whole string, the main face is used. So a string mixing Hangul with a
// symbol the main face lacks stays with the main face when the fallback has no Hangul.
FontRole FontLibrary::RoleFor(std::string_view utf8, bool bold) {
    if (!faces_[0].regular) return FontRole::Fallback;
    if (!faces_[1].regular || Covers(FontRole::Main, bold, utf8)) return FontRole::Main;
    return Covers(FontRole::Fallback, bold, utf8) ? FontRole::Fallback : FontRole::Main;
}

}  // namespace Engine
