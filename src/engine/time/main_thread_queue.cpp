/*
 * Collects jobs under a mutex but runs them after releasing it, so a job can post another without
 * deadlocking and slow jobs do not block posting threads.
 */
#include "engine/time/main_thread_queue.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(job));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        running_.swap(pending_);
    }
    for (auto& job : running_) job();
    running_.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace Engine
