#include "scene/scene_builders.h"

const std::vector<SceneBuilder>& SceneBuilders() {
    static const std::vector<SceneBuilder> builders = {
        BuildForgingRules, BuildCurrencyCounters, BuildSaveStore, BuildUpgradeInput, BuildPopups,
    };
    return builders;
}
