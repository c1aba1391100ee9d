#pragma once

#include <cstdint>
#include <string>

#include "progression/quests/e_quest_type.h"

// One quest of the chain.
struct QuestDataContainer {
    EQuestType questType = EQuestType::UpgradeWeapon;
    // The target: a decimal number for the first four kinds, an ascension item id for
    // AscensionItem, ignored for the others.
    std::string questValue;
    std::int32_t rewardCount = 0;  // gems paid
};
