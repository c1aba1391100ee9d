#include "engine/objects/component.h"

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"

#include <mutex>
#include <set>
#include <string>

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

bool Component::RequireWire(bool wired, std::string_view className, std::string_view field) const {
    if (wired) return true;
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard lock(mutex);
    if (reported.insert(std::string(className) + "." + std::string(field)).second) {
        Log::Error("{} on {} has no {}: set it in the scene; it does nothing without it", className,
                   gameObject() != nullptr ? gameObject()->name() : std::string("?"), field);
    }
    return false;
}

}  // namespace Engine
