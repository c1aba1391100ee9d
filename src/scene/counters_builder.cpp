#include "scene/scene_builders.h"

void BuildCurrencyCounters(GameSceneContext&) {}
