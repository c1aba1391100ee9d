#include "engine/widgets/input.h"

#include <algorithm>

namespace Engine {

void Input::PressKey(KeyCode key) {
    if (held_[Index(key)]) return;  // auto-repeat is not a new press
    held_[Index(key)] = true;
    down_[Index(key)] = true;
}

void Input::ReleaseKey(KeyCode key) {
    if (!held_[Index(key)]) return;
    held_[Index(key)] = false;
    up_[Index(key)] = true;
}

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    inputString_.clear();
}

void Input::StopTextInput() {
    textInputWanted_ = false;
    composition_.clear();
}

namespace {

// At most `limit` bytes of s, cut before a character rather than inside one.
std::string_view CutAtCharacter(std::string_view s, std::size_t limit) {
    if (s.size() <= limit) return s;
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0u) == 0x80u) --n;
    return s.substr(0, n);
}

}  // namespace

void Input::AddText(std::string_view utf8) {
    // A frame's typing is small; a flood from a stuck source is cut, not grown without end.
    constexpr std::size_t kMaxFrameText = 4096;
    composition_.clear();
    inputString_.append(CutAtCharacter(utf8, kMaxFrameText - std::min(kMaxFrameText, inputString_.size())));
}

void Input::SetComposition(std::string_view utf8) { composition_.assign(CutAtCharacter(utf8, 256)); }

void Input::ReleaseAll() {
    for (std::size_t i = 0; i < kCount; ++i) ReleaseKey(static_cast<KeyCode>(i));
}

}  // namespace Engine
