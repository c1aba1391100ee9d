#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/objects/runtime.h"

namespace Engine {

// The enabled components of one kind that an engine system steps in one frame phase
// (animators and particles after tweens, physics bodies after each fixed step). Items
// add themselves in OnEnable and leave in OnDisable; a walk steps them in the order they
// were enabled. Leaving during a walk is safe; joining during one waits for the next frame.
// The phase hook is installed on the current runtime at the first Add and dropped with it.
template <class T>
class PhaseRegistry {
public:
    using StepFn = void (*)(T&);

    PhaseRegistry(FramePhase phase, StepFn step) : phase_(phase), step_(step) {}
    PhaseRegistry(const PhaseRegistry&) = delete;
    PhaseRegistry& operator=(const PhaseRegistry&) = delete;

    void Add(T* item) {
        EnsureHooked();
        items_.push_back(item);
    }

    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (walking_) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    std::size_t size() const { return items_.size(); }

private:
    // Lives inside the hook: when the runtime drops its hooks, the registry forgets that
    // runtime's items and installs itself again on the next one.
    struct HookToken {
        explicit HookToken(PhaseRegistry* owner) : registry(owner) {}
        HookToken(const HookToken&) = delete;
        HookToken& operator=(const HookToken&) = delete;
        ~HookToken() {
            registry->hooked_ = false;
            registry->items_.clear();
        }
        PhaseRegistry* registry;
    };

    void EnsureHooked() {
        Runtime* runtime = Runtime::instance();
        if (hooked_ || runtime == nullptr) return;
        hooked_ = true;
        auto token = std::make_shared<HookToken>(this);
        runtime->AddHook(phase_, [this, token] { Walk(); });
    }

    void Walk() {
        walking_ = true;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (T* item = items_[i]) step_(*item);
        }
        walking_ = false;
        if (holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }

    FramePhase phase_;
    StepFn step_;
    std::vector<T*> items_;
    bool hooked_ = false;
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace Engine
