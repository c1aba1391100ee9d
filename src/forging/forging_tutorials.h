#pragma once

#include <string>

#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "ui/tutorial/tutorial_manager.h"

// The tutorials forging starts, by name, when the record calls for them.
namespace ForgingTutorials {

inline void Play(const std::string& groupId) {
    using Brannoc::Reflection::UI::Tutorial::TutorialManager;
    if (TutorialManager::instance != nullptr) TutorialManager::instance->PlayTutorial(groupId);
}

// A player who has never ascended and holds the fragments of a first ascension is shown
// the way to it.
inline void PlayAscensionTutorialIfDue() {
    const PlayerDataClass& data = SaveManager::data;
    if (data.ascensionCount == 0 && data.weaponFragment >= 100) Play("ascensionTutorial");
}

}  // namespace ForgingTutorials
