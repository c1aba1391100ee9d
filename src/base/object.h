#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <string>

namespace Engine {

// Shared flag that outlives an object so that weak references can tell it is gone.
struct Liveness {
    bool alive = true;
};

// Base of everything in a scene (game objects and components). Objects are owned by
// their parent or scene and are never deleted behind a reference's back: outside code
// holds them as Ref<T>, which reads empty once the object is destroyed.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True until the object is destroyed (immediately, or at the end of the frame).
    bool IsAlive() const { return liveness_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

protected:
    void MarkDead() { liveness_->alive = false; }

private:
    std::shared_ptr<Liveness> liveness_;
};

// Weak reference to a scene object or component. Reads as null once its object is
// destroyed; never dangles. Copying is cheap (one shared count). Reading a dead reference
// (get(), bool, comparison) is fine; dereferencing one with -> or * is a bug that debug
// builds stop at, since release builds would go through a null pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}           // NOLINT(google-explicit-constructor)
    Ref(T* object) : ptr_(object) {  // NOLINT(google-explicit-constructor): a raw pointer converts freely
        if (object != nullptr) liveness_ = static_cast<const Object*>(object)->liveness();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

    T* get() const { return (liveness_ && liveness_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        AssertNotDead();
        return get();
    }
    T& operator*() const {
        AssertNotDead();
        return *get();
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        liveness_.reset();
        ptr_ = nullptr;
    }
    // Whether both refer to the same object (dead references to one object stay equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.liveness_ == b.liveness_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    // The identity of the referenced object, usable as a key even after its death.
    const Liveness* identity() const { return liveness_.get(); }

private:
    void AssertNotDead() const {
        assert((liveness_ == nullptr || liveness_->alive) &&
               "Engine::Ref dereferenced after its object was destroyed: check the Ref with get() or bool first");
    }

    std::shared_ptr<Liveness> liveness_;
    T* ptr_ = nullptr;
};

}  // namespace Engine
