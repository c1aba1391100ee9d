#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/math.h"

namespace Engine {

enum class KeyCode : std::uint8_t {
    Escape,
    Space,
    Return,
    Backspace,
    BackQuote,
    // The desktop's hotkeys: sell, daily gems, auto, the five tabs, a screenshot.
    S,
    G,
    A,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    F12,
    Count
};

// Keys as the game sees them this frame. The back key of a phone arrives as Escape.
class Input {
public:
    static bool GetKeyDown(KeyCode key) { return down_[Index(key)]; }
    static bool GetKey(KeyCode key) { return held_[Index(key)]; }
    static bool GetKeyUp(KeyCode key) { return up_[Index(key)]; }

    // A handler that answered this frame's press takes it, so that readers after it in the
    // frame do not answer it too (the console's Escape is not also the back key).
    static void UseKeyDown(KeyCode key) { down_[Index(key)] = false; }

    // Fed by the platform's event pump (and by tests).
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Forgets this frame's presses and releases; called at the start of each frame.
    static void BeginFrame();
    // Releases every held key (the window lost focus).
    static void ReleaseAll();

    // Typed text. A text field asks for it while it has focus; the back end turns the
    // platform's text input (and its input method, for Korean) on and off to match.
    static void StartTextInput() { textInputWanted_ = true; }
    static void StopTextInput();
    static bool textInputWanted() { return textInputWanted_; }
    // The UTF-8 text committed this frame, in typing order.
    static const std::string& inputString() { return inputString_; }
    // The input method's text still being composed (a Korean syllable before it is
    // finished); empty when nothing is composing. It stays until replaced or committed.
    static const std::string& compositionString() { return composition_; }
    // Fed by the back end (and by scripts and tests). Committed text ends a composition.
    static void AddText(std::string_view utf8);
    static void SetComposition(std::string_view utf8);

private:
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kCount = static_cast<std::size_t>(KeyCode::Count);
    static inline std::array<bool, kCount> down_{};
    static inline std::array<bool, kCount> held_{};
    static inline std::array<bool, kCount> up_{};
    static inline bool textInputWanted_ = false;
    static inline std::string inputString_;
    static inline std::string composition_;
};

}  // namespace Engine
