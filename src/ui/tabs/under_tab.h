#pragma once

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class GameObject;
}

namespace Brannoc::Reflection::UI {

// A panel that slides up over the game screen with a shade behind it; touching the shade
// slides it down again. The scene binds the press of backPanel to TouchBackPanel, one
// shade per under tab. A subclass's ShowTab either refuses (and does not call this one)
// or calls this one, which ends with UpdateUI; its HideTab may refuse while an animation
// of its own runs, else calls this one.
class UnderTab : public Engine::Component {
public:
    static constexpr float kSlideDuration = 0.3f;

    // The under tab shown last; empty once it is hidden (or destroyed).
    static inline Engine::Ref<UnderTab> openedTab;

    // The shade behind the panel (set by the scene).
    Engine::Ref<Engine::GameObject> backPanel;
    // The panel's local vertical position when shown and when hidden.
    float showLocalY = 880.0f;
    float hideLocalY = -100.0f;

    // Shows the shade and the panel and slides it up (overshooting, then settling); a hide
    // still sliding is stopped where it is.
    virtual void ShowTab();
    // Hides the shade and slides the panel down, switching its object off at the bottom.
    virtual void HideTab();
    // Refreshes the contents; base: nothing.
    virtual void UpdateUI() {}

    // The shade's press: hides the under tab shown last, or this one when none is.
    void TouchBackPanel();

protected:
    void Awake() override;
};

}  // namespace Brannoc::Reflection::UI
