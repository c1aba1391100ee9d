#pragma once

#include "rules/quest_rules.h"

// The kinds of guide quest (UpgradeWeapon 0 ... ShareClip 6). The rules own the values and
// their names, which are also the quests' term suffixes and tutorial names.
using EQuestType = Rules::QuestKind;
