#include "scene/scene_builders.h"

void BuildForgeScreen(GameSceneContext&) {}
