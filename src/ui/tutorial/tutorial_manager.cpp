#include "ui/tutorial/tutorial_manager.h"

#include <utility>

#include "ui/tutorial/cursor_endpoint.h"

namespace Brannoc::Reflection::UI::Tutorial {

void TutorialManager::Awake() { instance = this; }

void TutorialManager::OnEnable() {
    // Here rather than in Awake: the lift routines need an enabled manager to run on.
    if (resumed_) return;
    resumed_ = true;
    if (!targetGroupId.empty()) EvaluateGroup(std::string(targetGroupId), true);
}

void TutorialManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TutorialManager::PlayTutorial(std::string tutorialGroupId, std::function<void()> onComplete) {
    onCompleteAction = std::move(onComplete);
    EvaluateGroup(std::string(targetGroupId), false);
    targetGroupId = std::move(tutorialGroupId);
    EvaluateGroup(std::string(targetGroupId), true);
}

void TutorialManager::StopTutorial() {
    // Taken first, so that a stop from inside the action does not run it again.
    std::function<void()> action = std::exchange(onCompleteAction, nullptr);
    if (action) action();
    PlayTutorial("");
}

void TutorialManager::EvaluateGroup(std::string_view groupId, bool status) {
    bestOrderEndpoint = nullptr;
    const auto group = cursorGroups.find(groupId);
    if (group == cursorGroups.end()) return;
    // A copy: switching targets wakes objects, whose components may change the scene.
    const std::vector<Engine::Ref<CursorEndpoint>> targets = group->second;
    for (const Engine::Ref<CursorEndpoint>& ref : targets) {
        CursorEndpoint* target = ref.get();
        if (target == nullptr) continue;
        target->SetStatus(status);
        if (!status || !target->isActiveAndEnabled()) continue;
        if (!bestOrderEndpoint) bestOrderEndpoint = target;
        CursorEndpoint* best = bestOrderEndpoint.get();
        if (target->order < best->order) {
            target->SetStatus(false);
        } else {
            best->SetStatus(false);
            bestOrderEndpoint = target;
            target->SetStatus(true);
        }
    }
}

Engine::Routine TutorialManager::LiftAfterFrame(Engine::Ref<CursorEndpoint> target, std::uint64_t switchOn) {
    co_await Engine::NextFrame{};
    if (CursorEndpoint* endpoint = target.get()) endpoint->Lift(switchOn);
}

Engine::Routine TutorialManager::ReplayAfterFrame() {
    co_await Engine::NextFrame{};
    PlayTutorial(targetGroupId);
}

}  // namespace Brannoc::Reflection::UI::Tutorial
