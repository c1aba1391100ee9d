#pragma once

#include <functional>
#include <vector>

#include "scene/game_scene.h"

namespace Engine {
class Transform;
}  // namespace Engine
class AscensionItemDetail_Popup;
namespace Brannoc::Reflection::UI {
class UnderTab;
}  // namespace Brannoc::Reflection::UI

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
void BuildGuideQuests(GameSceneContext& ctx);       // the guide quests' panel on the forging screen
void BuildAnalytics(GameSceneContext& ctx);         // the services layer and the analytics events
void BuildRemoteConfig(GameSceneContext& ctx);      // the remote settings and the version check
void BuildCloudSave(GameSceneContext& ctx);         // sign-in and the cloud slot
void BuildSettings(GameSceneContext& ctx);          // the settings dialog, its button, the language
void BuildNotifications(GameSceneContext& ctx);     // messages from outside and their rewards
void BuildClipSharing(GameSceneContext& ctx);       // the clip recorder, the share panel, the share sheet
void BuildConsole(GameSceneContext& ctx);           // the debug console (development runs only)
void BuildAppUtilities(GameSceneContext& ctx);      // frame rate, screen sleep, quitting, the loop detector
void BuildHotkeys(GameSceneContext& ctx);           // the desktop's keys for the forging screen
void BuildPopups(GameSceneContext& ctx);            // popup manager and the dialogs in their slots
void BuildNotices(GameSceneContext& ctx);           // the save-failure notice, over everything

// The sliding tabs with screens of their own, each in its file, called by BuildTabBar with
// the tabs' root; each returns its tab for the bar's button to open.
Brannoc::Reflection::UI::UnderTab* BuildHammerTab(GameSceneContext& ctx, Engine::Transform* tabs);
Brannoc::Reflection::UI::UnderTab* BuildAscensionTab(GameSceneContext& ctx, Engine::Transform* tabs);
Brannoc::Reflection::UI::UnderTab* BuildCollectionTab(GameSceneContext& ctx, Engine::Transform* tabs);
Brannoc::Reflection::UI::UnderTab* BuildShopTab(GameSceneContext& ctx, Engine::Transform* tabs);
// The views inside the ascension tab's tab group, each filling view (an object that already
// carries its TabViewItem).
void BuildHammerTransView(GameSceneContext& ctx, Engine::Transform* view);
// The item shop: its tree and its detail dialog, which is returned so that the caller can
// give it the tab group once the group exists.
AscensionItemDetail_Popup* BuildAscensionItemsView(GameSceneContext& ctx, Engine::Transform* view);
void BuildAbilitiesView(GameSceneContext& ctx, Engine::Transform* view);
// The star charts (a tab group of their own, one view per constellation), filling view.
void BuildConstellationView(GameSceneContext& ctx, Engine::Transform* view);
