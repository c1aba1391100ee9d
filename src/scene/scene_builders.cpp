#include "scene/scene_builders.h"

const std::vector<SceneBuilder>& SceneBuilders() {
    static const std::vector<SceneBuilder> builders = {BuildForgingRules, BuildSaveStore, BuildPopups};
    return builders;
}
