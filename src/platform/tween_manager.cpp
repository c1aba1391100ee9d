/*
 * Update does nothing here: both time steps are ignored.
 */
#include "platform/tween_manager.h"

namespace Engine {

void TweenManager::Update(float, float) {}

}  // namespace Engine
