#pragma once

#include <functional>
#include <vector>

#include "scene/game_scene.h"

using SceneBuilder = std::function<void(GameSceneContext&)>;

// Every part of the game scene, in creation order. Each builder lives in its own
// scene/*_builder.cpp; add it here in the place its components must wake.
const std::vector<SceneBuilder>& SceneBuilders();

// The builders, one file each.
void BuildForgingRules(GameSceneContext& ctx);      // durability manager, blacksmith, weapon, hearts
void BuildCurrencyCounters(GameSceneContext& ctx);  // the four counters and their coin effects
void BuildSaveStore(GameSceneContext& ctx);         // the save store (after the durability manager)
void BuildUpgradeInput(GameSceneContext& ctx);      // hammer button, gauge, skip switch, auto upgrade
void BuildForgeScreen(GameSceneContext& ctx);       // weapon name, chances, prices, effects, camera, record panel
void BuildTabBar(GameSceneContext& ctx);            // tab bar, under tabs, event shop lock, tutorial
void BuildPopups(GameSceneContext& ctx);            // popup manager and the dialogs in their slots
void BuildNotices(GameSceneContext& ctx);           // the save-failure notice, over everything
