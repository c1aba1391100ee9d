#include "scene/scene_builders.h"

#include "scene/sound_builder.h"

const std::vector<SceneBuilder>& SceneBuilders() {
    static const std::vector<SceneBuilder> builders = {
        BuildSound,       BuildForgingRules, BuildCurrencyCounters, BuildSaveStore, BuildUpgradeInput,
        BuildForgeScreen, BuildTabBar,       BuildGuideQuests,      BuildAnalytics, BuildRemoteConfig,
        BuildCloudSave,   BuildSettings,     BuildPopups,           BuildNotices,
    };
    return builders;
}
