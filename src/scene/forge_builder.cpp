#include "scene/scene_builders.h"

void BuildForgingRules(GameSceneContext&) {}
