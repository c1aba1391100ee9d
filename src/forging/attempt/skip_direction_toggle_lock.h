#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Toggle;
}  // namespace Engine

// The lock on the skip switch of the forging screen: it may be switched on only with the
// ascension item "Arcanite" or costume 1; switching off is always allowed.
//
// It also binds the switch to the record: shown at skipDirection when the screen starts,
// and every change saved. The saving listener runs first, so a refused switch-on ends
// with the switched-back value stored.
class SkipDirectionToggleLock : public Engine::Component {
public:
    // The skip switch; the one on this object when not set.
    Engine::Ref<Engine::Toggle> toggle;

    // Bound to the switch's value change.
    void ToggleTouched(bool status);
    // The switch's value goes to the record and is saved.
    static void OnToggleChanged(bool value);

protected:
    void Awake() override;
    void Start() override;
};
