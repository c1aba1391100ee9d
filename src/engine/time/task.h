#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/time/main_thread_queue.h"

namespace Engine {

namespace detail {

template <class T>
struct TaskState {
    std::optional<T> value;
    bool done = false;
    std::coroutine_handle<> continuation;

    template <class U>
    void Complete(U&& v) {
        value.emplace(std::forward<U>(v));
        done = true;
    }
};

template <>
struct TaskState<void> {
    bool done = false;
    std::coroutine_handle<> continuation;
    void Complete() { done = true; }
};

}  // namespace detail

// Asynchronous work with a result, as a coroutine. It starts at once and runs on the
// main thread; it may co_await other tasks. Results from worker threads arrive through
// the main-thread queue, so every continuation resumes on the main thread. A Task is a
// cheap shared view of the work: dropping it does not cancel the work. Routines may
// co_await a Task too (they poll it once per frame).
template <class T = void>
class Task {
public:
    using State = detail::TaskState<T>;

    struct PromiseBase {
        std::shared_ptr<State> state = std::make_shared<State>();
        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            template <class P>
            std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
                std::coroutine_handle<> next = std::exchange(h.promise().state->continuation, {});
                h.destroy();  // the frame is done; the shared state keeps the result
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() { std::terminate(); }  // tasks report failures as results, never by throwing
    };
    struct ValuePromise : PromiseBase {
        template <class U>
        void return_value(U&& v) {
            this->state->Complete(std::forward<U>(v));
        }
    };
    struct VoidPromise : PromiseBase {
        void return_void() { this->state->Complete(); }
    };
    using promise_type = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsDone() const { return state_ && state_->done; }
    // The result of a finished task.
    template <class U = T>
    requires(!std::is_void_v<U>) const U& result() const { return *state_->value; }

    // Awaiting from another task: only one coroutine may await a given task.
    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(std::coroutine_handle<> h) const noexcept { state_->continuation = h; }
    decltype(auto) await_resume() const {
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }

private:
    std::shared_ptr<State> state_;
};

// The producing side of a Task whose result is set by hand (on the main thread).
template <class T = void>
class TaskSource {
public:
    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> task() const { return Task<T>(state_); }
    bool IsDone() const { return state_->done; }

    template <class U>
    requires(!std::is_void_v<T>) void SetResult(U&& value) {
        if (state_->done) return;
        state_->Complete(std::forward<U>(value));
        Resume();
    }
    void SetResult() requires std::is_void_v<T> {
        if (state_->done) return;
        state_->Complete();
        Resume();
    }

private:
    void Resume() {
        if (auto next = std::exchange(state_->continuation, {})) next.resume();
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

// Runs work on a worker thread and completes the returned task on the main thread
// (when the queue is next drained). The work must not touch scene objects.
template <class T>
Task<T> RunOnWorker(std::shared_ptr<MainThreadQueue> queue, std::function<T()> work) {
    TaskSource<T> source;
    std::thread([queue = std::move(queue), work = std::move(work), source]() mutable {
        T value = work();
        queue->Post([source, value = std::move(value)]() mutable { source.SetResult(std::move(value)); });
    }).detach();
    return source.task();
}

}  // namespace Engine
