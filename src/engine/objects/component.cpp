#include "engine/objects/component.h"

#include "base/log.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

RectTransform* Component::rectTransform() const { return gameObject_->rectTransform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!awoken_ || destroying_ || !gameObject_->activeInHierarchy()) return;
    if (value) {
        Runtime::instance()->NotifyEnabled(this);
    } else {
        Runtime::instance()->NotifyDisabled(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!enableNotified_ || destroying_) {
        Log::Error("Cannot start a routine on {}: the component is inactive", gameObject_->name());
        return {};
    }
    return Runtime::instance()->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Runtime::instance()->routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { Runtime::instance()->routines().StopAllOf(this); }

}  // namespace Engine
