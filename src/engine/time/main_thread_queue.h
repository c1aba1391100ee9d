#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

// Hands work from worker threads to the main thread: Post from any thread, and the
// runtime drains the queue at the start of every frame, running each job on the main
// thread in the order posted.
class MainThreadQueue {
public:
    void Post(std::function<void()> job);
    // Runs the jobs posted so far; jobs posted while draining wait for the next drain.
    void Drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace Engine
