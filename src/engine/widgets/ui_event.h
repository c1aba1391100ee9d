#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/object.h"

namespace Engine {

// Names one listener of a UIEvent so that it can be removed; 0 is never issued.
using ListenerId = std::uint64_t;

// The listener list of a widget event (a button's click, a toggle's value change).
// Listeners run in the order they were added. The list may be changed from inside a
// listener: a listener added during Invoke first runs on the next Invoke, and a listener
// removed during Invoke does not run if its turn has not come yet.
//
// A listener given as (object, member function) is a handle of its own: adding the same
// pair twice runs it twice, as with any listener, and RemoveListener(object, method)
// removes one of them. When the object is a scene Object, a destroyed object's listener
// is skipped and dropped.
template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    UIEvent() = default;
    // An event belongs to its widget; copying would copy listeners bound to that widget.
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    ListenerId AddListener(Callback callback) {
        assert(callback && "UIEvent::AddListener: pass a callable, not an empty function");
        auto entry = std::make_unique<Entry>();
        entry->id = ++lastId_;
        entry->callback = std::move(callback);
        listeners_.push_back(std::move(entry));
        return lastId_;
    }

    // A virtual method runs its most derived override.
    template <class T, class U>
    requires std::is_base_of_v<T, U> ListenerId AddListener(U* object, void (T::*method)(Args...)) {
        assert(object != nullptr && method != nullptr && "UIEvent::AddListener: object and method must be set");
        T* target = object;
        const ListenerId id = AddListener([target, method](Args... args) { (target->*method)(args...); });
        Entry& entry = *listeners_.back();
        entry.target = target;
        entry.key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, U>) entry.liveness = static_cast<const Object*>(object)->liveness();
        return id;
    }

    // Returns whether a listener was removed.
    bool RemoveListener(ListenerId id) {
        for (auto& entry : listeners_) {
            if (entry->id == id && !entry->removed) return Remove(*entry);
        }
        return false;
    }

    template <class T, class U>
    requires std::is_base_of_v<T, U>
    bool RemoveListener(U* object, void (T::*method)(Args...)) {
        const void* target = static_cast<T*>(object);
        const MethodKey key = KeyOf(method);
        for (auto& entry : listeners_) {
            if (!entry->removed && entry->target == target && entry->key == key) return Remove(*entry);
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& entry : listeners_) entry->removed = true;
        Compact();
    }

    // Listeners that have not been removed (including those of destroyed objects not yet
    // dropped).
    int listenerCount() const {
        int n = 0;
        for (const auto& entry : listeners_) n += entry->removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++invokeDepth_;
        // Entries live on the heap, so a listener added meanwhile cannot move the one running.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *listeners_[i];
            if (entry.removed) continue;
            if (entry.liveness && !entry.liveness->alive) {
                entry.removed = true;
                continue;
            }
            entry.callback(args...);
        }
        --invokeDepth_;
        Compact();
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        ListenerId id = 0;
        Callback callback;
        const void* target = nullptr;  // set for (object, method) listeners
        MethodKey key{};
        std::shared_ptr<Liveness> liveness;  // set when the target is a scene Object
        bool removed = false;
    };

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer larger than expected");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    bool Remove(Entry& entry) {
        entry.removed = true;
        Compact();
        return true;
    }

    // Frees removed entries, but never while a listener may still be running.
    void Compact() {
        if (invokeDepth_ > 0) return;
        std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> listeners_;
    ListenerId lastId_ = 0;
    int invokeDepth_ = 0;
};

}  // namespace Engine
