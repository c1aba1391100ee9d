#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/object.h"

// A parameterless callback of the dialogs, with an optional owner: the object whose method
// it calls. The popup manager tests the owner before it runs a pause callback or the back
// key's cancel action, so an action whose owner is gone is skipped instead of calling into a
// destroyed component. Copies of one action compare equal; a new action never equals an
// older one, even if it wraps the same function.
class PopupAction {
public:
    PopupAction() = default;
    PopupAction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "none"

    // A callback without an owner (a free function or a lambda that needs no object). Taken
    // by value, not as a forwarding reference, so that it never competes with the copy and
    // move constructors; an action or nullptr is never taken for a callback.
    template <class F>
    requires(std::invocable<F&> && !std::same_as<F, PopupAction> && !std::same_as<F, std::nullptr_t>)
        PopupAction(F callback)  // NOLINT(google-explicit-constructor): lambdas pass as actions
        : callback_(std::make_shared<const std::function<void()>>(std::move(callback))) {}

    // A callback that belongs to owner.
    PopupAction(Engine::Object* owner, std::function<void()> callback)
        : owner_(owner),
          hasOwner_(owner != nullptr),
          callback_(callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr) {}

    // A member function of owner taking nothing.
    template <class T>
    static PopupAction Bind(T* owner, void (T::*method)()) {
        return PopupAction(owner, [owner, method] { (owner->*method)(); });
    }

    // Holds a callback (it is not "none").
    explicit operator bool() const { return callback_ != nullptr; }
    // Was made with an owner and that owner still lives.
    bool HasOwner() const { return hasOwner_ && static_cast<bool>(owner_); }
    const Engine::Ref<Engine::Object>& owner() const { return owner_; }

    // Runs the callback; does nothing when it is none or its owner has been destroyed
    // (a bound method of a destroyed component must never run).
    void operator()() const {
        if (callback_ && (!hasOwner_ || owner_)) (*callback_)();
    }

    friend bool operator==(const PopupAction& a, const PopupAction& b) { return a.callback_ == b.callback_; }

private:
    Engine::Ref<Engine::Object> owner_;
    bool hasOwner_ = false;
    std::shared_ptr<const std::function<void()>> callback_;
};
