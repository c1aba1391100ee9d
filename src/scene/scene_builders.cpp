/*
 * Keeps the ordered table of scene builders as one static vector, built on the first call and
 * shared by reference; BuildSettings follows BuildForgeScreen because it looks up ForgeScreen
 * under the canvas.
 */
#include "scene/scene_builders.h"

#include "scene/sound_builder.h"

const std::vector<SceneBuilder>& SceneBuilders() {
    static const std::vector<SceneBuilder> builders = {
        BuildSound,        BuildAppUtilities, BuildForgingRules, BuildCurrencyCounters, BuildSaveStore,
        BuildUpgradeInput, BuildForgeScreen,  BuildTabBar,       BuildGuideQuests,      BuildAnalytics,
        BuildRemoteConfig, BuildCloudSave,    BuildSettings,     BuildNotifications,    BuildClipSharing,
        BuildConsole,      BuildHotkeys,      BuildPopups,       BuildNotices,
    };
    return builders;
}
