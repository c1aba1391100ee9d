#include <cstdint>

#include "engine/objects/game_object.h"
#include "forging/attempt/character_manager.h"
#include "progression/ascension/ascension_direction_panel.h"
#include "progression/quests/quest_manager.h"
#include "scene/scene_builders.h"
#include "services/analytics/analytics_manager.h"

using namespace Engine;

// The analytics component is a root object of its own; the three milestones reach it
// through the hooks of the components below services.
void BuildAnalytics(GameSceneContext& /*ctx*/) {
    GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();

    CharacterManager::levelUpSwordAnalytics = &AnalyticsManager::LevelUpSword;
    AscensionDirection_Panel::ascensionAnalytics = &AnalyticsManager::CheckAscension;
    // The event reads the record's questIndex, which the hook's argument repeats.
    QuestManager::checkQuestAnalytics = [](std::int32_t /*questIndex*/) { AnalyticsManager::CheckQuest(); };
}
