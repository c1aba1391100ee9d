#include "ui/tutorial/tutorial_scroll_vertical.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/scroll_rect.h"
#include "ui/tutorial/tutorial_manager.h"

namespace Brannoc::Reflection::UI::Tutorial {

void TutorialScrollVertical::SetStatus(bool status) {
    if (!status) return;
    const std::string& group = TutorialManager::targetGroupId;
    const auto entry = std::find(groupIds.begin(), groupIds.end(), group);
    const auto index = static_cast<std::size_t>(std::distance(groupIds.begin(), entry));
    auto* scroll = GetComponent<Engine::ScrollRect>();
    const char* problem = nullptr;
    if (entry == groupIds.end()) {
        problem = "is not one of its groupIds";
    } else if (index >= verticalNormalizedPositions.size()) {
        problem = "has no entry in its verticalNormalizedPositions";
    } else if (scroll == nullptr) {
        problem = "finds no ScrollRect on its object";
    }
    if (problem != nullptr) {
        if (warned_.insert(group).second) {
            Engine::Log::Warning("TutorialScrollVertical {}: group \"{}\" {}; the view is not scrolled",
                                 gameObject()->name(), group, problem);
        }
        return;
    }
    scroll->set_verticalNormalizedPosition(verticalNormalizedPositions[index]);
}

}  // namespace Brannoc::Reflection::UI::Tutorial
