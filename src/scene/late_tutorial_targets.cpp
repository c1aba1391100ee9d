/*
 * Enters the listed targets into the manager's groups in a single pass, then evaluates the playing
 * group at most once, however many targets joined it.
 */
#include "scene/late_tutorial_targets.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_manager.h"

using Brannoc::Reflection::UI::Tutorial::CursorEndpoint;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;

void LateTutorialTargets::Start() {
    TutorialManager* manager = TutorialManager::instance;
    if (manager == nullptr) {
        Engine::Log::Error("LateTutorialTargets {}: no TutorialManager in the scene for {} targets",
                           gameObject()->name(), targets.size());
        return;
    }
    // Only noted inside the loop: evaluating there would run before the remaining targets are in
    // their lists.
    bool joinsPlayingGroup = false;
    for (const Engine::Ref<CursorEndpoint>& target : targets) {
        const CursorEndpoint* endpoint = target.get();
        if (endpoint == nullptr) continue;
        for (const std::string& group : endpoint->groupIds) {
            auto& list = manager->cursorGroups[group];
            // The search keeps a target single when it names a group twice or is already
            // registered.
            if (std::find(list.begin(), list.end(), target) == list.end()) list.push_back(target);
            if (group == TutorialManager::targetGroupId) joinsPlayingGroup = true;
        }
    }
    if (joinsPlayingGroup) manager->EvaluateGroup(std::string(TutorialManager::targetGroupId), true);
}
