#pragma once

#include <optional>
#include <string>

namespace Engine::Clipboard {

// The desktop's text clipboard through SDL (it needs the video part running: a window).
// Copies text whole; false after logging why.
bool SetText(const std::string& text);
// The clipboard's text, or nothing after logging why (no window, no text). An empty
// clipboard reads as an empty text.
std::optional<std::string> GetText();

}  // namespace Engine::Clipboard
