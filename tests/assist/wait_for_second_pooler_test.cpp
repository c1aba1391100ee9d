#include "assist/wait_for_second_pooler.h"

#include <gtest/gtest.h>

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

    Engine::Routine WaitScaled(float seconds) {
        co_await WaitForSecondPooler::GetWaitForSeconds(seconds);
        resumedScaled = Engine::Time::frameCount();
    }
    Engine::Routine WaitReal(float seconds) {
        co_await WaitForSecondPooler::GetWaitForRealSeconds(seconds);
        resumedReal = Engine::Time::frameCount();
    }
};

TEST(WaitPoolerTest, OneDescriptorPerDuration) {
    const auto& half = WaitForSecondPooler::GetWaitForSeconds(0.5f);
    EXPECT_EQ(&WaitForSecondPooler::GetWaitForSeconds(0.5f), &half);
    EXPECT_NE(&WaitForSecondPooler::GetWaitForSeconds(0.25f), &half);
    EXPECT_EQ(half.seconds, 0.5f);
    // Asking for many other durations does not move the ones handed out.
    for (int i = 1; i < 200; ++i) WaitForSecondPooler::GetWaitForSeconds(static_cast<float>(i) * 0.01f);
    EXPECT_EQ(&WaitForSecondPooler::GetWaitForSeconds(0.5f), &half);

    const auto& real = WaitForSecondPooler::GetWaitForRealSeconds(2.0f);
    EXPECT_EQ(&WaitForSecondPooler::GetWaitForRealSeconds(2.0f), &real);
    EXPECT_EQ(real.seconds, 2.0f);
    ASSERT_NE(WaitForSecondPooler::instance, nullptr);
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
