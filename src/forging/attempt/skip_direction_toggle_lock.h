#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Toggle;
}  // namespace Engine

// The lock on the skip switch of the forging screen: it may be switched on only with the
// ascension item "Arcanite" or costume 1; switching off is always allowed.
// The switch's value itself is kept by UpgradeTabManager::OnToggleChanged.
class SkipDirectionToggleLock : public Engine::Component {
public:
    // The skip switch; the one on this object when not set.
    Engine::Ref<Engine::Toggle> toggle;

    // Bound to the switch's value change.
    void ToggleTouched(bool status);

protected:
    void Awake() override;
    void Start() override;
};
