/*
 * Checks how an Animator moves through its clips when the host steps the clock frame by frame:
 * when events fire, what pose the tracks give, and how states restart, loop, chain or are cut
 * short. The fixture builds one animated object with two children and writes fired events into a
 * journal. A test adds events and states, records the event names, plays a state and then steps.
 * Frames in the journal count from the latest PlayState, so expected values follow from time * 60
 * rounded up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/drawing/texture.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// The stepped clock's frame as the runtime passes it on (a float, a hair over 1/60 s).
const double kFrame = static_cast<double>(static_cast<float>(1.0 / 60.0));

// An animated object with a sprite child and a UI image child, and a journal of the
// events its animator fired, each with the frame it fired in (1 = the first step after Play).
class AnimatorTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and the objects below need a running host
    // and then each other: the animator needs smith, the renderer needs arm. Keep this order.
    GameHost host;
    GameObject* smith = GameObject::Create("Smith");
    Animator* animator = smith->AddComponent<Animator>();
    GameObject* arm = GameObject::Create("Arm", smith->transform());
    SpriteRenderer* armRenderer = arm->AddComponent<SpriteRenderer>();
    GameObject* badge = GameObject::CreateUI("Badge", smith->transform());
    Image* badgeImage = badge->AddComponent<Image>();

    struct Fired {
        std::string name;
        int frame;
        // Lets a whole journal be compared with an expected vector, which checks names, frames and
        // order in one go.
        friend bool operator==(const Fired&, const Fired&) = default;
    };
    std::vector<Fired> fired;
    int playFrame = 0;

    // The handler keeps its own copy of the name, since the caller's string may be gone when the
    // event fires. playFrame is read at firing time, so a later PlayState restarts the count for
    // handlers already registered.
    void Record(const std::string& name) {
        animator->RegisterEventHandler(name, [this, name] { fired.push_back({name, Time::frameCount() - playFrame}); });
    }
    // Use this instead of animator->Play when the journal's frames matter, as it also moves the
    // point they are counted from.
    void PlayState(const std::string& state) {
        playFrame = Time::frameCount();
        animator->Play(state);
    }
    int CountOf(const std::string& name) const {
        int n = 0;
        for (const Fired& f : fired) n += f.name == name ? 1 : 0;
        return n;
    }
    // One white pixel is enough, since the tests tell sprites apart by pointer and draw none of
    // them.
    static std::shared_ptr<Sprite> MakeSprite(const char* name) {
        const std::uint32_t pixel = 0xFFFFFFFFu;
        return std::make_shared<Sprite>(Texture::FromRgba(1, 1, &pixel, name), name);
    }
};

}  // namespace

TEST_F(AnimatorTest, EventsFireOnceInTheFrameThatReachesTheirTime) {
    // 0.5 s is 30 frames; an event fires in the first frame whose end reaches its time.
    struct Case {
        float time;
        int frame;
    };
    // 0.26 s is 15.6 frames, so frame 16 is the first to reach it, and 0.49 s is 29.4, so frame
    // 30. Events at 0 wait for the first step. The times are in ascending order because the
    // journal is compared by index below.
    const Case cases[] = {{0.0f, 1}, {0.001f, 1}, {0.26f, 16}, {0.49f, 30}, {0.5f, 30}};
    auto clip = std::make_shared<AnimationClip>("Swing", 0.5f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "At" + std::to_string(i);
        clip->AddEvent(cases[i].time, name);
        Record(name);
    }
    animator->AddState("Swing", clip);
    PlayState("Swing");
    host.Step(90);  // long past the end: a clip that does not loop fires nothing more

    // Has to stop the test on a mismatch, since the loop indexes the journal by case.
    ASSERT_EQ(fired.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(fired[i], (Fired{"At" + std::to_string(i), cases[i].frame})) << "event at " << cases[i].time;
    }
}

TEST_F(AnimatorTest, ALongFrameFiresEveryEventItCrossesInTimeOrder) {
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f);
    // Added out of time order on purpose of the check: the expected journal is A, B, C by time,
    // not C, A, B as added.
    clip->AddEvent(0.3f, "C").AddEvent(0.1f, "A").AddEvent(0.2f, "B").AddEvent(0.5f, "Later");
    for (const char* name : {"A", "B", "C", "Later"}) Record(name);
    animator->AddState("Swing", clip);
    PlayState("Swing");
    host.Step();
    EXPECT_TRUE(fired.empty());

    host.clock().Skip(0.3);  // one frame of 1/60 + 0.3 s: from 0.017 to 0.333
    host.Step();
    // All three carry frame 2, because the skipped time belongs to a single long step. The event
    // at 0.5 s is still ahead of 0.333 s.
    const std::vector<Fired> expected{{"A", 2}, {"B", 2}, {"C", 2}};
    EXPECT_EQ(fired, expected);
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsOnEveryLoop) {
    // 0.25 s is 15 frames: a second of play is four loops.
    auto clip = std::make_shared<AnimationClip>("Idle", 0.25f, /*loop=*/true);
    // The first and last moments of the clip both have events, and they meet wherever one loop
    // passes into the next.
    clip->AddEvent(0.0f, "Start").AddEvent(0.11f, "Tick").AddEvent(0.25f, "End");
    clip->AnimatePosition("", {{0.0f, {0, 0, 0}}, {0.25f, {1, 0, 0}}});
    for (const char* name : {"Start", "Tick", "End"}) Record(name);
    animator->AddState("Idle", clip);
    PlayState("Idle");
    host.Step(52);  // 0.8667 s: the pose of 0.1167 s into the fourth loop
    // Three loops take 0.75 s, which leaves 0.1167 s of 0.25 s, so x is about 0.467.
    EXPECT_NEAR(smith->transform()->localPosition().x, (52 * kFrame - 0.75) / 0.25, 1e-4);
    host.Step(8);

    // At each seam End comes before the Start of the following loop, both in the same frame. Tick
    // falls at 0.11, 0.36, 0.61 and 0.86 s: 6.6, 21.6, 36.6 and 51.6 frames, rounded up. The last
    // Start already belongs to the fifth loop.
    const std::vector<Fired> expected{
        {"Start", 1}, {"Tick", 7}, {"End", 15},   {"Start", 15}, {"Tick", 22}, {"End", 30},   {"Start", 30},
        {"Tick", 37}, {"End", 45}, {"Start", 45}, {"Tick", 52},  {"End", 60},  {"Start", 60},
    };
    EXPECT_EQ(fired, expected);
    // Whole loops are kept in the value: 1 s of a 0.25 s clip reads 4, not 0.
    EXPECT_NEAR(animator->normalizedTime(), 4.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayingAgainRestartsTheStateAndFiresItsEventsAgain) {
    auto clip = std::make_shared<AnimationClip>("Swing", 0.5f);
    clip->AddEvent(0.0f, "Start").AddEvent(0.2f, "Hit");
    Record("Start");
    Record("Hit");
    animator->AddState("Swing", clip);
    PlayState("Swing");
    // 20 frames are 0.333 s, past both events but short of the end, so the second Play interrupts
    // a running clip.
    host.Step(20);
    ASSERT_EQ(fired.size(), 2u);

    PlayState("Swing");
    // The restart shows at once, before any step.
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
    host.Step(20);
    // The second pair has the same frames as the first, because PlayState reset the count.
    const std::vector<Fired> expected{{"Start", 1}, {"Hit", 12}, {"Start", 1}, {"Hit", 12}};
    EXPECT_EQ(fired, expected);
}

TEST_F(AnimatorTest, NormalizedTimeGrowsByDeltaTimeOverLengthAndPassesOneAtTheEnd) {
    animator->AddState("Slow", std::make_shared<AnimationClip>("Slow", 2.0f));
    animator->AddState("Fast", std::make_shared<AnimationClip>("Fast", 2.0f), /*speed=*/3.0f);
    // Adding states starts none of them; until Play the name is empty.
    EXPECT_EQ(animator->currentState(), "");

    animator->Play("Slow");
    // Checked on each frame, so drift is caught as it builds up. The last value is 2.5 / 2 = 1.25.
    for (int frame = 1; frame <= 150; ++frame) {
        host.Step();
        ASSERT_NEAR(animator->normalizedTime(), frame * kFrame / 2.0, 1e-6) << "frame " << frame;
    }
    EXPECT_GT(animator->normalizedTime(), 1.0f);  // not clamped: 2.5 s of a 2 s clip
    EXPECT_TRUE(animator->IsInState("Slow"));

    // The state's speed and the animator's multiply.
    animator->speed = 0.5f;
    // The second argument is a normalized start: 0.25 of a 2 s clip is 0.5 s in.
    animator->Play("Fast", 0.25f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    host.Step(12);
    // The speeds give 3 * 0.5 = 1.5, so 12 frames play 0.3 s, or 0.15 of the clip, and the result
    // is about 0.40.
    EXPECT_NEAR(animator->normalizedTime(), 0.25 + 12 * kFrame * 1.5 / 2.0, 1e-6);
    EXPECT_TRUE(animator->IsInState("Fast"));
    EXPECT_FALSE(animator->IsInState("Slow"));
}

TEST_F(AnimatorTest, TracksInterpolateBetweenTheirKeys) {
    const auto first = MakeSprite("first");
    const auto second = MakeSprite("second");
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f);
    // An empty path means the animator's own object, and a name means the child so called. An ease
    // belongs to the key it is written on and shapes the stretch from that key to the next in
    // time.
    clip->AnimatePosition("", {{0.0f, {0, 0, 0}}, {1.0f, {2, 4, 0}}})
        .AnimateRotation("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}})
        .AnimateScale("Arm", {{1.0f, {3, 3, 1}}, {0.0f, {1, 1, 1}, Ease::InQuad}})  // keys out of order
        .AnimateColor("Arm", {{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 0, 1, 0}}})
        .AnimateColor("Badge", {{0.5f, {1, 0, 0, 1}}, {1.0f, {0, 1, 0, 1}}})
        .AnimateSprite("Arm", {{0.5f, second}, {0.0f, first}})
        .AnimateActive("Badge", {{0.0f, true}, {0.3f, false}, {0.7f, true}});
    animator->AddState("Swing", clip);
    animator->Play("Swing");

    struct Expect {
        int frame;
        Vector3 position;
        float rotation;
        float scale;  // InQuad from the first key: 1 + 2 t^2
        Color armColor;
        Color badgeColor;  // held at the first key's value until 0.5 s
        const Sprite* sprite;
        bool badgeActive;
    };
    // At frame 15, t is 0.25: rotation 90 * 0.25 = 22.5 and scale 1 + 2 * 0.0625 = 1.125. At frame
    // 45 the badge colour is halfway between its keys at 0.5 and 1 s. Sprite and active tracks do
    // not blend: they switch on reaching a key, so frame 30 already shows the second sprite.
    const Expect table[] = {
        {15, {0.5f, 1.0f, 0}, 22.5f, 1.125f, {0.75f, 0.75f, 1, 0.75f}, {1, 0, 0, 1}, first.get(), true},
        {30, {1.0f, 2.0f, 0}, 45.0f, 1.5f, {0.5f, 0.5f, 1, 0.5f}, {1, 0, 0, 1}, second.get(), false},
        {45, {1.5f, 3.0f, 0}, 67.5f, 2.125f, {0.25f, 0.25f, 1, 0.25f}, {0.5f, 0.5f, 0, 1}, second.get(), true},
        {120, {2.0f, 4.0f, 0}, 90.0f, 3.0f, {0, 0, 1, 0}, {0, 1, 0, 1}, second.get(), true},  // held after the end
    };
    constexpr float kTolerance = 1e-4f;
    for (const Expect& e : table) {
        // The table holds absolute frames, so this steps only the difference: 15, 15, 15, then 75.
        // It relies on the frame count being 0 when Play was called.
        host.Step(e.frame - Time::frameCount());
        SCOPED_TRACE("frame " + std::to_string(e.frame));
        const Vector3 p = smith->transform()->localPosition();
        EXPECT_NEAR(p.x, e.position.x, kTolerance);
        EXPECT_NEAR(p.y, e.position.y, kTolerance);
        EXPECT_NEAR(arm->transform()->localEulerAngles().z, e.rotation, 1e-3f);
        EXPECT_NEAR(arm->transform()->localScale().x, e.scale, kTolerance);
        const Color c = armRenderer->color();
        EXPECT_NEAR(c.r, e.armColor.r, kTolerance);
        EXPECT_NEAR(c.b, e.armColor.b, kTolerance);
        EXPECT_NEAR(c.a, e.armColor.a, kTolerance);
        const Color b = badgeImage->color();
        EXPECT_NEAR(b.r, e.badgeColor.r, kTolerance);
        EXPECT_NEAR(b.g, e.badgeColor.g, kTolerance);
        EXPECT_EQ(armRenderer->sprite().get(), e.sprite);
        EXPECT_EQ(badge->activeSelf(), e.badgeActive);
    }
}

TEST_F(AnimatorTest, ADisabledOrInactiveAnimatorHoldsItsTimeAndPose) {
    auto clip = std::make_shared<AnimationClip>("Move", 1.0f);
    clip->AnimatePosition("", {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}}).AddEvent(0.5f, "Half");
    Record("Half");
    animator->AddState("Move", clip);
    PlayState("Move");
    host.Step(10);
    const float heldTime = animator->normalizedTime();
    const float heldX = smith->transform()->localPosition().x;

    animator->set_enabled(false);
    // 40 more frames would carry the clip past its event at 0.5 s if time still ran.
    host.Step(40);
    EXPECT_EQ(animator->normalizedTime(), heldTime);
    EXPECT_EQ(smith->transform()->localPosition().x, heldX);
    EXPECT_TRUE(fired.empty());

    animator->set_enabled(true);
    // The component is enabled again here, so only the inactive object can be holding it.
    smith->SetActive(false);
    host.Step(40);
    EXPECT_EQ(animator->normalizedTime(), heldTime);
    EXPECT_TRUE(fired.empty());

    smith->SetActive(true);
    host.Step(20);  // 10 + 20 frames: the event at 0.5 s is reached now
    // Counted by name rather than by frame: the journal's frame would include the 80 held frames.
    EXPECT_EQ(CountOf("Half"), 1);
    // The clip is 1 s long, so normalized time equals seconds played: 30 frames, with nothing
    // added for the pauses.
    EXPECT_NEAR(animator->normalizedTime(), 30 * kFrame, 1e-6);
}

TEST_F(AnimatorTest, AChainedStatePlaysWhenTheFirstEndsWithTheTimeLeftOver) {
    auto hammering = std::make_shared<AnimationClip>("Hammering", 0.5f);
    hammering->AddEvent(0.25f, "Hit").AddEvent(0.5f, "HammeringEnd");
    auto toIdle = std::make_shared<AnimationClip>("ToIdle", 0.3f);
    toIdle->AddEvent(0.0f, "ToIdleStart");
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, /*loop=*/true);
    for (const char* name : {"Hit", "HammeringEnd", "ToIdleStart"}) Record(name);
    animator->AddState("Hammering", hammering);
    animator->AddState("ToIdle", toIdle);
    animator->AddState("Idle", idle);
    // Links are made by state name, and each takes over when its clip ends without any handler
    // calling Play.
    animator->SetNext("Hammering", "ToIdle");
    animator->SetNext("ToIdle", "Idle");

    PlayState("Hammering");
    // 29 frames are 0.483 s, the last whole frame before the 0.5 s end.
    host.Step(29);
    EXPECT_TRUE(animator->IsInState("Hammering"));
    // A long frame 30 goes 0.1 s past the end: the end event, then the next state's start,
    // and the next state has played the 0.1 s.
    host.clock().Skip(0.1);
    host.Step();
    EXPECT_TRUE(animator->IsInState("ToIdle"));
    const std::vector<Fired> expected{{"Hit", 15}, {"HammeringEnd", 30}, {"ToIdleStart", 30}};
    EXPECT_EQ(fired, expected);
    // Time counts within the new state. Frame 30 ends at 0.6 s, so 0.1 s is carried over instead
    // of starting from 0.
    EXPECT_NEAR(animator->time(), 30 * kFrame + 0.1 - 0.5, 1e-6);

    host.Step(11);  // 0.1 + 11 frames is 0.283 s of the 0.3 s
    EXPECT_TRUE(animator->IsInState("ToIdle"));
    // The twelfth frame brings 0.1 s + 0.2 s to the clip's 0.3 s and hands over to Idle.
    host.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    host.Step(120);
    EXPECT_TRUE(animator->IsInState("Idle"));  // a looping state never ends on its own
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateDropsTheRestOfTheOldOne) {
    // The blacksmith's swing: each hammering clip ends in an event that picks the next
    // clip; two hammering blows, one blow back to idle, then the attempt.
    auto hammering = std::make_shared<AnimationClip>("Hammering", 0.3f);
    // Two events share the end time. The first one's handler leaves the state, so the second shows
    // whether the rest of the old clip's events are dropped.
    hammering->AddEvent(0.15f, "Hit").AddEvent(0.3f, "HammeringEvent").AddEvent(0.3f, "AfterEnd");
    auto toIdle = std::make_shared<AnimationClip>("ToIdle", 0.4f);
    toIdle->AddEvent(0.15f, "Hit").AddEvent(0.4f, "HammeringEvent");
    animator->AddState("Hammering", hammering);
    animator->AddState("ToIdle", toIdle);
    animator->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    int hammeringCount = 0;
    int hits = 0;
    int attempts = 0;
    int afterEnd = 0;
    animator->RegisterEventHandler("Hit", [&] { ++hits; });
    animator->RegisterEventHandler("AfterEnd", [&] { ++afterEnd; });
    // Runs while the animator is going through the clip's events, so Play is called from inside
    // that pass. The first call replays the very state that is firing.
    animator->RegisterEventHandler("HammeringEvent", [&] {
        ++hammeringCount;
        if (hammeringCount == 1) animator->Play("Hammering");
        if (hammeringCount == 2) animator->Play("ToIdle");
        if (hammeringCount >= 3) {
            ++attempts;
            animator->Play("Idle");
        }
    });

    animator->Play("Hammering");
    // The three clips take 0.3 + 0.3 + 0.4 = 1 s, about 60 frames, so 120 leave ample room for any
    // extra event to show up.
    host.Step(120);
    // One Hit from each of the three clips, so each was entered once and none was skipped.
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(afterEnd, 0);  // the event after the one that left the state never fires
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, EventHandlersOfDestroyedOwnersAreSkipped) {
    auto clip = std::make_shared<AnimationClip>("Swing", 0.5f);
    clip->AddEvent(0.1f, "Hit");
    animator->AddState("Swing", clip);
    GameObject* listener = GameObject::Create("Listener");
    // Any component will do as owner: the handler uses nothing of it, and only its lifetime
    // matters.
    auto* owner = listener->AddComponent<SpriteRenderer>();
    int calls = 0;
    animator->RegisterEventHandler(
        "Hit", [&] { ++calls; }, owner);

    animator->Play("Swing");
    host.Step(10);
    EXPECT_EQ(calls, 1);

    // Gone before the next Play, so the event is reached again with the handler's owner already
    // destroyed.
    DestroyImmediate(listener);
    animator->Play("Swing");
    host.Step(10);
    // Still 1: the second run passed the event at 0.1 s without calling the handler.
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorTest, MistakesAreLoggedAndChangeNothing) {
    LogCapture log;
    auto clip = std::make_shared<AnimationClip>("Swing", 0.5f, true);
    // One clip with two mistakes: an event nobody handles and a path that matches no child.
    clip->AddEvent(0.1f, "Unheard").AnimatePosition("Missing/Child", {{0.0f, {1, 1, 1}}});
    animator->AddState("Swing", clip);

    animator->Play("NoSuchState");
    // A failed Play leaves the animator without a state, as it was before.
    EXPECT_EQ(animator->currentState(), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchState"), 1);

    animator->Play("Swing");
    // The unresolved path is reported by Play itself, before any frame has run.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Missing/Child"), 1);
    host.Step(60);  // two loops: the event without a handler warns only once
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unheard"), 1);
    // Neither mistake stops the clip, which goes on looping.
    EXPECT_TRUE(animator->IsInState("Swing"));
}
