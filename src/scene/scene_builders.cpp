#include "scene/scene_builders.h"

const std::vector<SceneBuilder>& SceneBuilders() {
    static const std::vector<SceneBuilder> builders = {};
    return builders;
}
