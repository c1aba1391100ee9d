#include "scene/scene_builders.h"

void BuildPopups(GameSceneContext&) {}
