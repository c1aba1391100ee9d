#pragma once

#include "platform/component.h"

namespace Engine {
class Transform;
}  // namespace Engine

// The gem counter. Only the entry point the save store calls exists so far: the counter,
// its text and its coin flight come with the currency display.
class GemUIText : public Engine::Component {
public:
    static inline GemUIText* instance = nullptr;

    // Starts the coins' flight from `from` to the counter. Nothing to show yet.
    void AddMoney(Engine::Transform* /*from*/) {}
};
