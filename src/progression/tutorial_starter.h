#pragma once

#include "engine/objects/component.h"

// Starts the guide quests' tutorial when the game scene starts, while the first quest is
// not done. Playing it also moves tutorialIndex from 0 to 1: the first forging success
// steps it from 1 to 2 to play the selling tutorial, and nothing else starts that count.
class TutorialStarter : public Engine::Component {
public:
    static constexpr const char* kGuideQuestTutorial = "GuideQuest";

protected:
    void Start() override;
};
