#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"

namespace Brannoc::Reflection::UI::Tutorial {

class CursorEndpoint;

// Points the player at one control at a time. A tutorial is a named group of targets
// placed in the scene; playing it switches on the group's best shown target (highest
// order, the later one on a tie), which dims the screen and waits for a press. The group
// in progress is held in process memory only: it survives a reload of the scene (the new
// manager resumes it) but not a restart.
class TutorialManager : public Engine::Component {
public:
    // Set at creation; cleared when this manager goes.
    static inline TutorialManager* instance = nullptr;
    // The targets of each group, in list order (set by the scene); a target may be listed
    // under several groups, and destroyed targets are skipped.
    std::map<std::string, std::vector<Engine::Ref<CursorEndpoint>>, std::less<>> cursorGroups;
    // The group now playing; empty when none.
    static inline std::string targetGroupId;
    // Run once when the tutorial is stopped.
    std::function<void()> onCompleteAction;
    // The winner of the last evaluation.
    Engine::Ref<CursorEndpoint> bestOrderEndpoint;

    // Switches the current group off and plays tutorialGroupId (empty: none). An earlier
    // onComplete is dropped without running. A group the scene does not hold shows nothing.
    void PlayTutorial(std::string tutorialGroupId, std::function<void()> onComplete = {});
    // Runs the completion action, if any, once, then ends the tutorial.
    void StopTutorial();

    // Switches every target of the group on or off; switching on keeps only the best shown
    // target on, and leaves the hidden ones on to show when their part of the screen does.
    void EvaluateGroup(std::string_view groupId, bool status);

    // One frame after a target is switched on, it is lifted above its overlay. Runs here,
    // so that it finishes even if the target's own object is hidden meanwhile.
    static Engine::Routine LiftAfterFrame(Engine::Ref<CursorEndpoint> target, std::uint64_t switchOn);
    // One frame after a press, once the press has taken effect, plays the group again.
    Engine::Routine ReplayAfterFrame();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool resumed_ = false;
};

}  // namespace Brannoc::Reflection::UI::Tutorial
