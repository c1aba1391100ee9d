#include "scene/scene_builders.h"

void BuildUpgradeInput(GameSceneContext&) {}
