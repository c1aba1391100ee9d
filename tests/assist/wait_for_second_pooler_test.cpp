#include "assist/wait_for_second_pooler.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "support/game_host.h"

using Brannoc::Assist::WaitForSecondPooler;

namespace {

class Waiter : public Engine::Component {
public:
    int resumedScaled = -1;
    int resumedReal = -1;
    std::vector<int> resumedOn;  // per WaitOn slot, the frame it resumed on

    Engine::Routine WaitScaled(float seconds) {
        co_await WaitForSecondPooler::GetWaitForSeconds(seconds);
        resumedScaled = Engine::Time::frameCount();
    }
    Engine::Routine WaitReal(float seconds) {
        co_await WaitForSecondPooler::GetWaitForRealSeconds(seconds);
        resumedReal = Engine::Time::frameCount();
    }
    // Waits on a descriptor held from the pool, as a component that keeps one would.
    Engine::Routine WaitOn(const Engine::WaitForSeconds* wait, std::size_t slot) {
        co_await *wait;
        resumedOn.at(slot) = Engine::Time::frameCount();
    }
};

// A waiter on a stepped host: frames of exactly 1/60 s, so 0.5 s is 30 frames.
class SharedWait : public ::testing::Test {
protected:
    Waiter* waiter = nullptr;
    GameHost host{[this] { waiter = Engine::GameObject::Create("Waiter")->AddComponent<Waiter>(); }};

    // Starts a wait on the descriptor; returns the frame it started on.
    int Start(const Engine::WaitForSeconds& wait) {
        waiter->resumedOn.push_back(-1);
        waiter->StartRoutine(waiter->WaitOn(&wait, waiter->resumedOn.size() - 1));
        return Engine::Time::frameCount();
    }
};

TEST_F(SharedWait, OneDescriptorPerDurationWaitsFromEachRoutinesOwnStart) {
    const auto& half = WaitForSecondPooler::GetWaitForSeconds(0.5f);
    EXPECT_EQ(&WaitForSecondPooler::GetWaitForSeconds(0.5f), &half);
    ASSERT_NE(WaitForSecondPooler::instance, nullptr);

    // The second routine joins the same descriptor 10 frames later; it must not end with the first.
    const int first = Start(half);
    host.Step(10);
    const int second = Start(half);
    host.Step(19);
    EXPECT_EQ(waiter->resumedOn, (std::vector<int>{-1, -1})) << "29 frames after the first start";
    host.Step(1);
    EXPECT_EQ(waiter->resumedOn, (std::vector<int>{first + 30, -1})) << "30 frames after the first start";
    host.Step(9);
    EXPECT_EQ(waiter->resumedOn[1], -1) << "29 frames after the second start";
    host.Step(1);
    EXPECT_EQ(waiter->resumedOn[1], second + 30);
}

TEST_F(SharedWait, AHeldDescriptorWaitsTheSameAfterManyOtherDurations) {
    const auto& half = WaitForSecondPooler::GetWaitForSeconds(0.5f);
    // Enough new durations to make the pool grow several times over.
    for (int i = 1; i < 200; ++i) {
        WaitForSecondPooler::GetWaitForSeconds(static_cast<float>(i) * 0.01f + 1.0f);
        WaitForSecondPooler::GetWaitForRealSeconds(static_cast<float>(i) * 0.01f + 1.0f);
    }
    EXPECT_EQ(half.seconds, 0.5f);
    const int start = Start(half);
    host.Step(29);
    EXPECT_EQ(waiter->resumedOn[0], -1);
    host.Step(1);
    EXPECT_EQ(waiter->resumedOn[0], start + 30);
}

struct SpeedCase {
    float timeScale;
    int scaledFrame;
    int realFrame;
};

TEST(WaitPoolerTest, RealWaitsIgnoreTheTimeScaleAndMatchGameWaitsAtScaleOne) {
    // 0.5 s is 30 frames of 1/60 s; at half speed half a second of game time takes 60.
    const SpeedCase cases[] = {{1.0f, 30, 30}, {0.5f, 60, 30}, {2.0f, 15, 30}};
    for (const SpeedCase& c : cases) {
        Waiter* waiter = nullptr;
        GameHost host([&] { waiter = Engine::GameObject::Create("Waiter")->AddComponent<Waiter>(); });
        Engine::Time::set_timeScale(c.timeScale);
        const int start = Engine::Time::frameCount();
        waiter->StartRoutine(waiter->WaitScaled(0.5f));
        waiter->StartRoutine(waiter->WaitReal(0.5f));
        host.Step(80);
        EXPECT_EQ(waiter->resumedScaled - start, c.scaledFrame) << c.timeScale;
        EXPECT_EQ(waiter->resumedReal - start, c.realFrame) << c.timeScale;
        Engine::Time::set_timeScale(1.0f);
    }
}

}  // namespace
