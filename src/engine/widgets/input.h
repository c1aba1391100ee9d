#pragma once

#include <array>
#include <cstdint>

#include "base/math.h"

namespace Engine {

enum class KeyCode : std::uint8_t { Escape, Space, Return, Count };

// Keys as the game sees them this frame. The back key of a phone arrives as Escape.
class Input {
public:
    static bool GetKeyDown(KeyCode key) { return down_[Index(key)]; }
    static bool GetKey(KeyCode key) { return held_[Index(key)]; }
    static bool GetKeyUp(KeyCode key) { return up_[Index(key)]; }

    // Fed by the platform's event pump (and by tests).
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Forgets this frame's presses and releases; called at the start of each frame.
    static void BeginFrame();
    // Releases every held key (the window lost focus).
    static void ReleaseAll();

private:
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kCount = static_cast<std::size_t>(KeyCode::Count);
    static inline std::array<bool, kCount> down_{};
    static inline std::array<bool, kCount> held_{};
    static inline std::array<bool, kCount> up_{};
};

}  // namespace Engine
