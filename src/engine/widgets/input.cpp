#include "engine/widgets/input.h"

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
}

void Input::ReleaseAll() {
    for (std::size_t i = 0; i < kCount; ++i) ReleaseKey(static_cast<KeyCode>(i));
}

}  // namespace Engine
