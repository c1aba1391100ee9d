#include "scene/scene_builders.h"

void BuildSaveStore(GameSceneContext&) {}
