/*
 * Destruction clears the shared flag, so weak references that outlive the object read null.
 */
#include "base/object.h"

namespace Engine {

Object::Object() : liveness_(std::make_shared<Liveness>()) {}

Object::~Object() { liveness_->alive = false; }

}  // namespace Engine
