#pragma once

#include <memory>
#include <vector>

#include "engine/time/task.h"
#include "platform/service_result.h"

namespace Engine {

// The online game-services layer that the sign-in, the cloud slot, the analytics events and
// the remote settings stand on; it must be up before any of them is used. The analytics
// component starts it once at start-up; the others wait for it (WhenReady) instead of
// starting it themselves, so that there is one start and one place that reports it failing.
class GameServices {
public:
    enum class State { NotStarted, Starting, Ready, Failed };

    GameServices();
    virtual ~GameServices() = default;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Starts the layer. Only the first call starts it; every call completes, on the main
    // thread, with the outcome of that one start.
    Task<ServiceResult> InitializeAsync();
    State state() const;
    bool IsInitialized() const { return state() == State::Ready; }
    // Completes with true once the layer is up, false when its start failed (at once when
    // that is settled already). Waits as long as nobody starts the layer.
    Task<bool> WhenReady();

    // The installed layer; a DesktopGameServices unless replaced.
    static GameServices& Current();
    // Replaces the layer (tests); nullptr brings a new default back.
    static void SetCurrent(std::unique_ptr<GameServices> services);

protected:
    // The platform's own start; called once.
    virtual Task<ServiceResult> StartLayer() = 0;

private:
    struct Progress {
        State state = State::NotStarted;
        ServiceResult outcome;
        std::vector<TaskSource<ServiceResult>> starters;
        std::vector<TaskSource<bool>> readyWaiters;
    };
    // Shared with the start in flight, so that a layer replaced meanwhile is not touched.
    static Task<> Settle(std::shared_ptr<Progress> progress, Task<ServiceResult> start);

    std::shared_ptr<Progress> progress_;
};

// The desktop has no online layer: the start succeeds at once, and its answer still comes
// on the main thread, so the services above it run the same steps as on a phone.
class DesktopGameServices : public GameServices {
protected:
    Task<ServiceResult> StartLayer() override;
};

}  // namespace Engine
