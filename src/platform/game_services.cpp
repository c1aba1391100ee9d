#include "platform/game_services.h"

#include <utility>

namespace Engine {

namespace {

std::unique_ptr<GameServices>& Installed() {
    static std::unique_ptr<GameServices> services;
    return services;
}

}  // namespace

GameServices::GameServices() : progress_(std::make_shared<Progress>()) {}

GameServices& GameServices::Current() {
    std::unique_ptr<GameServices>& services = Installed();
    if (!services) services = std::make_unique<DesktopGameServices>();
    return *services;
}

void GameServices::SetCurrent(std::unique_ptr<GameServices> services) { Installed() = std::move(services); }

GameServices::State GameServices::state() const { return progress_->state; }

Task<ServiceResult> GameServices::InitializeAsync() {
    if (progress_->state == State::NotStarted) {
        progress_->state = State::Starting;
        Settle(progress_, StartLayer());  // a layer that is up at once settles here
    }
    if (progress_->state == State::Ready || progress_->state == State::Failed) {
        // Still answered on the main thread, never inside the call.
        return CompleteOnMainThread(progress_->outcome);
    }
    TaskSource<ServiceResult> answer;
    progress_->starters.push_back(answer);
    return answer.task();
}

Task<bool> GameServices::WhenReady() {
    TaskSource<bool> answer;
    if (progress_->state == State::Ready || progress_->state == State::Failed) {
        answer.SetResult(progress_->state == State::Ready);
    } else {
        progress_->readyWaiters.push_back(answer);
    }
    return answer.task();
}

Task<> GameServices::Settle(std::shared_ptr<Progress> progress, Task<ServiceResult> start) {
    ServiceResult outcome = co_await start;
    progress->state = outcome.ok ? State::Ready : State::Failed;
    progress->outcome = outcome;
    // Taken out first: a waiter's continuation may ask again and must find the outcome.
    std::vector<TaskSource<ServiceResult>> starters = std::exchange(progress->starters, {});
    std::vector<TaskSource<bool>> waiters = std::exchange(progress->readyWaiters, {});
    for (TaskSource<ServiceResult>& starter : starters) starter.SetResult(outcome);
    for (TaskSource<bool>& waiter : waiters) waiter.SetResult(outcome.ok);
}

Task<ServiceResult> DesktopGameServices::StartLayer() {
    // Nothing to start on the desktop. Up at once: a start left waiting for a frame that
    // never comes (a scene torn down first) would keep its coroutine alive for ever.
    TaskSource<ServiceResult> started;
    started.SetResult(ServiceResult::Done());
    return started.task();
}

}  // namespace Engine
