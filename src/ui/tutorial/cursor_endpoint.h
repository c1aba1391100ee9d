#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/widgets/ui_event.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace Engine

namespace Brannoc::Reflection::UI::Tutorial {

class TutorialManager;

// One pointer target of the tutorial, on the cursor object that sits inside the control to
// highlight. Switched on, it shows the cursor and its wave, dims the screen with an overlay
// from the pool placed just below the control, and one frame later lifts the control (with
// aboveFadeObjects) above the overlay and hooks the press action on the control's button.
// Switched off, it unhooks the action and puts the hierarchy back as it was.
class CursorEndpoint : public Engine::Component {
public:
    // The overlay template, taken from the resource object pool.
    static constexpr const char* kFadeTemplate = "Prefabs/TutorialFade";
    // The overlay's UI size: more than any screen, wherever the control sits.
    static constexpr float kFadeSize = 4000.0f;

    // The groups this target belongs to.
    std::vector<std::string> groupIds;
    // Rank within a group: among the shown targets the highest wins, the later one on a tie.
    std::int32_t order = 0;
    // The control to highlight; the cursor object's parent when not set.
    Engine::Ref<Engine::Transform> parentObject;
    Engine::Ref<Engine::Image> cursorImage;
    // The group a press plays; empty for none.
    std::string nextTutorialId;
    Engine::Ref<Engine::GameObject> waveAnimationObject;
    // The overlay this target holds while it is on.
    Engine::Ref<Engine::GameObject> fadeObject;
    // With no next group: whether a press ends the tutorial (else it re-evaluates the group).
    bool isEndClickPoint = false;
    // Further objects lifted above the overlay together with the control.
    std::vector<Engine::Ref<Engine::GameObject>> aboveFadeObjects;
    // Objects shown only while the cursor is, such as a line saying what to do.
    std::vector<Engine::Ref<Engine::GameObject>> shownWithCursor;

    // Switches the target on or off; the cursor object itself is always shown.
    virtual void SetStatus(bool status);

    bool InGroup(std::string_view groupId) const;
    // Whether a press action is hooked on the control's button now.
    bool pressActionHooked() const;

protected:
    void Awake() override;

private:
    friend class TutorialManager;

    // Where an object lifted above the overlay came from, to go back there.
    struct LiftedObject {
        Engine::Ref<Engine::GameObject> object;
        Engine::Ref<Engine::Transform> from;
        int siblingIndex = 0;
    };

    void ShowCursor(bool status);
    void SwitchOn();
    void TakeDown();
    // The second half of a switch-on, one frame later; switchOn names the switch-on it
    // belongs to, so that a later switch's own lift is not run twice.
    void Lift(std::uint64_t switchOn);
    void Hook(Engine::Button* button);
    void Unhook();
    void OnPressPlayNext();
    void OnPressEnd();
    void OnPressReevaluate();

    std::vector<LiftedObject> liftedAbove_;
    Engine::Ref<Engine::Button> hookedButton_;
    Engine::ListenerId hookedListener_ = 0;
    std::uint64_t switchOns_ = 0;
};

}  // namespace Brannoc::Reflection::UI::Tutorial
