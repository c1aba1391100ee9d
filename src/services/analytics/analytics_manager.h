#pragma once

#include "engine/objects/component.h"
#include "engine/time/routine.h"

// Starts the online game-services layer when the scene starts and reports three progress
// milestones to the analytics service. The start runs on its own (nothing waits for it):
// the layer first, then the service's question of which consents it needs, whose answer is
// not used and whose failure is ignored; a failed layer start ends it with an error in the
// log. The events are static: the forging attempt, the ascension and the guide quests call
// them through hooks the scene wires, and a failure to record or send one is dropped
// without a word (the desktop service reports a file it cannot write, once).
class AnalyticsManager : public Engine::Component {
public:
    static inline AnalyticsManager* instance = nullptr;

    static constexpr const char* kLevelUpSwordEvent = "levelUpSword";
    static constexpr const char* kAscensionEvent = "Ascension";
    static constexpr const char* kQuestEvent = "Quest";

    // A new best weapon level: "highestSwordLevel" = preservedHighestSwordLevel, raised just before.
    static void LevelUpSword();
    // After the ascension reset: "highestSwordLevel" and the incremented "ascensionCount".
    static void CheckAscension();
    // After a quest's reward is paid and saved: "questIndex", already incremented.
    static void CheckQuest();

    Engine::Routine StartServices();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
