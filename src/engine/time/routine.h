#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class Component;
struct RoutineRecord;

// What a routine waits for. Each wait takes at least one frame.
struct WaitForSeconds {
    float seconds;  // scaled game time
};
struct WaitForSecondsRealtime {
    float seconds;  // unscaled time
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;  // checked once per frame, after Update
};

// A routine: work that spans frames, written as a coroutine returning Routine and
// started with Component::StartRoutine. It may co_await the waits above and other
// routines (run inline as children). Take parameters by value: a routine outlives
// the call that created it.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineRecord* record;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds wait);
        WaitAwaiter await_transform(WaitForSecondsRealtime wait);
        WaitAwaiter await_transform(NextFrame wait);
        WaitAwaiter await_transform(WaitUntil wait);
        // Anything that reports IsDone() (a Task) is polled once per frame; the await
        // gives its result.
        template <class Awaitable>
        requires requires(const Awaitable& a) { static_cast<bool>(a.IsDone()); }
        auto await_transform(const Awaitable& awaitable) {
            struct PollAwaiter {
                Awaitable awaitable;
                promise_type* promise;
                bool await_ready() const { return awaitable.IsDone(); }
                void await_suspend(std::coroutine_handle<>) {
                    promise->await_transform(WaitUntil{[a = awaitable] { return a.IsDone(); }});
                }
                decltype(auto) await_resume() const { return awaitable.await_resume(); }
            };
            return PollAwaiter{awaitable, this};
        }

        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child) { return {child.handle_}; }
        ChildAwaiter await_transform(Routine& child) { return {child.handle_}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Refers to a started routine. Reads as not running once it has ended, was stopped,
// or its owner went away.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<RoutineRecord> record) : record_(std::move(record)) {}
    std::shared_ptr<RoutineRecord> record_;
};

enum class WaitKind : std::uint8_t { None, Frame, ScaledTime, RealTime, Predicate };

struct RoutineRecord {
    std::uint64_t order = 0;  // start order; routines resume in this order
    Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // innermost coroutine, the one suspended on a wait
    WaitKind wait = WaitKind::None;
    int waitFrame = 0;
    double waitUntil = 0.0;
    std::function<bool()> predicate;
    bool finished = false;
    bool running = false;        // being resumed right now
    bool stopRequested = false;  // stopped while running; destroyed when it yields
};

// Keeps every live routine and resumes those whose wait is over, once per frame, in
// the order they were started. Owned by the runtime.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* owner);
    // Resumes the routines whose waits are over (the routine phase of a frame).
    void ResumeDue();
    std::size_t liveCount() const;

private:
    void Run(RoutineRecord& record);
    void Kill(RoutineRecord& record);
    bool IsDue(const RoutineRecord& record) const;

    std::vector<std::shared_ptr<RoutineRecord>> records_;
    std::uint64_t nextOrder_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace Engine
