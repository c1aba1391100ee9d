/*
 * Checks how a GameServices layer starts, first with a fake layer and then with the desktop one.
 * HeldLayer returns a task that the test completes itself, so the time between InitializeAsync and
 * its answer can be examined. WhenReady reports the same outcome as a bool. The last test replaces
 * the current layer through SetCurrent and resets it at the end, so that its layer does not carry
 * over into other tests.
 */
#include "platform/game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/runtime.h"
#include "engine/time/clock.h"

using namespace Engine;

namespace {

// A layer whose start is answered by the test, counting how often it is started.
class HeldLayer : public GameServices {
public:
    int starts = 0;
    // StartLayer hands out this source's task, so SetResult on it is what ends the start.
    TaskSource<ServiceResult> answer;

protected:
    Task<ServiceResult> StartLayer() override {
        ++starts;
        return answer.task();
    }
};

}  // namespace

TEST(GameServicesLayer, StartsOnceAndEveryCallerAndWaiterHearsTheOneOutcome) {
    struct Case {
        const char* name;
        ServiceResult outcome;
        GameServices::State settled;
    };
    const Case cases[] = {
        {"up", ServiceResult::Done(), GameServices::State::Ready},
        {"failed", ServiceResult::Failed("no network"), GameServices::State::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldLayer layer;
        EXPECT_EQ(layer.state(), GameServices::State::NotStarted);
        // Asked for before any start, this waiter must neither start the layer nor miss the
        // outcome.
        Task<bool> earlyWaiter = layer.WhenReady();
        Task<ServiceResult> first = layer.InitializeAsync();
        Task<ServiceResult> second = layer.InitializeAsync();
        EXPECT_EQ(layer.starts, 1);
        EXPECT_EQ(layer.state(), GameServices::State::Starting);
        EXPECT_FALSE(first.IsDone() || second.IsDone() || earlyWaiter.IsDone());

        // No frame is run here: the state and the three waiting tasks must be settled by the time
        // SetResult returns.
        layer.answer.SetResult(c.outcome);
        EXPECT_EQ(layer.state(), c.settled);
        ASSERT_TRUE(first.IsDone() && second.IsDone() && earlyWaiter.IsDone());
        EXPECT_EQ(first.result().ok, c.outcome.ok);
        EXPECT_EQ(second.result().error, c.outcome.error);
        EXPECT_EQ(earlyWaiter.result(), c.outcome.ok);

        // Once settled, later calls answer at once and start nothing.
        Task<ServiceResult> late = layer.InitializeAsync();
        Task<bool> lateWaiter = layer.WhenReady();
        ASSERT_TRUE(late.IsDone() && lateWaiter.IsDone());
        EXPECT_EQ(late.result().ok, c.outcome.ok);
        EXPECT_EQ(lateWaiter.result(), c.outcome.ok);
        EXPECT_EQ(layer.starts, 1);
    }
}

TEST(GameServicesLayer, TheDesktopLayerIsUpAtOnceAndAnswersAtTheNextFrame) {
    // Frames pass only when the test calls RunFrames, so an answer due at the next frame stays
    // pending until then.
    Runtime runtime(std::make_unique<SteppedClock>());
    DesktopGameServices layer;
    Task<ServiceResult> started = layer.InitializeAsync();
    EXPECT_FALSE(started.IsDone()) << "answers arrive on the main thread, not inside the call";
    // Up at once, so that no start waits on a frame: a scene torn down before its next
    // frame leaves nothing behind.
    EXPECT_TRUE(layer.IsInitialized());
    // Although the layer is already up, a second call made before the frame gets its answer at
    // that frame too.
    Task<ServiceResult> again = layer.InitializeAsync();
    EXPECT_FALSE(again.IsDone());
    runtime.RunFrames(1);
    ASSERT_TRUE(again.IsDone());
    ASSERT_TRUE(started.IsDone());
    EXPECT_TRUE(started.result().ok);
    EXPECT_TRUE(layer.IsInitialized());
}

TEST(GameServicesLayer, AReplacedLayerLeavesTheStartInFlightHarmless) {
    auto held = std::make_unique<HeldLayer>();
    HeldLayer* layer = held.get();
    GameServices::SetCurrent(std::move(held));
    Task<ServiceResult> started = GameServices::Current().InitializeAsync();
    // The copy completes the same task as the original. It must be taken now, because layer points
    // into the object that the next SetCurrent destroys.
    TaskSource<ServiceResult> answer = layer->answer;
    GameServices::SetCurrent(nullptr);  // the layer is gone; its start answers later
    answer.SetResult(ServiceResult::Done());
    ASSERT_TRUE(started.IsDone());
    EXPECT_TRUE(started.result().ok);
    EXPECT_EQ(GameServices::Current().state(), GameServices::State::NotStarted) << "a new default layer";
    GameServices::SetCurrent(nullptr);
}
