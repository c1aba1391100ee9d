#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assist/to_string_with_unit.h"
#include "effects/altagra_ui_text.h"
#include "effects/currency_ui_text.h"
#include "effects/effect_canvas.h"
#include "effects/gem_ui_text.h"
#include "effects/gold_effect.h"
#include "effects/gold_ui_text.h"
#include "effects/weapon_piece_ui_text.h"
#include "effects_scene.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animator.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "engine/time/time.h"

using namespace Engine;

namespace effects_test {
namespace {

class CurrencyCounters : public EffectsScene {
protected:
    int fixedSteps = 0;

    void SetUp() override {
        EffectsScene::SetUp();
        ASSERT_NE(GoldUIText::instance, nullptr);
        ASSERT_NE(GemUIText::instance, nullptr);
        ASSERT_NE(AltagraUIText::instance, nullptr);
        ASSERT_NE(WeaponPieceUIText::instance, nullptr);
        OnEachFrame(FramePhase::FixedStep, [this] { ++fixedSteps; });
    }

    Transform* Weapon() { return host.Find("World/Weapon")->transform(); }
};

TEST_F(CurrencyCounters, TheCountersSitInTheTopBarWithTheirIconsAndText) {
    struct Case {
        const char* path;
        CurrencyUIText* counter;
        const char* icon;
    };
    const Case cases[] = {
        {"Canvas/TopBar/GoldUIText", GoldUIText::instance, "Sprites/UI/IconMoney"},
        {"Canvas/TopBar/GemUIText", GemUIText::instance, "Sprites/UI/IconGem"},
        {"Canvas/TopBar/AltagraUIText", AltagraUIText::instance, "Sprites/UI/IconAltagra"},
        {"Canvas/TopBar/WeaponPieceUIText", WeaponPieceUIText::instance, "Sprites/UI/IconWeaponFragment"},
    };
    float previousRight = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* go = host.Find(c.path);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetComponent<CurrencyUIText>(), c.counter);
        ASSERT_NE(c.counter->targetText, nullptr);
        ASSERT_NE(c.counter->iconImage, nullptr);
        EXPECT_EQ(c.counter->iconImage->sprite(), Resources::Load<Sprite>(c.icon));
        ASSERT_NE(c.counter->animator, nullptr);
        EXPECT_TRUE(c.counter->animator->HasState(CurrencyUIText::kLandingState));
        // Side by side, left to right, inside the canvas and in its top tenth.
        const Vector3 centre = go->transform()->position();
        const Rect r = go->rectTransform()->rect();
        EXPECT_GE(centre.x + r.x, previousRight);
        previousRight = centre.x + r.x + r.width;
        EXPECT_LE(previousRight, RectTransform::RootSize().x);
        EXPECT_GT(centre.y, RectTransform::RootSize().y * 0.9f);
    }
    EXPECT_EQ(WeaponPieceUIText::instance->weaponUIPosition, Weapon());
}

// Each counter follows its own amount in its own format; the first text is always the
// unit form of 0.
TEST_F(CurrencyCounters, EachCounterFollowsItsAmountInItsFormat) {
    struct Case {
        const char* name;
        CurrencyUIText* counter;
        std::function<void()> change;
        const char* shown;
    };
    const Case cases[] = {
        {"money", GoldUIText::instance, [] { SaveManager::data.money = 1500.0; }, "1.5A"},
        {"gems", GemUIText::instance, [] { SaveManager::data.gem = 12345; }, "12,345"},
        {"altagra", AltagraUIText::instance, [] { SaveManager::data.altagra = 2500; }, "2.5A"},
        {"fragments", WeaponPieceUIText::instance, [] { SaveManager::data.weaponFragment = 1234567; }, "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        host.Step(2);  // two frames of 1/60 s always hold a fixed step of 0.02 s
        EXPECT_EQ(c.counter->targetText->text(), c.shown);
        EXPECT_EQ(c.counter->prevMoney, c.counter->StoredValue());
    }
}

TEST(CurrencyCountersStart, TheGemCounterShowsTheUnitFormOfZeroUntilTheFirstChange) {
    SaveManager::data = PlayerDataClass{};
    NumberFormat::SetLocale("en_US");
    GameHost host{GameScene::Build, 7};
    host.Step();  // Start runs, no fixed step is due yet in the first frame
    EXPECT_EQ(GemUIText::instance->targetText->text(), "0");
    EXPECT_EQ(GoldUIText::instance->targetText->text(), "0");
    SaveManager::data.gem = 1500;
    host.Step(2);
    EXPECT_EQ(GemUIText::instance->targetText->text(), "1,500");
    NumberFormat::UseEnvironmentLocale();
}

// The text changes at the first fixed step after the amount changes, whichever frame
// of the fixed-step pattern that falls on, and long before the coins land.
TEST_F(CurrencyCounters, TheTextChangesAtTheNextFixedStepBeforeAnyCoinLands) {
    GoldUIText* gold = GoldUIText::instance;
    SaveManager::data.money = 999.0;
    host.Step(2);
    ASSERT_EQ(gold->targetText->text(), "999");

    // Six frames of 1/60 s hold five fixed steps: starting at six frames in a row meets
    // every place in the pattern, the frame without a step included.
    bool metFrameWithoutStep = false;
    for (int start = 0; start < 6; ++start) {
        SCOPED_TRACE(start);
        while (Time::frameCount() % 6 != start) host.Step();
        const double before = start % 2 == 0 ? 999.0 : 1000.0;
        const double after = start % 2 == 0 ? 1000.0 : 999.0;
        const std::string oldText = gold->targetText->text();
        ASSERT_EQ(oldText, Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(before));

        gold->AddMoney(Weapon());
        SaveManager::data.money = after;
        const int stepsBefore = fixedSteps;
        int frames = 0;
        while (fixedSteps == stepsBefore && frames < 3) {
            EXPECT_EQ(gold->targetText->text(), oldText);
            host.Step();
            ++frames;
            if (fixedSteps == stepsBefore) {
                metFrameWithoutStep = true;
                EXPECT_EQ(gold->targetText->text(), oldText) << "changed without a fixed step";
            }
        }
        EXPECT_EQ(gold->targetText->text(), Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(after));
        // One coin left at the call and one in each frame since; none has come down yet.
        EXPECT_EQ(FlyingCount(), frames + 1) << "a coin landed before the text changed";
        StepUntilLanded();
    }
    EXPECT_TRUE(metFrameWithoutStep);
}

TEST_F(CurrencyCounters, GemsCreditedThroughTheSaveStoreShowAtOnceAndFlyFromTheWeapon) {
    GemUIText* gems = GemUIText::instance;
    const std::int32_t before = SaveManager::data.gem;
    SaveManager::AddGem(1200);
    host.Step(2);
    EXPECT_EQ(gems->targetText->text(), NumberFormat::Format(before + 1200, 0));
    EXPECT_GT(FlyingCount(), 0);
    EXPECT_EQ(IdleCount(), 0);
    StepUntilLanded();
    EXPECT_EQ(IdleCount(), gems->effectCount);
}

// The number of coins of each operation: the first leaves at once from its source.
TEST_F(CurrencyCounters, CoinCountsOfTheOperations) {
    WeaponPieceUIText* fragments = WeaponPieceUIText::instance;
    GoldUIText* gold = GoldUIText::instance;
    GemUIText* gems = GemUIText::instance;
    Transform* elsewhere = host.Find("Canvas/ForgeScreen/SellButton")->transform();
    struct Case {
        const char* name;
        std::function<void()> play;
        int coins;
        Transform* source;
        Transform* target;
    };
    const Case cases[] = {
        {"AddFragment(5)", [&] { fragments->AddFragment(5); }, 5, Weapon(), fragments->transform()},
        {"AddFragment(100)", [&] { fragments->AddFragment(100); }, 30, Weapon(), fragments->transform()},
        {"AddFragment(0)", [&] { fragments->AddFragment(0); }, 0, nullptr, nullptr},
        {"ConsumeFragment holding 0",
         [&] {
             SaveManager::data.weaponFragment = 0;
             fragments->ConsumeFragment(elsewhere);
         },
         0, nullptr, nullptr},
        {"ConsumeFragment holding 7",
         [&] {
             SaveManager::data.weaponFragment = 7;
             fragments->ConsumeFragment(elsewhere);
         },
         7, fragments->transform(), elsewhere},
        {"ConsumeFragment holding 500",
         [&] {
             SaveManager::data.weaponFragment = 500;
             fragments->ConsumeFragment(elsewhere);
         },
         30, fragments->transform(), elsewhere},
        {"PlayFragmentEffect default", [&] { fragments->PlayFragmentEffect(elsewhere, Weapon()); }, 30, elsewhere,
         Weapon()},
        {"PlayFragmentEffect(-5)", [&] { fragments->PlayFragmentEffect(elsewhere, Weapon(), -5); }, 0, nullptr,
         nullptr},
        {"AddMoney", [&] { gold->AddMoney(Weapon()); }, 30, Weapon(), gold->transform()},
        {"ConsumeMoney", [&] { gold->ConsumeMoney(elsewhere); }, 30, gold->transform(), elsewhere},
        {"gem PlayMoneyEffect", [&] { gems->PlayMoneyEffect(Weapon(), elsewhere); }, 30, Weapon(), elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.play();
        const std::vector<GameObject*> first = FlyingCoins();
        ASSERT_EQ(first.size(), c.coins > 0 ? 1u : 0u);
        if (c.coins > 0) {
            // It starts where the source shows on the canvas, under the canvas, with the icon.
            const Vector3 at = first[0]->transform()->position();
            const Vector3 from = EffectCanvas::PositionOf(c.source);
            EXPECT_NEAR(at.x, from.x, 0.01f);
            EXPECT_NEAR(at.y, from.y, 0.01f);
            EXPECT_EQ(first[0]->transform()->parent(), host.Find("Canvas")->transform());
        }
        int most = FlyingCount();
        for (int i = 0; i < 40; ++i) {
            host.Step();
            most = std::max(most, FlyingCount());
        }
        EXPECT_EQ(most, c.coins);
        const std::vector<GameObject*> inAir = FlyingCoins();
        const std::set<GameObject*> flying(inAir.begin(), inAir.end());
        StepUntilLanded();
        EXPECT_EQ(FlyingCount(), 0);
        if (c.coins > 0) {
            // Every coin ended its flight on the target and went back to the pool.
            const Vector3 to = EffectCanvas::PositionOf(c.target);
            for (GameObject* coin : IdleCoins()) {
                if (!flying.contains(coin)) continue;
                EXPECT_FALSE(coin->activeSelf());
                EXPECT_NEAR(coin->transform()->position().x, to.x, 0.01f);
                EXPECT_NEAR(coin->transform()->position().y, to.y, 0.01f);
            }
        }
    }
}

// A coin's second leg: to where the target is when the leg starts, then the callback
// once, then back to the pool.
TEST_F(CurrencyCounters, ACoinsSecondLegEndsOnTheTargetCallsBackOnceAndReturnsToThePool) {
    GameObject* coin = Pool().Instantiate(CoinBurst::kCoinTemplate);
    ASSERT_NE(coin, nullptr);
    auto* flight = coin->GetComponent<GoldEffect>();
    ASSERT_NE(flight, nullptr);
    coin->transform()->SetParent(host.Find("Canvas")->transform());
    coin->transform()->set_position({100.0f, 100.0f, 0.0f});
    Transform* target = GemUIText::instance->transform();
    int calls = 0;
    flight->Init(target, [&] { ++calls; });
    const Vector3 aim = target->position();
    host.Step(29);  // 0.5 s is 30 frames
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(coin->activeSelf());
    host.Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_NEAR(coin->transform()->position().x, aim.x, 0.01f);
    EXPECT_NEAR(coin->transform()->position().y, aim.y, 0.01f);
    host.Step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(CurrencyCounters, PooledCoinsAreReusedByTheNextBurst) {
    GoldUIText::instance->AddMoney(Weapon());
    StepUntilLanded();
    const std::vector<GameObject*> idle = IdleCoins();
    ASSERT_EQ(idle.size(), 30u);
    const std::set<GameObject*> made(idle.begin(), idle.end());

    GemUIText::instance->AddMoney(Weapon());
    std::set<GameObject*> used;
    for (int i = 0; i < 40; ++i) {
        for (GameObject* coin : FlyingCoins()) used.insert(coin);
        host.Step();
    }
    EXPECT_EQ(used.size(), 30u);
    for (GameObject* coin : used) EXPECT_TRUE(made.contains(coin)) << "a new coin was made";
    // The gem burst shows the gem icon on the same coins.
    for (GameObject* coin : FlyingCoins()) {
        EXPECT_EQ(coin->GetComponent<Image>()->sprite(), GemUIText::instance->iconImage->sprite());
    }
    StepUntilLanded();
    EXPECT_EQ(IdleCount(), 30);
}

// Thirty coins land on the counter one frame apart: a landing restarts the landing
// animation, with one pop, exactly when the running animation is at least half played.
TEST_F(CurrencyCounters, LandingsRestartTheLandingAnimationOnlyPastItsHalfWithOnePopEach) {
    GoldUIText* gold = GoldUIText::instance;
    Animator* animator = gold->animator;
    float normalizedBefore = 0.0f;
    float timeBefore = 0.0f;
    int idleBefore = 0;
    int landings = 0;
    int restarts = 0;
    int pops = 0;
    OnEachFrame(FramePhase::Input, [&] {
        normalizedBefore = animator->normalizedTime();
        timeBefore = animator->time();
        idleBefore = IdleCount();
    });
    OnEachFrame(FramePhase::Draw, [&] {
        const int landed = IdleCount() - idleBefore;
        const bool restarted = animator->time() < timeBefore;
        const bool popped = PopStartedThisFrame();
        EXPECT_LE(landed, 1);
        if (landed == 1) {
            EXPECT_EQ(restarted, normalizedBefore >= 0.5f) << "at normalised time " << normalizedBefore;
        } else {
            EXPECT_FALSE(restarted);
        }
        EXPECT_EQ(popped, restarted);
        landings += landed;
        restarts += restarted ? 1 : 0;
        pops += popped ? 1 : 0;
    });

    gold->AddMoney(Weapon());
    StepUntilLanded();
    EXPECT_EQ(landings, 30);
    EXPECT_EQ(pops, restarts);
    EXPECT_GT(restarts, 1);
    EXPECT_LT(restarts, 30);
    EXPECT_EQ(animator->currentState(), CurrencyUIText::kLandingState);
}

// Gems spent on something fly to it; it pulses to 1.5 times its size and back, one pop
// per pulse, and coins that land during a pulse add nothing.
TEST_F(CurrencyCounters, SpentGemsPulseTheirTargetWithOnePopPerPulse) {
    GameObject* picture = GameObject::CreateUI("CostumePicture", host.Find("Canvas")->transform());
    picture->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -300.0f}, {200.0f, 200.0f});
    picture->AddComponent<Image>();
    Transform* target = picture->transform();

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
    GemUIText::instance->ConsumeMoney(target);
    StepUntilLanded();
    host.Step(3);
    EXPECT_GT(pulses, 1);
    EXPECT_LT(pulses, 30);
    EXPECT_EQ(pops, pulses);
    EXPECT_GT(largest, 1.4f);
    EXPECT_LE(largest, GemUIText::kPulseScale);
    EXPECT_EQ(target->localScale(), Vector3::One());
    // The gem counter's own animation is left alone by coins that land elsewhere.
    EXPECT_GE(GemUIText::instance->animator->normalizedTime(), 1.0f);
}

TEST_F(CurrencyCounters, SwitchingACounterOffStopsItsLaunchesButLaunchedCoinsLand) {
    GoldUIText* gold = GoldUIText::instance;
    gold->AddMoney(Weapon());
    host.Step(4);
    const int launched = FlyingCount();
    ASSERT_GT(launched, 0);
    gold->set_enabled(false);
    host.Step(10);
    EXPECT_EQ(FlyingCount(), launched);
    StepUntilLanded();
    EXPECT_EQ(IdleCount(), launched);
    gold->set_enabled(true);
}

}  // namespace
}  // namespace effects_test
