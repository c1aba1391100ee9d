#include "progression/tutorial_starter.h"

#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "ui/tutorial/tutorial_manager.h"

using Brannoc::Reflection::UI::Tutorial::TutorialManager;

void TutorialStarter::Start() {
    PlayerDataClass& data = SaveManager::data;
    if (data.questIndex != 0) return;
    TutorialManager* manager = TutorialManager::instance;
    if (manager == nullptr) {
        Engine::Log::Error("TutorialStarter: no TutorialManager in the scene to play \"{}\"", kGuideQuestTutorial);
        return;
    }
    manager->PlayTutorial(kGuideQuestTutorial);
    // Not saved here: the first attempt's save carries it, and until then every start takes
    // the same step again.
    if (data.tutorialIndex == 0) data.tutorialIndex = 1;
}
