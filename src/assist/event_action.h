#pragma once

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/object.h"

namespace Brannoc::Assist {

// A listener of the global event bus: a callback bound to the object that registered
// it. The owner is held weakly, so the bus can tell when it has been destroyed and
// drop the listener instead of calling into a dead component.
class EventAction {
public:
    using Callback = std::function<void(const std::any& args)>;

    EventAction() = default;
    // A callback owned by owner. A null owner counts as gone: such a listener is never called.
    EventAction(Engine::Object* owner, Callback callback)
        : owner_(owner), callback_(callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr) {}

    // Binds a member function of owner: one taking the event's payload, or one taking nothing.
    template <class T, class Method>
    static EventAction Bind(T* owner, Method method) {
        if constexpr (std::is_invocable_v<Method, T*, const std::any&>) {
            return EventAction(owner, [owner, method](const std::any& args) { std::invoke(method, owner, args); });
        } else {
            static_assert(std::is_invocable_v<Method, T*>, "bind a method taking (const std::any&) or nothing");
            return EventAction(owner, [owner, method](const std::any&) { std::invoke(method, owner); });
        }
    }

    // Has a callback and its owner still lives.
    bool IsLive() const { return callback_ != nullptr && static_cast<bool>(owner_); }
    const Engine::Ref<Engine::Object>& owner() const { return owner_; }

    void operator()(const std::any& args) const { (*callback_)(args); }

private:
    Engine::Ref<Engine::Object> owner_;
    // Shared so that copying a listener out of the bus's list for the call is cheap.
    std::shared_ptr<const Callback> callback_;
};

}  // namespace Brannoc::Assist
