/*
 * Checks the tween engine frame by frame: easing curves, timing, the properties that can be
 * driven, loops, ways of ending, callbacks and shakes. Most tests follow one path: create a
 * target, start a tween on it, call Step for a known number of 1/60 s frames, then read the
 * target, the handle and a completion counter. Halfway values are compared with a tolerance, but
 * ends are compared exactly, because a finished tween has to leave its target on the given value.
 * Tests with a table of cases make or reset their targets for each case, as tweens leave them
 * moved. Callbacks capture test locals by reference, so those tweens have to be over before the
 * locals go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/random.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/runtime_fixture.h"
#include "engine/time/time.h"
#include "engine/tweens/color_target.h"
#include "engine/tweens/easing.h"
#include "engine/tweens/tween_manager.h"
#include "engine/tweens/tweens.h"

using namespace Engine;

namespace {

// A colour the tweens can drive, as images and texts will be.
class Tint : public Component, public ColorTarget {
public:
    Color color = Color::White();
    Color GetTweenColor() const override { return color; }
    void SetTweenColor(Color c) override { color = c; }
};

// Starts a tween from its first Update, in the middle of a frame.
class StartsTweenInUpdate : public Component {
public:
    // Stays -1 until the first Update, which makes it both the record of the frame and the guard
    // against starting a second tween.
    int startFrame = -1;
    Tween tween;

protected:
    void Update() override {
        if (startFrame >= 0) return;
        startFrame = Time::frameCount();
        tween = DOLocalMoveX(transform(), 1.0f, 0.05f).SetEase(Ease::Linear);
    }
};

class Tweens : public ::testing::Test, public RuntimeFixture {
protected:
    // Makes a new object on every call, so a case does not inherit the position or the tweens of
    // the one before.
    static Transform* NewTransform(Vector3 localPosition = {}, Transform* parent = nullptr) {
        Transform* t = GameObject::Create("Target", parent)->transform();
        t->set_localPosition(localPosition);
        return t;
    }
    TweenManager& manager() { return TweenManager::Current(); }
};

// Serves as the expected end frame and as the starting value of the measured one, so a tween that
// stays active through the whole loop compares equal.
constexpr int kNever = -1;

}  // namespace

// ---- easing ------------------------------------------------------------------------

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndFollowsItsStandardShape) {
    struct Case {
        Ease ease;
        const char* name;
        float atQuarter;  // the standard curve's value at t = 0.25, worked out by hand
    };
    const Case cases[] = {
        {Ease::Linear, "Linear", 0.25f},
        {Ease::InSine, "InSine", 0.0761205f},        // 1 - cos(pi/8)
        {Ease::OutSine, "OutSine", 0.3826834f},      // sin(pi/8)
        {Ease::InOutSine, "InOutSine", 0.1464466f},  // (1 - cos(pi/4)) / 2
        {Ease::InQuad, "InQuad", 0.0625f},
        {Ease::OutQuad, "OutQuad", 0.4375f},     // 1 - 0.75^2
        {Ease::InOutQuad, "InOutQuad", 0.125f},  // 2 * 0.25^2
        {Ease::InCubic, "InCubic", 0.015625f},
        {Ease::OutCubic, "OutCubic", 0.578125f},
        {Ease::InOutCubic, "InOutCubic", 0.0625f},
        {Ease::InQuart, "InQuart", 0.00390625f},
        {Ease::OutQuart, "OutQuart", 0.68359375f},
        {Ease::InOutQuart, "InOutQuart", 0.03125f},
        {Ease::InQuint, "InQuint", 0.0009765625f},
        {Ease::OutQuint, "OutQuint", 0.7626953f},
        {Ease::InOutQuint, "InOutQuint", 0.015625f},
        {Ease::InExpo, "InExpo", 0.0055243f},          // 2^-7.5
        {Ease::OutExpo, "OutExpo", 0.8232233f},        // 1 - 2^-2.5
        {Ease::InOutExpo, "InOutExpo", 0.015625f},     // 2^-5 / 2
        {Ease::InCirc, "InCirc", 0.0317542f},          // 1 - sqrt(15/16)
        {Ease::OutCirc, "OutCirc", 0.6614378f},        // sqrt(7/16)
        {Ease::InOutCirc, "InOutCirc", 0.0669873f},    // (1 - sqrt(3/4)) / 2
        {Ease::InElastic, "InElastic", -0.0055243f},   // -2^-7.5 sin(-5.5 pi)
        {Ease::OutElastic, "OutElastic", 0.9116117f},  // 1 + 2^-2.5 sin(7 pi / 6)
        {Ease::InOutElastic, "InOutElastic", 0.0119694f},
        {Ease::InBack, "InBack", -0.0641366f},  // 0.0625 (2.70158 / 4 - 1.70158)
        {Ease::OutBack, "OutBack", 0.8174097f},
        {Ease::InOutBack, "InOutBack", -0.0996818f},
        {Ease::InBounce, "InBounce", 0.02734375f},
        {Ease::OutBounce, "OutBounce", 0.47265625f},  // 7.5625 / 16
        {Ease::InOutBounce, "InOutBounce", 0.1171875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly because some formulas miss them: the exponential 2^(10t -
        // 10) gives 2^-10 at t = 0, not 0.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        // The table's figures are rounded to about seven decimals, so the tolerance covers that
        // rounding as well as float error.
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.atQuarter, 2e-6f);
    }
}

TEST(Easing, BackCurvesOvershootByTheStandardTenPercent) {
    // The constant 1.70158 is the one that makes the overshoot 10 %.
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        // Steps of 1/1000 put a sample within 0.0005 of each extreme, where the curve is nearly
        // flat, so the sampled peak is well inside the 1e-3 tolerance.
        const float t = static_cast<float>(i) / 1000.0f;
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
        lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    }
    EXPECT_NEAR(highest, 1.1f, 1e-3f);
    EXPECT_NEAR(lowest, -0.1f, 1e-3f);
    // The curve is still coming back from its peak here: 1 - 2.70158 * 0.25^3 + 1.70158 * 0.25^2
    // is about 1.064.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.75f), 1.0f);
}

// ---- timing ------------------------------------------------------------------------

TEST_F(Tweens, MoveReachesItsEndExactlyOnTheFrameItsTimeIsCrossed) {
    struct Case {
        const char* name;
        float duration;
        float delay;
        float timeScale;
        bool unscaled;
        int endFrame;  // frames are 1/60 s
    };
    // Frames are duration plus delay, times 60, divided by the time scale unless the tween is
    // unscaled, then rounded up. So 0.25 s at half scale takes 30 frames, and 0.125 s is 7.5
    // frames and ends in the 8th. A zero duration still needs one frame.
    const Case cases[] = {
        {"half a second is 30 frames", 0.5f, 0.0f, 1.0f, false, 30},
        {"a delay adds to the duration", 0.25f, 0.25f, 1.0f, false, 30},
        {"0.125 s is crossed in the 8th frame", 0.125f, 0.0f, 1.0f, false, 8},
        {"no duration ends on the next frame", 0.0f, 0.0f, 1.0f, false, 1},
        {"half time scale takes twice as long", 0.25f, 0.0f, 0.5f, false, 30},
        {"unscaled ignores the time scale", 0.25f, 0.0f, 0.5f, true, 15},
        {"unscaled runs at time scale 0", 0.25f, 0.0f, 0.0f, true, 15},
        {"unscaled delay runs at time scale 0", 0.25f, 0.25f, 0.0f, true, 30},
        {"scaled stands still at time scale 0", 0.25f, 0.0f, 0.0f, false, kNever},
    };
    const Vector3 from{0.1f, 0.2f, 0.3f};
    const Vector3 to{0.7f, -0.3f, 1.9f};  // chosen so that from + (to - from) * 1 is not exactly to
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::set_timeScale(c.timeScale);
        Transform* t = NewTransform(from);
        int completions = 0;
        Tween tween =
            DOMove(t, to, c.duration).SetDelay(c.delay).SetUpdate(c.unscaled).OnComplete([&] { ++completions; });
        int endedAt = kNever;
        // 90 frames is three times the longest expected end, enough to tell a late tween from one
        // that stands still.
        for (int frame = 1; frame <= 90 && endedAt == kNever; ++frame) {
            Step();
            if (!tween.IsActive()) endedAt = frame;
        }
        EXPECT_EQ(endedAt, c.endFrame);
        if (c.endFrame == kNever) {
            EXPECT_EQ(t->position(), from);
            EXPECT_EQ(completions, 0);
            // This tween is still active, and its callback refers to a counter that goes out of
            // scope with this case.
            tween.Kill();
        } else {
            EXPECT_EQ(t->position(), to);
            EXPECT_EQ(completions, 1);
        }
    }
}

TEST_F(Tweens, TweenMadeDuringAFrameFirstMovesOnTheNextFrame) {
    auto* starter = GameObject::Create("Starter")->AddComponent<StartsTweenInUpdate>();
    Step();
    // Pins the numbering for the steps below: frame 1 starts the tween, and frames 2, 3 and 4
    // carry it.
    ASSERT_EQ(starter->startFrame, 1);
    EXPECT_EQ(starter->transform()->localPosition().x, 0.0f);  // the tween pass of frame 1 left it alone
    // After frames 2 and 3 the tween has run 2/60 s of its 3/60 s, so it must still be active.
    Step(2);
    EXPECT_TRUE(starter->tween.IsActive());
    Step();  // 0.05 s is three frames, counted from frame 2
    EXPECT_FALSE(starter->tween.IsActive());
    EXPECT_EQ(starter->transform()->localPosition().x, 1.0f);
}

TEST_F(Tweens, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    Transform* t = NewTransform({0.0f, 0.0f, 0.0f});
    // At 60 frames a second the delay is 15 frames and the move 30.
    DOLocalMoveX(t, 10.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Step(5);
    t->set_localPosition({4.0f, 0.0f, 0.0f});  // moved by someone else while the tween waits
    Step(10 + 15);                             // the delay ends at frame 15, then half of the tween
    // Halfway from 4 to 10 is 7. A start read when the tween was made would give 5, halfway from 0
    // to 10.
    EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-4f);
}

// ---- properties --------------------------------------------------------------------

TEST_F(Tweens, EachPropertyGoesHalfwayAndThenExactlyToItsEnd) {
    // The parent's offset of 10 separates world from local space: the child at local x = 1 is at
    // world x = 11, so a tween that mixed the two up would miss its figures.
    Transform* parent = NewTransform({10.0f, 0.0f, 0.0f});
    Transform* child = NewTransform({1.0f, 2.0f, 3.0f}, parent);
    auto* rect = GameObject::CreateUI("Panel")->rectTransform();
    rect->set_anchoredPosition({5.0f, 6.0f});
    rect->set_sizeDelta({200.0f, 100.0f});
    auto* tint = GameObject::Create("Image")->AddComponent<Tint>();
    tint->color = {0.2f, 0.4f, 0.6f, 1.0f};
    float value = 5.0f;

    using Reading = std::vector<float>;
    struct Case {
        const char* name;
        // A function rather than a ready tween, so that the tween is made after the loop has reset
        // the properties.
        std::function<Tween()> start;
        std::function<Reading()> read;
        Reading halfway;  // after half the time, on a linear ease
        Reading end;
    };
    const auto world = [&] { return Reading{child->position().x, child->position().y, child->position().z}; };
    const auto local = [&] {
        return Reading{child->localPosition().x, child->localPosition().y, child->localPosition().z};
    };
    // The halfway figures are the means of the reset values and the ends. World x goes from 11 to
    // 13 and passes 12; the float from a getter goes from 5 to 4 and passes 4.5. Axes that a tween
    // does not drive must keep their reset value in both readings.
    const Case cases[] = {
        {"world move",
         [&] {
             return DOMove(child, {13.0f, 4.0f, 5.0f}, 0.5f);
         },
         world,
         {12.0f, 3.0f, 4.0f},
         {13.0f, 4.0f, 5.0f}},
        {"world move of one axis",
         [&] { return DOMoveX(child, 15.0f, 0.5f); },
         world,
         {13.0f, 2.0f, 3.0f},
         {15.0f, 2.0f, 3.0f}},
        {"world move of z",
         [&] { return DOMoveZ(child, 7.0f, 0.5f); },
         world,
         {11.0f, 2.0f, 5.0f},
         {11.0f, 2.0f, 7.0f}},
        {"local move",
         [&] {
             return DOLocalMove(child, {3.0f, 4.0f, 5.0f}, 0.5f);
         },
         local,
         {2.0f, 3.0f, 4.0f},
         {3.0f, 4.0f, 5.0f}},
        {"local move of y",
         [&] { return DOLocalMoveY(child, -2.0f, 0.5f); },
         local,
         {1.0f, 0.0f, 3.0f},
         {1.0f, -2.0f, 3.0f}},
        {"anchored position",
         [&] {
             return DOAnchorPos(rect, {9.0f, -6.0f}, 0.5f);
         },
         [&] {
             return Reading{rect->anchoredPosition().x, rect->anchoredPosition().y};
         },
         {7.0f, 0.0f},
         {9.0f, -6.0f}},
        {"size",
         [&] {
             return DOSizeDelta(rect, {200.0f, 150.0f}, 0.5f);
         },
         [&] {
             return Reading{rect->sizeDelta().x, rect->sizeDelta().y};
         },
         {200.0f, 125.0f},
         {200.0f, 150.0f}},
        {"uniform scale",
         [&] { return DOScale(child, 1.5f, 0.5f); },
         [&] {
             return Reading{child->localScale().x, child->localScale().y, child->localScale().z};
         },
         {1.25f, 1.25f, 1.25f},
         {1.5f, 1.5f, 1.5f}},
        {"rotation",
         [&] {
             // Each angle is interpolated as a plain number: 270 passes through 135 instead of
             // taking the shorter way round through -45. The reading must also give back -20 as it
             // was set, not as 340.
             return DOLocalRotate(child, {20.0f, -20.0f, 270.0f}, 0.5f);
         },
         [&] {
             return Reading{child->localEulerAngles().x, child->localEulerAngles().y, child->localEulerAngles().z};
         },
         {10.0f, -10.0f, 135.0f},
         {20.0f, -20.0f, 270.0f}},
        {"colour",
         [&] {
             return DOColor(tint, {0.76f, 0.696f, 0.594f, 0.0f}, 0.5f);
         },
         [&] {
             return Reading{tint->color.r, tint->color.g, tint->color.b, tint->color.a};
         },
         {0.48f, 0.548f, 0.597f, 0.5f},
         {0.76f, 0.696f, 0.594f, 0.0f}},
        {"fade keeps the colour",
         [&] { return DOFade(tint, 0.35f, 0.5f); },
         [&] {
             return Reading{tint->color.r, tint->color.g, tint->color.b, tint->color.a};
         },
         {0.2f, 0.4f, 0.6f, 0.675f},
         {0.2f, 0.4f, 0.6f, 0.35f}},
        {"float from a getter",
         [&] {
             // The start comes from the getter, which reads the 5 set by the reset. The next case
             // passes both ends itself and has no owner.
             return DOFloat(
                 parent, [&] { return value; }, [&](float v) { value = v; }, 4.0f, 0.5f);
         },
         [&] { return Reading{value}; },
         {4.5f},
         {4.0f}},
        {"float between given values",
         [&] { return DOFloat(nullptr, 1.0f, 3.0f, 0.5f, [&](float v) { value = v; }); },
         [&] { return Reading{value}; },
         {2.0f},
         {3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a case may have moved is put back before its tween starts, so the cases do
        // not depend on their order.
        child->set_localPosition({1.0f, 2.0f, 3.0f});
        child->set_localScale(Vector3::One());
        child->set_localEulerAngles({});
        rect->set_anchoredPosition({5.0f, 6.0f});
        rect->set_sizeDelta({200.0f, 100.0f});
        tint->color = {0.2f, 0.4f, 0.6f, 1.0f};
        value = 5.0f;
        // A linear ease makes the halfway value the plain mean of start and end.
        Tween tween = c.start().SetEase(Ease::Linear);
        Step(15);
        const Reading halfway = c.read();
        // Stops the test on a size mismatch, as the loop below indexes both lists.
        ASSERT_EQ(halfway.size(), c.halfway.size());
        for (std::size_t i = 0; i < halfway.size(); ++i) EXPECT_NEAR(halfway[i], c.halfway[i], 1e-4f) << i;
        Step(15);
        EXPECT_FALSE(tween.IsActive());
        // Compared exactly, which needs the end to be stored as given. World ends are small whole
        // numbers, so passing through the parent's offset loses no precision.
        EXPECT_EQ(c.read(), c.end);
    }
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
    Transform* t = NewTransform();
    DOLocalMoveX(t, 1.0f, 0.5f);
    Step(15);
    // At half time the curve gives 1 - 0.5^2 = 0.75, where a linear tween would be at 0.5.
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-4f);
}

TEST_F(Tweens, LoopsRestartOrComeBackAndCompleteAfterTheLast) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    // A restarting tween ends at 1 after any number of loops. One that comes back ends at its
    // start after an even number and at 1 after an odd one.
    const Case cases[] = {
        {LoopType::Restart, 2, 1.0f},
        {LoopType::Yoyo, 2, 0.0f},
        {LoopType::Yoyo, 3, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        Transform* t = NewTransform();
        int completions = 0;
        Tween tween = DOLocalMoveX(t, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        Step(9);  // halfway through the second loop, whichever way it runs
        EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
        // A loop of 0.1 s is 6 frames, so this runs the rest: 3 more frames for two loops, 9 for
        // three.
        Step(6 * c.loops - 9);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(t->localPosition().x, c.end);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, EndlessLoopsRunUntilKilled) {
    Transform* t = NewTransform();
    int completions = 0;
    Tween tween = DOLocalMoveX(t, 2.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // 100 loops of 6 frames plus 3. An even number of finished loops means the current one runs
    // towards 2; a backward loop would complete at 0 instead.
    Step(603);  // 100 loops done, halfway through the 101st, which runs forward
    EXPECT_TRUE(tween.IsActive());
    tween.Complete();  // the end of the current loop
    EXPECT_EQ(t->localPosition().x, 2.0f);
    // The 100 finished loops did not count as completions; the callback waited for the explicit
    // end.
    EXPECT_EQ(completions, 1);
}

// ---- ending ------------------------------------------------------------------------

TEST_F(Tweens, OnCompleteFiresOnceWhateverHappensAfterwards) {
    Transform* t = NewTransform();
    int completions = 0;
    Tween tween = DOScale(t, 2.0f, 0.1f).OnComplete([&] { ++completions; });
    Step(6);
    EXPECT_EQ(completions, 1);
    // The tween ended in frame 6, so completing or killing it through the handle has to do
    // nothing, and killing by target finds no tween left to count.
    tween.Complete();
    tween.Kill(true);
    EXPECT_EQ(KillTweensOf(t, true), 0);
    Step(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, KillStopsWhereItIsOrJumpsToTheEnd) {
    struct Case {
        const char* name;
        bool byTarget;
        bool complete;
    };
    const Case cases[] = {
        {"handle, stop", false, false},
        {"handle, complete", false, true},
        {"target, stop", true, false},
        {"target, complete", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New targets for each case, since a stopped tween leaves its target part of the way.
        Transform* t = NewTransform();
        Transform* bystander = NewTransform();
        int completions = 0;
        Tween tween = DOLocalMove(t, {4.0f, 8.0f, 0.0f}, 0.5f).OnComplete([&] { ++completions; });
        // A second tween on the same target, without a handle, shows the difference between the
        // two kinds of kill: by handle it runs on, by target it ends as well.
        DOLocalRotate(t, {0.0f, 0.0f, 90.0f}, 0.5f);
        Tween other = DOLocalMoveX(bystander, 1.0f, 0.5f);
        Step(10);
        // Taken after 10 of the 30 frames, so a stop is compared with a place strictly between
        // start and end.
        const Vector3 stoppedAt = t->localPosition();
        const float stoppedAngle = t->localEulerAngles().z;
        if (c.byTarget) {
            // The move and the rotation count; the bystander's tween does not.
            EXPECT_EQ(KillTweensOf(t, c.complete), 2);
        } else {
            tween.Kill(c.complete);
        }
        // Together with the first 10 this passes frame 30, so any tween that was not killed has
        // finished by itself.
        Step(30);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(t->localPosition(), c.complete ? Vector3(4.0f, 8.0f, 0.0f) : stoppedAt);
        // The angle stays put in one case, a stop by target. Otherwise the rotation was completed
        // by the kill or ran on to 90.
        EXPECT_EQ(t->localEulerAngles().z, c.byTarget && !c.complete ? stoppedAngle : 90.0f);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_FALSE(other.IsActive());
        EXPECT_EQ(bystander->localPosition().x, 1.0f) << "other targets' tweens run on";
    }
}

TEST_F(Tweens, StaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
    Transform* t = NewTransform();
    Tween first = DOLocalMoveX(t, 1.0f, 0.05f);
    Step(4);  // ended, and its slot freed
    ASSERT_FALSE(first.IsActive());
    // Starts from 1, where the first tween left the target.
    Tween second = DOLocalMoveX(t, 2.0f, 0.5f).SetEase(Ease::Linear);
    EXPECT_NE(first, second);
    // None of this may reach the second tween: a delay of 10 s would hold it at 1 for the whole
    // test.
    first.SetEase(Ease::InBack).SetDelay(10.0f).SetLoops(-1);
    first.Kill(true);
    EXPECT_TRUE(second.IsActive());
    Step(15);
    // Halfway from 1 to 2 on the second tween's own linear ease.
    EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-4f);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);  // an empty handle is harmless too
}

TEST_F(Tweens, DestroyedTargetEndsItsTweensSilently) {
    // Subject picks what the tween hangs on; How picks when that goes away in relation to the pass
    // that updates tweens.
    enum class Subject { Transform, Colour, FloatOwner };
    enum class How { BetweenFrames, AtOnceInACallback, AtFrameEndInACallback };
    struct Case {
        const char* name;
        Subject subject;
        How how;
    };
    const Case cases[] = {
        {"transform, between frames", Subject::Transform, How::BetweenFrames},
        {"transform, at once during the tween pass", Subject::Transform, How::AtOnceInACallback},
        {"transform, at the end of the frame", Subject::Transform, How::AtFrameEndInACallback},
        {"colour component alone", Subject::Colour, How::AtOnceInACallback},
        {"owner of a float", Subject::FloatOwner, How::BetweenFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Doomed");
        // Tells at the end of the case whether the object is still there, which the raw pointer
        // cannot.
        const Ref<GameObject> alive = go;
        auto* tint = go->AddComponent<Tint>();
        float value = 0.0f;
        // In the colour case just the component dies and its object lives on. In the float case
        // the object is destroyed, and the component that owns the tween goes with it.
        Object* victim = c.subject == Subject::Colour ? static_cast<Object*>(tint) : go;
        const auto destroy = [&] {
            if (c.how == How::AtFrameEndInACallback) {
                // Leaves the victim in place until the end of the frame, so its tween can still
                // have its turn in the same pass. The other branch removes the victim before that
                // turn.
                Destroy(victim);
            } else {
                DestroyImmediate(victim);
            }
        };
        // Started first, so its callback runs before the victim's tween in the same pass.
        if (c.how != How::BetweenFrames) DOFloat(nullptr, 0.0f, 1.0f, 0.05f, [](float) {}).OnComplete(destroy);
        int completions = 0;
        Tween tween;
        switch (c.subject) {
            case Subject::Transform:
                tween = DOMove(go->transform(), {5.0f, 5.0f, 5.0f}, 0.5f);
                break;
            case Subject::Colour:
                tween = DOFade(tint, 0.0f, 0.5f);
                break;
            case Subject::FloatOwner:
                // The setter writes to a local and does not need the component; the owner is
                // passed to tie the tween's life to it.
                tween = DOFloat(tint, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; });
                break;
        }
        tween.OnComplete([&] { ++completions; });
        // The trigger lasts 0.05 s, so its callback destroys the victim in the last of these three
        // frames.
        Step(3);
        if (c.how == How::BetweenFrames) {
            destroy();
            tween.Complete();  // nobody left to complete for
        }
        // Twice the tween's 30 frames, so one that had survived would have completed and been
        // counted by now.
        Step(60);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(manager().activeCount(), 0);
        if (c.subject == Subject::FloatOwner) {
            // After 3 of 30 frames the default ease has reached 1 - 0.9^2 = 0.19. A tween that ran
            // on without its owner would have brought the value to 1.
            EXPECT_LT(value, 0.5f);
        }
        // Needed where the object outlived its component, so that it does not stay behind for the
        // next case.
        if (alive) DestroyImmediate(alive.get());
    }
}

// ---- callbacks ---------------------------------------------------------------------

TEST_F(Tweens, CallbackThatStartsATweenChainsFromTheEnd) {
    Transform* t = NewTransform();
    int chained = 0;
    // Declared outside the callback that assigns it, so the handle can be checked once that
    // callback has returned.
    Tween second;
    DOLocalMoveX(t, 1.0f, 0.05f).OnComplete([&] {
        second = DOLocalMoveX(t, 3.0f, 0.05f).SetEase(Ease::Linear).OnComplete([&] { ++chained; });
    });
    Step(3);
    // The chained tween was made in this very frame and must not move the target until the next
    // one.
    EXPECT_EQ(t->localPosition().x, 1.0f);
    ASSERT_TRUE(second.IsActive());
    Step();
    // One of the chained tween's three frames has passed: a third of the way from 1 to 3.
    EXPECT_NEAR(t->localPosition().x, 1.0f + 2.0f / 3.0f, 1e-4f);
    Step(2);
    EXPECT_EQ(t->localPosition().x, 3.0f);
    EXPECT_EQ(chained, 1);
}

TEST_F(Tweens, CallbacksMayKillThemselvesAndOtherTweensMidPass) {
    Transform* a = NewTransform();
    Transform* b = NewTransform();
    Transform* c = NewTransform();
    int aDone = 0, bDone = 0, cDone = 0;
    // Declared before the tweens are made, because the first callback refers to both handles.
    Tween ta, tb;
    // All three end in frame 6, in this order.
    ta = DOLocalMoveX(a, 1.0f, 0.1f).OnComplete([&] {
        ++aDone;
        ta.Kill(true);                // itself: already over
        tb.Kill();                    // a later one, before its turn
        KillTweensOf(c, true);        // another later one, completed early
        DOLocalMoveX(a, 9.0f, 1.0f);  // and a new one, which waits for the next frame
    });
    tb = DOLocalMoveX(b, 1.0f, 0.1f).OnComplete([&] { ++bDone; });
    DOLocalMoveX(c, 1.0f, 0.1f).OnComplete([&] { ++cDone; });
    Step(6);
    EXPECT_EQ(aDone, 1);
    // Killed in the middle of the pass, before its turn, so it neither moves in frame 6 nor
    // completes.
    EXPECT_EQ(bDone, 0);
    // Still where frame 5 left it: five sixths of the time on the default ease is 1 - 1/36, about
    // 0.97.
    EXPECT_LT(b->localPosition().x, 1.0f);
    // Completed from the first callback; its own turn later in the pass must not count it again.
    EXPECT_EQ(cDone, 1);
    EXPECT_EQ(c->localPosition().x, 1.0f);
    EXPECT_EQ(a->localPosition().x, 1.0f);
    // What remains is the new tween on the first target, which has not moved it yet.
    EXPECT_EQ(manager().activeCount(), 1);
    Step(60);
    // One completion from the first target and one from the third, so nothing fired a second time
    // in the frames since.
    EXPECT_EQ(aDone + bDone + cDone, 2);
    EXPECT_EQ(a->localPosition().x, 9.0f);
}

TEST_F(Tweens, SetterThatEndsItsOwnTween) {
    struct Case {
        bool complete;
        int completions;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.complete);
        std::vector<float> written;
        int completions = 0;
        // The setter reads this handle, which is assigned when the whole chain has returned. That
        // works because the setter is first called from Step.
        Tween tween;
        tween = DOFloat(nullptr, 0.0f, 2.0f, 0.5f, [&](float v) {
                    written.push_back(v);
                    // With completion asked for, the kill calls this setter again with the end
                    // value while the first call is still running. The inner kill then finds the
                    // tween already over, which ends the recursion.
                    tween.Kill(c.complete);
                }).OnComplete([&] { ++completions; });
        Step(10);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(written.back(), c.complete ? 2.0f : written.front());
        // Stopping leaves the single write of the first frame; completing adds one more, the end
        // value 2.
        EXPECT_EQ(written.size(), c.complete ? 2u : 1u);
    }
}

// ---- shakes ------------------------------------------------------------------------

TEST_F(Tweens, ShakeStaysWithinItsStrengthAndEndsExactlyWhereItStarted) {
    struct Case {
        const char* name;
        bool rotation;
        float duration;
        Vector3 strength;  // what the call asks for
        float uniform;     // > 0: the float overload with this strength instead
        int vibrato;
        float randomness;
        bool snapping;
        bool fadeOut;
        Vector3 bound;  // the largest offset allowed per axis
    };
    // A single strength means different axes for the two kinds: a position shake stays in x and y,
    // so its z bound is 0, while a rotation shake turns about z alone. The vector cases are
    // bounded on each axis by their own strength.
    const Case cases[] = {
        {"hammer image: fading position shake", false, 1.0f, {}, 50.0f, 15, 90.0f, false, true, {50, 50, 0}},
        {"camera: short, no fade", false, 0.15f, {}, 0.2f, 20, 90.0f, false, false, {0.2f, 0.2f, 0}},
        {"snapped to whole units", false, 0.5f, {3, 2, 1}, 0.0f, 20, 180.0f, true, false, {3, 2, 1}},
        {"straight back and forth", false, 0.5f, {1, 0, 0}, 0.0f, 10, 0.0f, false, true, {1, 0, 0}},
        {"rotation about z", true, 1.0f, {}, 30.0f, 20, 90.0f, false, false, {0, 0, 30}},
        {"rotation about every axis", true, 0.4f, {5, 10, 15}, 0.0f, 30, 45.0f, false, true, {5, 10, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is off zero and off whole numbers on purpose: returning to zero, or snapping
        // the position instead of the offset, would show. Its fractions are exact in binary, so
        // the subtraction below adds no error.
        Transform* t = NewTransform({0.5f, -1.25f, 2.0f});
        t->set_localEulerAngles({10.0f, 20.0f, 30.5f});
        const Vector3 startPosition = t->localPosition();
        const Vector3 startAngles = t->localEulerAngles();
        const Vector3 start = c.rotation ? startAngles : startPosition;
        const auto read = [&] { return c.rotation ? t->localEulerAngles() : t->localPosition(); };
        Tween tween;
        if (c.rotation) {
            tween = c.uniform > 0.0f ? DOShakeRotation(t, c.duration, c.uniform, c.vibrato, c.randomness, c.fadeOut)
                                     : DOShakeRotation(t, c.duration, c.strength, c.vibrato, c.randomness, c.fadeOut);
        } else {
            tween = c.uniform > 0.0f
                        ? DOShakePosition(t, c.duration, c.uniform, c.vibrato, c.randomness, c.snapping, c.fadeOut)
                        : DOShakePosition(t, c.duration, c.strength, c.vibrato, c.randomness, c.snapping, c.fadeOut);
        }
        float largest = 0.0f;
        // Checks every frame of the shake, including the last, where the offset has to be back at
        // zero.
        while (tween.IsActive()) {
            Step();
            const Vector3 offset = read() - start;
            EXPECT_LE(std::abs(offset.x), c.bound.x + 1e-4f);
            EXPECT_LE(std::abs(offset.y), c.bound.y + 1e-4f);
            EXPECT_LE(std::abs(offset.z), c.bound.z + 1e-4f);
            // It is the offset from the start that must be whole; the x position itself stays at a
            // half.
            if (c.snapping) {
                EXPECT_EQ(offset.x, std::round(offset.x));
                EXPECT_EQ(offset.y, std::round(offset.y));
                EXPECT_EQ(offset.z, std::round(offset.z));
            }
            largest = std::max(largest, offset.Magnitude());
            // Gets out of the loop if a shake does not end. The frames add up over the cases,
            // whose durations come to 3.55 s or 213 frames, so 600 leaves ample room.
            ASSERT_LE(Time::frameCount(), 600);
        }
        // A shake that stood still would pass all the bounds above, so it must also reach a good
        // part of its strength; for the first case that is about 21 units.
        EXPECT_GT(largest, 0.3f * c.bound.Magnitude()) << "it shook";
        // Position and angles are both compared, so neither kind of shake may leave a trace on the
        // other property.
        EXPECT_EQ(t->localPosition(), startPosition);
        EXPECT_EQ(t->localEulerAngles(), startAngles);
    }
}

TEST_F(Tweens, ShakeTurnsBackVibratoTimesASecondAndFadesOut) {
    // With no randomness each shake heads straight back; frame 6k shows the k-th offset.
    for (const bool fadeOut : {false, true}) {
        SCOPED_TRACE(fadeOut);
        Transform* t = NewTransform();
        // Ten shakes in one second give each of them 6 frames.
        DOShakePosition(t, 1.0f, 2.0f, 10, 0.0f, false, fadeOut);
        Vector3 previous;
        for (int k = 1; k <= 9; ++k) {
            Step(6);
            const Vector3 offset = t->localPosition();
            // Fading runs evenly from full strength at the first offset to a ninth of it at the
            // last: 2 for k = 1, about 0.22 for k = 9. Without fading each offset has the full
            // length of 2.
            const float expected = fadeOut ? 2.0f * static_cast<float>(10 - k) / 9.0f : 2.0f;
            EXPECT_NEAR(offset.Magnitude(), expected, 1e-3f) << k;
            if (k > 1) {
                // A negative dot product means the new offset points away from the previous one.
                // The first offset has nothing to be compared with.
                EXPECT_LT(offset.x * previous.x + offset.y * previous.y, 0.0f) << k;
            }
            previous = offset;
        }
        // The tenth shake, up to frame 60, leads back to the start, which is why the loop above
        // stops at nine.
        Step(6);
        EXPECT_EQ(t->localPosition(), Vector3::Zero());
    }
}

// A shake is decoration: it takes nothing from the game's random source, so a seeded run's
// rolls are the same whether or not something shook, and two shakes still differ.
TEST_F(Tweens, ShakesTakeNothingFromTheGamesRandomSource) {
    // Shakes a new target from the same place with the same settings and records its x for all 30
    // frames, so two runs can differ just by the path chosen.
    const auto run = [this] {
        Transform* t = NewTransform();
        DOShakePosition(t, 0.5f, 1.0f, 20, 90.0f);
        std::vector<float> xs;
        for (int i = 0; i < 30; ++i) {
            Step();
            xs.push_back(t->localPosition().x);
        }
        return xs;
    };
    Random::InitState(7);
    // A copy, not a reference, so it keeps the state from before the shake. Comparing two engines
    // compares their whole state, so a single draw would show.
    const std::mt19937 before = Random::engine();
    const std::vector<float> first = run();
    EXPECT_TRUE(Random::engine() == before) << "the shake drew from the game's generator";
    // The game's generator is still in its seeded state here, so the difference between the runs
    // has to come from elsewhere.
    EXPECT_NE(run(), first) << "every shake follows the same path";
}
