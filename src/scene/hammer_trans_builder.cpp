#include "engine/objects/transform.h"
#include "scene/scene_builders.h"

void BuildHammerTransView(GameSceneContext& /*ctx*/, Engine::Transform* /*view*/) {}
