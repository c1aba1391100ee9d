/*
 * Checks when coroutines started on a component run, wait, finish and get stopped, and how tasks
 * complete one another. The coroutines on Host leave traces, either log entries or the frame
 * number at which they resumed. Each test starts some of them, advances the game with Step and
 * compares the traces with the frames it expects. StartRoutine runs a body up to its first real
 * wait, so some entries exist before any Step. The last two tests complete tasks by hand and from
 * a worker thread, where the main-thread queue decides when and on which thread the waiting code
 * goes on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/runtime_fixture.h"
#include "engine/time/task.h"
#include "engine/time/time.h"

using namespace Engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> log;

    Routine WaitScaled(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedScaled = Time::frameCount();
    }
    Routine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedReal = Time::frameCount();
    }
    // Logs before it yields, so the first entry is written by StartRoutine and each later frame
    // adds one. The name is taken by value because the coroutine outlives the call that made it.
    Routine Ticker(std::string name, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            log.push_back(name + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine Child() {
        log.emplace_back("child start");
        co_await WaitForSeconds{0.1f};
        log.emplace_back("child end");
    }
    Routine Parent() {
        log.emplace_back("parent start");
        co_await Child();
        log.emplace_back("parent end");
    }
    Routine StopsItself() {
        co_await NextFrame{};  // so that the handle has been stored
        log.emplace_back("before");
        StopRoutine(self);
        co_await NextFrame{};
        log.emplace_back("after");  // never reached
    }
    // Takes its own copy of the task, so the caller can keep asking its handle for the result.
    Routine AwaitTask(Task<int> task) {
        const int value = co_await task;
        log.push_back("got " + std::to_string(value));
    }

    // -1 means not resumed yet; it cannot be mistaken for a frame the tests expect.
    int resumedScaled = -1;
    int resumedReal = -1;
    // Must be assigned from StartRoutine's return value before StopsItself gets past its first
    // wait.
    RoutineHandle self;
};

class Routines : public ::testing::Test, public RuntimeFixture {
protected:
    // Initialised after the RuntimeFixture base is constructed, so what that base sets up is in
    // place. Each test gets a new Host with an empty log.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

Task<int> Doubled(Task<int> input) {
    const int v = co_await input;
    co_return v * 2;
}

// The thread that the awaiting task resumes on.
Task<std::thread::id> ThreadAfter(Task<int> input) {
    co_await input;
    co_return std::this_thread::get_id();
}

}  // namespace

TEST_F(Routines, WaitResumesOnTheFrameItsTimeIsCrossed) {
    struct Case {
        float timeScale;
        int scaledFrame;
        int realFrame;
    };
    // 0.5 s is 30 frames of 1/60 s; at half speed scaled time needs 60.
    for (const Case c : {Case{1.0f, 30, 30}, Case{0.5f, 60, 30}}) {
        Time::set_timeScale(c.timeScale);
        // The frame count runs on from case to case, so the expected frames are counted from here.
        const int start = Time::frameCount();
        host->resumedScaled = host->resumedReal = -1;
        host->StartRoutine(host->WaitScaled(0.5f));
        host->StartRoutine(host->WaitReal(0.5f));
        // One frame short of the end. At half speed that is 59 frames, or 59/120 s of scaled time,
        // just under 0.5 s.
        Step(c.scaledFrame - 1);
        EXPECT_EQ(host->resumedScaled, -1) << "scale " << c.timeScale;
        Step();
        EXPECT_EQ(host->resumedScaled, start + c.scaledFrame) << "scale " << c.timeScale;
        EXPECT_EQ(host->resumedReal, start + c.realFrame) << "scale " << c.timeScale;
    }
    Time::set_timeScale(1.0f);
}

TEST_F(Routines, ResumeInStartOrderEveryFrame) {
    host->StartRoutine(host->Ticker("a", 3));
    host->StartRoutine(host->Ticker("b", 3));
    host->StartRoutine(host->Ticker("c", 3));
    // The starts already wrote a0, b0 and c0; the first two frames write the rest and the third
    // lets the loops run out.
    Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a0", "b0", "c0", "a1", "b1", "c1", "a2", "b2", "c2"}));
}

TEST_F(Routines, NestedRoutineRunsInlineAndReturnsToItsParent) {
    RoutineHandle h = host->StartRoutine(host->Parent());
    // Awaiting the child costs no frame: both bodies ran inside StartRoutine, up to the child's
    // timed wait.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start"}));
    Step(6);  // 0.1 s
    EXPECT_EQ(host->log.back(), "parent end");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, StoppedRoutinesNeverResume) {
    RoutineHandle h = host->StartRoutine(host->Ticker("t", 10));
    // One entry came from the start and two from these frames, which gives t0 to t2.
    Step(2);
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"t0", "t1", "t2"}));

    host->self = host->StartRoutine(host->StopsItself());
    // The first frame logs and stops; the other two would reach the last entry if the stop had not
    // held.
    Step(3);
    EXPECT_EQ(host->log.back(), "before");
}

TEST_F(Routines, OwnerDisabledOrDestroyedEndsItsRoutines) {
    RoutineHandle a = host->StartRoutine(host->Ticker("a", 100));
    host->set_enabled(false);
    EXPECT_FALSE(a.IsRunning());
    host->set_enabled(true);
    RoutineHandle b = host->StartRoutine(host->Ticker("b", 100));
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    host->gameObject()->SetActive(true);
    RoutineHandle c = host->StartRoutine(host->Ticker("c", 100));
    // Comes last because host is gone afterwards, while the handle can still be asked.
    DestroyImmediate(host->gameObject());
    EXPECT_FALSE(c.IsRunning());
    Step(2);
    EXPECT_EQ(runtime.routines().liveCount(), 0u);
}

TEST_F(Routines, ATaskSetByHandCompletesItsChainAtOnce) {
    TaskSource<int> source;
    Task<int> doubled = Doubled(source.task());
    host->StartRoutine(host->AwaitTask(doubled));
    EXPECT_FALSE(doubled.IsDone());
    // Resumes Doubled inside this call, so the outer task is done with no frame in between.
    source.SetResult(21);
    ASSERT_TRUE(doubled.IsDone());
    EXPECT_EQ(doubled.result(), 42);
    // The routine, unlike the task chain, is given a frame to pick up the result.
    Step();
    EXPECT_EQ(host->log.back(), "got 42");
}

TEST_F(Routines, AWorkersResultCompletesOnTheMainThreadWhenTheQueueIsDrained) {
    const auto mainThread = std::this_thread::get_id();
    // Written on the worker before it posts; the queue's lock orders it before the read below.
    std::thread::id workedOn;
    Task<int> work = RunOnWorker<int>(runtime.mainThread(), [&workedOn] {
        workedOn = std::this_thread::get_id();
        return 7;
    });
    // Attached before the queue is drained, so it resumes on whichever thread completes the work.
    Task<std::thread::id> continued = ThreadAfter(work);
    host->StartRoutine(host->AwaitTask(work));

    // Wait for the worker's post by a deadline far beyond any scheduling delay, not by a count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Nothing here drains the queue, so a posted result stays there until Step and the two checks
    // below can see it waiting.
    while (runtime.mainThread()->empty() && !work.IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(work.IsDone()) << "the result arrived off the main thread, before its queue was drained";
    ASSERT_FALSE(runtime.mainThread()->empty()) << "the worker posted no result to the main-thread queue within 10 s";

    Step();  // drains the queue
    ASSERT_TRUE(work.IsDone());
    EXPECT_EQ(work.result(), 7);
    EXPECT_NE(workedOn, mainThread);
    ASSERT_TRUE(continued.IsDone());
    EXPECT_EQ(continued.result(), mainThread) << "the awaiting task resumed off the main thread";
    Step();
    EXPECT_EQ(host->log.back(), "got 7");
}
