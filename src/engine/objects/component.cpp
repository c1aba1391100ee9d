/*
 * Gives components their printable class name, their enabled state and their routines. Changes of
 * state and routine calls are forwarded to the Runtime, which does the actual notifying and
 * scheduling. The lifecycle flags decide what is forwarded: a component that is not awake yet, or
 * is being destroyed, only records its enabled flag. Class names and reported wiring errors are
 * kept in static tables shared by all components, each behind its own mutex.
 */
#include "engine/objects/component.h"

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Engine {
namespace {

// "Engine::Button" -> "Button"; only the outermost qualification goes, so a template's
// arguments keep theirs.
std::string WithoutNamespace(std::string_view name) {
    // In "Engine::Button" the colons at index 6 set start to 8. In "A::Box<B::C>" the inner pair
    // is met at depth 1 and skipped, which leaves "Box<B::C>".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
    }
    return std::string(name.substr(start));
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with std::free, after the return
    // below has copied the text.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return WithoutNamespace(status == 0 && name != nullptr ? std::string_view(name.get()) : type.name());
}

}  // namespace

Component::~Component() = default;

const std::string& Component::className() const {
    // Demangling allocates; a dump or a script names the same few classes many times.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_info& type = typeid(*this);
    const std::lock_guard lock(mutex);
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, Demangled(type)).first;
    // Safe to return by reference after the lock is released: entries are never erased, and an
    // unordered_map keeps its elements in place when it rehashes.
    return it->second;
}

Transform* Component::transform() const { return gameObject_->transform(); }

RectTransform* Component::rectTransform() const { return gameObject_->rectTransform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // awoken_ is tested before gameObject_ is followed, so a component that is not attached yet
    // can still have its flag set.
    if (!awoken_ || destroying_ || !gameObject_->activeInHierarchy()) return;
    if (value) {
        Runtime::instance()->NotifyEnabled(this);
    } else {
        Runtime::instance()->NotifyDisabled(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Tests that OnDisable is still owed rather than the enabled flag, since disabling is what
    // ends a routine.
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
    // insert reports true only for a new "class.field" key, so a second instance with the same gap
    // logs nothing but still gets false.
    if (reported.insert(std::string(className) + "." + std::string(field)).second) {
        Log::Error("{} on {} has no {}: set it in the scene; it does nothing without it", className,
                   gameObject() != nullptr ? gameObject()->name() : std::string("?"), field);
    }
    return false;
}

}  // namespace Engine
