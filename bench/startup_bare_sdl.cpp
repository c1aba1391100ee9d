// The floor under the game's start: what SDL alone needs to draw one line of text the way
// the game's headless back end draws (a software renderer into a 540 x 960 surface, the
// 1080 x 1920 canvas scaled onto it) in the font the game uses, and to write the frame as
// a PNG. Timed beside `ferrowin --headless --frames 1`, the difference is the game's own.
//
//   startup_bare_sdl [OUT.png]      (default: startup_bare_sdl.png)

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

namespace {

// The file of the game's main face, asked of fontconfig as the game's font library asks.
std::string MainFontFile() {
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("NanumGothic"));
    if (pattern == nullptr) return path;
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) FcPatternDestroy(match);
    return path;
}

int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "startup_bare_sdl: %s: %s\n", what, why);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "startup_bare_sdl.png";
    // The headless back end opens no video driver: the renderer draws into memory.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return Fail("PNG support", IMG_GetError());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (renderer == nullptr) return Fail("renderer", SDL_GetError());
    SDL_RenderSetLogicalSize(renderer, 1080, 1920);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    const std::string fontFile = MainFontFile();
    if (fontFile.empty()) return Fail("font", "fontconfig knows no NanumGothic");
    if (TTF_Init() != 0) return Fail("SDL_ttf", TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 64);
    if (font == nullptr) return Fail(fontFile.c_str(), TTF_GetError());
    SDL_Surface* line =
        TTF_RenderUTF8_Blended(font, "Ferrowin \xEB\x8C\x80\xEC\x9E\xA5\xEA\xB0\x84", {255, 255, 255, 255});
    SDL_Texture* text = line != nullptr ? SDL_CreateTextureFromSurface(renderer, line) : nullptr;
    if (text == nullptr) return Fail("text", SDL_GetError());

    SDL_SetRenderDrawColor(renderer, 40, 30, 25, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect where{(1080 - line->w) / 2, (1920 - line->h) / 2, line->w, line->h};
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
    const bool written = IMG_SavePNG(target, out) == 0;

    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    FcFini();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    return written ? 0 : Fail(out, IMG_GetError());
}
