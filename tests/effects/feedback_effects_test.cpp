#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_text.h"
#include "effects/goods_move_effect.h"
#include "effects_scene.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "engine/time/time.h"

using namespace Engine;

namespace effects_test {
namespace {

class FlyingGoods : public EffectsScene {
protected:
    void SetUp() override {
        EffectsScene::SetUp();
        ASSERT_NE(GoodsMoveEffect::instance, nullptr);
    }

    GameObject* Target(const char* name, Vector2 at) {
        GameObject* go = GameObject::CreateUI(name, host.Find("Canvas")->transform());
        go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, {160.0f, 160.0f});
        go->AddComponent<Image>();
        return go;
    }
    Transform* Weapon() { return host.Find("World/Weapon")->transform(); }
};

// Icons to a tab button with its own animation: five of them, each with the given
// picture; a landing restarts the button's state exactly when the running one is at
// least half played.
TEST_F(FlyingGoods, IconsRestartTheTargetsNamedAnimationPastItsHalf) {
    GameObject* tab = Target("AscensionTab", {300.0f, -700.0f});
    auto* animator = tab->AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>("CollectionAddedAnimation", 0.05f);
    clip->AnimateScale("", {{0.0f, {1.2f, 1.2f, 1.0f}}, {0.05f, {1.0f, 1.0f, 1.0f}}});
    animator->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f));
    animator->AddState("CollectionAddedAnimation", clip);
    animator->Play("Idle", 0.6f);
    animator->set_enabled(false);  // the landing switches it on

    const auto picture = Resources::Load<Sprite>("Sprites/UI/IconWeaponFragment");
    ASSERT_NE(picture, nullptr);
    float normalizedBefore = 0.0f;
    std::string stateBefore;
    float timeBefore = 0.0f;
    int idleBefore = 0;
    int landings = 0;
    int restarts = 0;
    int pops = 0;
    OnEachFrame(FramePhase::Input, [&] {
        normalizedBefore = animator->normalizedTime();
        stateBefore = animator->currentState();
        timeBefore = animator->time();
        idleBefore = IdleCount();
    });
    OnEachFrame(FramePhase::Draw, [&] {
        for (GameObject* coin : FlyingCoins()) EXPECT_EQ(coin->GetComponent<Image>()->sprite(), picture);
        // Coins come back to the idle stack as they land; a new burst would take some.
        const int landed = IdleCount() - idleBefore;
        const bool restarted = animator->currentState() != stateBefore || animator->time() < timeBefore;
        if (landed == 1) {
            EXPECT_EQ(restarted, normalizedBefore >= 0.5f) << "at normalised time " << normalizedBefore;
        } else {
            EXPECT_FALSE(restarted);
        }
        EXPECT_EQ(PopStartedThisFrame(), restarted);
        landings += std::max(landed, 0);
        restarts += restarted ? 1 : 0;
        pops += PopStartedThisFrame() ? 1 : 0;
    });

    GoodsMoveEffect::instance->PlayEffect(picture, Weapon(), tab->transform(), 5, "CollectionAddedAnimation");
    StepUntilLanded();
    EXPECT_EQ(landings, 5);
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentState(), "CollectionAddedAnimation");
    // The 0.05 s clip is past its half three frames after a restart.
    EXPECT_GE(restarts, 2);
    EXPECT_LT(restarts, 5);
    EXPECT_EQ(pops, restarts);
}

TEST_F(FlyingGoods, CountsAreCappedByEffectCount) {
    GameObject* target = Target("Plain", {0.0f, 0.0f});
    struct Case {
        int count;
        int effectCount;
        int icons;
    };
    const Case cases[] = {{5, 30, 5}, {-1, 30, 30}, {-1, 12, 12}, {100, 30, 30}, {0, 30, 0}, {-3, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", effectCount " << c.effectCount);
        GoodsMoveEffect::instance->effectCount = c.effectCount;
        GoodsMoveEffect::instance->PlayEffect(nullptr, Weapon(), target->transform(), c.count);
        int most = FlyingCount();
        for (int i = 0; i < 40; ++i) {
            host.Step();
            most = std::max(most, FlyingCount());
        }
        EXPECT_EQ(most, c.icons);
        StepUntilLanded();
    }
}

// A plain image has no animation: it pulses to 1.25 and back, one pop per pulse.
TEST_F(FlyingGoods, APlainTargetPulsesWithOnePopPerPulse) {
    Transform* target = Target("Plain", {-200.0f, 400.0f})->transform();
    float previous = 1.0f;
    float largest = 1.0f;
    int pulses = 0;
    int pops = 0;
    OnEachFrame(FramePhase::Draw, [&] {
        const float scale = target->localScale().x;
        if (scale > 1.0f && previous == 1.0f) ++pulses;
        largest = std::max(largest, scale);
        previous = scale;
        pops += PopStartedThisFrame() ? 1 : 0;
    });
    GoodsMoveEffect::instance->PlayEffect(nullptr, Weapon(), target, 12);
    StepUntilLanded();
    host.Step(3);
    EXPECT_GT(pulses, 1);
    EXPECT_LT(pulses, 12);
    EXPECT_EQ(pops, pulses);
    EXPECT_GT(largest, 1.2f);
    EXPECT_LE(largest, GoodsMoveEffect::kPulseScale);
    EXPECT_EQ(target->localScale(), Vector3::One());
}

// The floating text over the weapon, frame by frame.
class FloatingText : public EffectsScene {
protected:
    EffectText* effect = nullptr;
    std::vector<float> alphas;  // the text's opacity at the end of each frame

    void SetUp() override {
        EffectsScene::SetUp();
        GameObject* go = host.Find("Canvas/WeaponEffectText/Text");
        ASSERT_NE(go, nullptr);
        effect = go->GetComponent<EffectText>();
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->targetText, nullptr);
        ASSERT_NE(effect->shadowText, nullptr);
        effect->startDuration = 0.25f;
        effect->alphaOneduration = 0.5f;
        effect->duration = 0.5f;
        effect->popScale = 3.0f;
        OnEachFrame(FramePhase::Draw, [this] { alphas.push_back(effect->targetText->color().a); });
    }

    // Frames from the start of alphas until the opacity first drops below 1.
    int FramesOpaque() const {
        const auto first = std::find_if(alphas.begin(), alphas.end(), [](float a) { return a < 1.0f; });
        return static_cast<int>(first - alphas.begin());
    }
};

TEST_F(FloatingText, PopsInWithAFadingShadowThenHolds) {
    const Color cyan{0.0f, 1.0f, 1.0f, 1.0f};
    effect->InitPercentText("85.4%", cyan);
    Text* text = effect->targetText;
    Text* shadow = effect->shadowText;
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_EQ(text->text(), "85.4%");
    EXPECT_EQ(shadow->text(), "85.4%");
    EXPECT_EQ(text->color(), cyan);
    EXPECT_EQ(shadow->color(), (Color{0.0f, 0.7f, 0.7f, 1.0f}));
    EXPECT_EQ(effect->transform()->localScale(), (Vector3{3.0f, 3.0f, 0.0f}));
    EXPECT_EQ(shadow->transform()->localScale(), (Vector3{2.0f, 2.0f, 0.0f}));

    host.Step(7);  // half of 0.25 s, about
    EXPECT_GT(shadow->color().a, 0.0f);
    EXPECT_LT(shadow->color().a, 1.0f);
    EXPECT_FLOAT_EQ(shadow->color().g, 0.7f);
    host.Step(9);
    EXPECT_EQ(shadow->color().a, 0.0f);
    EXPECT_EQ(effect->transform()->localScale(), Vector3::One());
    EXPECT_EQ(shadow->transform()->localScale(), Vector3::One());
    EXPECT_EQ(text->color().a, 1.0f);
}

// duration 0.5 s is 30 fade frames: 1, 1 - 1/29, ..., 0, one a frame, after the
// opaque time; then the routine ends.
TEST_F(FloatingText, FadesOutOverItsDurationInFramesAfterTheOpaqueTime) {
    effect->InitPercentText("12.0%", Color{1.0f, 0.5f, 0.0f, 1.0f});
    host.Step(31 + 60);
    const int opaque = FramesOpaque();
    // The wait of 0.5 s resumes on its 30th or 31st frame, which draws the first step (1).
    EXPECT_GE(opaque, 30);
    EXPECT_LE(opaque, 32);
    ASSERT_GE(alphas.size(), static_cast<std::size_t>(opaque + 29));
    for (int i = 1; i < 30; ++i) {
        EXPECT_FLOAT_EQ(alphas[static_cast<std::size_t>(opaque + i - 1)], 1.0f - static_cast<float>(i) / 29.0f)
            << "fade step " << i;
    }
    const int clearFrom = opaque + 29;
    for (auto k = static_cast<std::size_t>(clearFrom); k < alphas.size(); ++k) EXPECT_EQ(alphas[k], 0.0f);
    EXPECT_FALSE(effect->alphaHandle.IsRunning());
    // The text of the scene stays in place, transparent.
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_EQ(effect->targetText->color().r, 1.0f);
}

TEST_F(FloatingText, ASecondShowingReplacesTheFirstAndItsFadeStartsOver) {
    effect->InitPercentText("first", Color{1.0f, 1.0f, 1.0f, 1.0f});
    host.Step(6);  // 0.1 s
    alphas.clear();
    effect->InitPercentText("second", Color{0.0f, 1.0f, 0.0f, 1.0f});
    host.Step(100);
    EXPECT_EQ(effect->targetText->text(), "second");
    // Counted from the second call: the first fade would have started 6 frames sooner.
    EXPECT_GE(FramesOpaque(), 30);
    EXPECT_EQ(effect->targetText->color().a, 0.0f);
    EXPECT_EQ(effect->targetText->color().g, 1.0f);
    EXPECT_EQ(effect->targetText->color().r, 0.0f);
}

// floor(duration x 60) fade steps from opacity 1 down to 0, one a frame, after the same
// opaque wait; a single step shows full opacity once, none leaves the text clear at once.
TEST_F(FloatingText, FadeLengthsByDuration) {
    struct Case {
        float duration;
        int clearAfter;  // frames from the end of the wait until the text is clear
    };
    const Case cases[] = {{0.5f, 29}, {0.25f, 14}, {1.0f / 30.0f, 1}, {0.02f, 1}, {0.01f, 0}};
    int wait = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        effect->duration = c.duration;
        effect->alphaOneduration = 0.2f;
        alphas.clear();
        effect->InitPercentText("x", Color{1.0f, 1.0f, 1.0f, 1.0f});
        host.Step(12 + 2 + 60);
        for (float a : alphas) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LE(a, 1.0f);
        }
        const auto clear = std::find(alphas.begin(), alphas.end(), 0.0f);
        ASSERT_NE(clear, alphas.end());
        const int waited = static_cast<int>(clear - alphas.begin()) - c.clearAfter;
        if (wait < 0) wait = waited;
        EXPECT_EQ(waited, wait);
        EXPECT_FALSE(effect->alphaHandle.IsRunning());
    }
    EXPECT_GE(wait, 11);  // 0.2 s of frames, less the frame of the call
    EXPECT_LE(wait, 13);
}

// A slower game stretches the opaque wait and takes smaller fade steps; the opacity
// never leaves 0..1 on the way.
TEST_F(FloatingText, HalfTimeScaleTakesTwiceTheFrames) {
    Time::set_timeScale(0.5f);
    effect->InitPercentText("slow", Color{1.0f, 1.0f, 1.0f, 1.0f});
    host.Step(200);
    Time::set_timeScale(1.0f);
    const int opaque = FramesOpaque();
    EXPECT_GE(opaque, 59);
    const auto clear = std::find(alphas.begin(), alphas.end(), 0.0f);
    ASSERT_NE(clear, alphas.end());
    EXPECT_NEAR(static_cast<double>(clear - alphas.begin() - opaque), 58.0, 1.0);
    for (float a : alphas) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 1.0f);
    }
}

}  // namespace
}  // namespace effects_test
