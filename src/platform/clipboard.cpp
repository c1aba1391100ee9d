/*
 * Reads and writes the system's text clipboard through SDL. Both calls first check that SDL's
 * video part is running, and report a failure by a log line and an empty or false return.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include "base/log.h"

namespace Engine::Clipboard {

bool SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("No clipboard without a window");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("Cannot set the clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> GetText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("No clipboard without a window");
        return std::nullopt;
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        Log::Warning("Cannot read the clipboard: {}", SDL_GetError());
        return std::nullopt;
    }
    std::string copy(text);
    // SDL allocated this text and its caller must free it, so it is copied into a string first.
    SDL_free(text);
    return copy;
}

}  // namespace Engine::Clipboard
