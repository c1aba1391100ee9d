#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;  // NOLINT: SDL_ttf's own opaque type, declared as its header does

namespace Engine {

// The two kinds of face the game draws with. SDL_ttf never falls back from one font to
// another, so each string is drawn with one face that has all its glyphs.
enum class FontRole {
    Main,      // covers Hangul and Latin (NanumGothic on the desktop); drawn by default
    Fallback,  // Latin and symbols the main face may lack (DejaVu Sans)
};

// Decodes the code point starting at byte i of a UTF-8 string and moves i past it.
// A malformed sequence reads as U+FFFD and skips one byte, so a loop always ends.
char32_t NextCodepoint(std::string_view utf8, std::size_t& i);

struct FontFile {
    std::string family;  // as the font names itself
    std::filesystem::path path;
    bool bold = false;  // a real bold face, not one emboldened by the renderer
};

// Owns SDL_ttf and the fonts it opened: one open font per face, weight and pixel size,
// kept until shutdown. There is one library; it starts on first use and ends at
// Shutdown() or at exit (which also releases fontconfig so that leak checks stay clean).
class FontLibrary {
public:
    static FontLibrary& instance();
    // Closes every font and releases SDL_ttf and fontconfig; the next instance() starts over.
    static void Shutdown();

    // Where a face is found: through fontconfig on the desktop. Phone builds ship their
    // fonts and answer here from their bundle. Empty if no suitable font exists.
    static std::optional<FontFile> LocateFontFile(FontRole role, bool bold);

    // True if some face was found; without one no text is drawn.
    bool available() const { return faces_[0].regular.has_value() || faces_[1].regular.has_value(); }
    // The face found for a role and weight (bold falls back to regular), or null.
    const FontFile* face(FontRole role, bool bold) const;

    // Whether the face of a role has a glyph for every character of the string.
    bool Covers(FontRole role, bool bold, std::string_view utf8);
    // The face a string is drawn with: the main face unless it lacks a glyph of the string
    // that the fallback has.
    FontRole RoleFor(std::string_view utf8, bool bold);
    // The open font of a role at a pixel size (the em size in canvas pixels), opened on
    // first use; null if the face is missing or cannot be opened. A font without a real
    // bold face is emboldened by SDL_ttf when bold is asked for.
    TTF_Font* Font(FontRole role, bool bold, int pixelSize);
    // Font(RoleFor(utf8, bold), bold, pixelSize).
    TTF_Font* FontFor(std::string_view utf8, bool bold, int pixelSize) {
        return Font(RoleFor(utf8, bold), bold, pixelSize);
    }

    std::size_t openFontCount() const { return fonts_.size(); }

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

private:
    FontLibrary();

    struct Faces {
        std::optional<FontFile> regular;
        std::optional<FontFile> bold;
    };
    Faces faces_[2];
    bool ttfStarted_ = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;  // (role, bold, pixel size)
};

}  // namespace Engine
