/*
 * Sends pointer events through the event system to hold buttons and picture-swapping buttons, and
 * refreshes sets of managed buttons directly. Callbacks append words to one log string, which is
 * compared as exact text, so order, repeats and trailing spaces all matter. ButtonCanvas gives the
 * shared layout, and a fixture for each kind of control builds on it. Pointer scripts are shared
 * by the hold and swap tables, and time is moved on with host.Step, so delays are checked as
 * counts of frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/time/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/event_trigger.h"
#include "support/game_host.h"
#include "ui/holdable_button.h"
#include "ui/managed_buttons_script.h"
#include "ui/managing_buttons_script.h"
#include "ui/pressed_image_button.h"

using namespace Engine;
using Brannoc::Reflection::UI::HoldableButton;

namespace {

// A full-size canvas with the control under test at (100..500, 100..500) and an empty
// picture at (600..900, 600..900) to slide onto. Presses go through the real event system
// in canvas pixels.
class ButtonCanvas : public ::testing::Test {
protected:
    // Both points lie on the control, so moving from one to the other does not leave it.
    static constexpr Vector2 kInside{300, 300};
    static constexpr Vector2 kEdge{450, 450};

    // Members are built in this order: the host comes first and is destroyed last, and the canvas
    // is ready when the constructor body needs it as a parent.
    GameHost host;
    EventSystem events;
    GameObject* canvas = MakeCanvas();
    std::string log;

    ButtonCanvas() { Picture("Elsewhere", {600, 600, 300, 300}); }
    // The time scale is global, so a test that slows or pauses time must not pass that on to the
    // next one.
    ~ButtonCanvas() override { Time::set_timeScale(1.0f); }

    static GameObject* MakeCanvas() {
        GameObject* go = GameObject::CreateUI("Canvas");
        go->AddComponent<Canvas>();
        go->rectTransform()->Stretch();
        return go;
    }
    // The rectangle is a position and a size, not two corners: {100, 100, 400, 400} covers 100 to
    // 500 both ways.
    GameObject* Picture(const char* name, Rect r) {
        GameObject* go = GameObject::CreateUI(name, canvas->transform());
        go->rectTransform()->Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
        go->AddComponent<Image>();
        return go;
    }
    GameObject* Control() { return Picture("Control", {100, 100, 400, 400}); }
};

// --- HoldableButton --------------------------------------------------------------------------

class HoldableTest : public ButtonCanvas {
protected:
    Button* button = nullptr;
    HoldableButton* holdable = nullptr;
    int pressFrame = 0;
    std::vector<int> holdFrames;  // frames after the press at which the hold action ran

    // Built like a scene: the components wake once all of them are on the object.
    void MakeHoldable(bool interactable = true) {
        {
            // The batch ends with the inner block, so listeners and actions are attached below to
            // components that have already woken.
            Runtime::AwakeBatch batch;
            GameObject* go = Control();
            button = go->AddComponent<Button>();
            go->AddComponent<EventTrigger>();
            holdable = go->AddComponent<HoldableButton>();
        }
        button->onClick.AddListener([this] { log += "click "; });
        button->set_interactable(interactable);
        holdable->SetActions([this] { log += "down "; }, [this] { log += "up "; },
                             [this] {
                                 log += "hold ";
                                 // Stored relative to the press, so an expected list does not
                                 // depend on how many frames ran before it.
                                 holdFrames.push_back(Time::frameCount() - pressFrame);
                             });
    }
    void Press() {
        // Must be noted before the event is sent, because the first hold action runs inside
        // PointerDown; it is recorded as frame 0.
        pressFrame = Time::frameCount();
        events.PointerDown(kInside);
    }
};

struct PointerStep {
    enum Kind { Down, Move, Up } kind;
    Vector2 at;
};

// Sends the steps one after another without advancing a frame. A whole script therefore happens
// within one frame, and only the hold action that comes with the press itself can run during it.
void Play(EventSystem& events, const std::vector<PointerStep>& steps) {
    for (const PointerStep& step : steps) {
        switch (step.kind) {
            case PointerStep::Down:
                events.PointerDown(step.at);
                break;
            case PointerStep::Move:
                events.PointerMove(step.at);
                break;
            case PointerStep::Up:
                events.PointerUp(step.at);
                break;
        }
    }
}

const std::vector<PointerStep> kTap = {{PointerStep::Down, {300, 300}}, {PointerStep::Up, {300, 300}}};
// The point (750, 750) is the middle of the other picture, so the move leaves the control and the
// release lands on something else.
const std::vector<PointerStep> kSlideOffAndRelease = {
    {PointerStep::Down, {300, 300}}, {PointerStep::Move, {750, 750}}, {PointerStep::Up, {750, 750}}};
const std::vector<PointerStep> kSlideOffAndBack = {{PointerStep::Down, {300, 300}},
                                                   {PointerStep::Move, {750, 750}},
                                                   {PointerStep::Move, {300, 300}},
                                                   {PointerStep::Up, {300, 300}}};
// The press belongs to the other picture; arriving on the control with the finger down must not
// count as pressing it.
const std::vector<PointerStep> kPressedElsewhereReleasedInside = {
    {PointerStep::Down, {750, 750}}, {PointerStep::Move, {300, 300}}, {PointerStep::Up, {300, 300}}};
const std::vector<PointerStep> kHoverAcross = {{PointerStep::Move, {300, 300}}, {PointerStep::Move, {750, 750}}};
const std::vector<PointerStep> kTwoTaps = {{PointerStep::Down, {300, 300}},
                                           {PointerStep::Up, {300, 300}},
                                           {PointerStep::Down, {300, 300}},
                                           {PointerStep::Up, {300, 300}}};

// One pointer script with the exact log it should leave behind. The name doubles as the test's
// name, so it must be unique and free of spaces.
struct HoldSequenceCase {
    const char* name;
    friend void PrintTo(const HoldSequenceCase& c, std::ostream* os) { *os << c.name; }
    bool interactable;
    const std::vector<PointerStep>* steps;
    // "click" is the button's click listeners, run by a real click or, on a switched-off
    // control, by the release.
    const char* log;
};

// HoldableTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HoldSequences : public HoldableTest, public ::testing::WithParamInterface<HoldSequenceCase> {};

// A tap reaches the control as down, up, click and exit; the exit must not act a second time.
TEST_P(HoldSequences, EachPressActsOnce) {
    MakeHoldable(GetParam().interactable);
    Play(events, *GetParam().steps);
    // The first repeat would be due 18 frames after the press, so 30 frames are enough to expose
    // one that was not stopped.
    host.Step(30);  // no repeat outlives the release
    EXPECT_EQ(log, GetParam().log);
    EXPECT_FALSE(holdable->isHolding);
    EXPECT_FALSE(holdable->isSelected);
}

// On a working control, sliding off gives "up" at the exit and no click, while coming back before
// the release gives the click but no second "up". A switched-off control never logs "down", "hold"
// or "up", yet answers each press that began on it with one click, even if the finger has slid
// away.
const HoldSequenceCase kHoldSequenceCases[] = {
    {"Tap", true, &kTap, "down hold up click "},
    {"SlideOffReleasesAtTheExit", true, &kSlideOffAndRelease, "down hold up "},
    {"SlideOffAndBackStillClicks", true, &kSlideOffAndBack, "down hold up click "},
    {"PressedElsewhere", true, &kPressedElsewhereReleasedInside, ""},
    {"HoverAcross", true, &kHoverAcross, ""},
    {"TwoTaps", true, &kTwoTaps, "down hold up click down hold up click "},
    {"SwitchedOffTapRunsTheClickOnce", false, &kTap, "click "},
    {"SwitchedOffSlideOff", false, &kSlideOffAndRelease, "click "},
    {"SwitchedOffSlideOffAndBack", false, &kSlideOffAndBack, "click "},
    {"SwitchedOffPressedElsewhere", false, &kPressedElsewhereReleasedInside, ""},
    {"SwitchedOffHoverAcross", false, &kHoverAcross, ""},
    {"SwitchedOffTwoTaps", false, &kTwoTaps, "click click "},
};

INSTANTIATE_TEST_SUITE_P(Buttons, HoldSequences, ::testing::ValuesIn(kHoldSequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each wait is counted from the frame that ran the previous repeat and ends on the first
// frame at or after its length (frames of 1/60 s).
struct HoldTimingCase {
    const char* name;
    friend void PrintTo(const HoldTimingCase& c, std::ostream* os) { *os << c.name; }
    // Length of the first wait in seconds; 0.3 is 18 frames.
    float holdTimeSetting;
    // Factor from one wait to the next: 0.7 shortens 0.3 s to 0.21 s, and 1.0 keeps the pace
    // steady.
    float holdTimeMultiplierSetting;
    float timeScale;
    // Counted from the press. A repeat that falls due on this very frame still runs, as the
    // release comes after the step.
    int releaseAfterFrames;
    std::vector<int> holdFrames;
};

// 0.3, 0.21, 0.147, 0.1029, 0.072, 0.0504, 0.0353, 0.0247, 0.0173 s end after 18, 13, 9, 7,
// 5, 4, 3, 2, 2 frames; from then on every wait is shorter than a frame.
std::vector<int> DefaultScheduleUpTo(int lastFrame) {
    // Running totals of those waits: 0 + 18 = 18, + 13 = 31, + 9 = 40 and so on to 63. These ten
    // entries are returned whatever the argument, so the result is right only for a last frame of
    // 63 or later.
    std::vector<int> frames = {0, 18, 31, 40, 47, 52, 56, 59, 61, 63};
    for (int f = 64; f <= lastFrame; ++f) frames.push_back(f);
    return frames;
}

class HoldTiming : public HoldableTest, public ::testing::WithParamInterface<HoldTimingCase> {};

TEST_P(HoldTiming, RepeatsOnTheseFramesUntilTheRelease) {
    const HoldTimingCase& c = GetParam();
    MakeHoldable();
    // The settings are changed after the component has woken and before the press, and have to
    // take effect for that press.
    holdable->holdTimeSetting = c.holdTimeSetting;
    holdable->holdTimeMultiplierSetting = c.holdTimeMultiplierSetting;
    Time::set_timeScale(c.timeScale);
    host.Step(5);

    Press();
    host.Step(c.releaseAfterFrames);
    EXPECT_TRUE(holdable->isHolding);
    events.PointerUp(kInside);
    // Two more seconds without a finger down: a repeat that survived the release would show up as
    // an extra entry in the list.
    host.Step(120);

    EXPECT_EQ(holdFrames, c.holdFrames);
    std::string expected = "down ";
    // One "hold" for each expected frame, all of them between the "down" and the "up".
    for (std::size_t i = 0; i < c.holdFrames.size(); ++i) expected += "hold ";
    EXPECT_EQ(log, expected + "up click ");
}

// The slowed and paused rows expect the same frames as normal speed, which shows that waits run on
// real time. In the last row the waits are 0.1, 0.05, 0.025 and 0.0125 s, that is 6, 3, 2 and 1
// frames, giving 6, 9, 11, 12 and then every frame. Releasing after 17 frames falls one short of
// the first repeat.
const HoldTimingCase kHoldTimingCases[] = {
    {"DefaultsForTwoSeconds", 0.3f, 0.7f, 1.0f, 120, DefaultScheduleUpTo(120)},
    {"RealTimeAtQuarterSpeed", 0.3f, 0.7f, 0.25f, 120, DefaultScheduleUpTo(120)},
    {"RealTimeWhilePaused", 0.3f, 0.7f, 0.0f, 70, DefaultScheduleUpTo(70)},
    {"ReleasedBeforeTheFirstRepeat", 0.3f, 0.7f, 1.0f, 17, {0}},
    {"ReleasedRightAfterTheFirstRepeat", 0.3f, 0.7f, 1.0f, 18, {0, 18}},
    {"SceneSetsASteadyHalfSecond", 0.5f, 1.0f, 1.0f, 100, {0, 30, 60, 90}},
    {"SceneSetsAFasterStart", 0.1f, 0.5f, 1.0f, 14, {0, 6, 9, 11, 12, 13, 14}},
};

INSTANTIATE_TEST_SUITE_P(Buttons, HoldTiming, ::testing::ValuesIn(kHoldTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldableTest, CancelHoldKeepsRepeatingButSilencesTheRelease) {
    MakeHoldable();
    Press();
    host.Step(20);
    holdable->CancelHold();
    host.Step(15);
    // The press is 35 frames old here: the repeat at 31 came after the cancel, and the next is not
    // due until 40.
    EXPECT_EQ(holdFrames, (std::vector<int>{0, 18, 31}));
    events.PointerUp(kInside);
    host.Step(60);
    // There is no "up" after the cancel, but the button's own click still arrives, and the release
    // still ends the repeats.
    EXPECT_EQ(log, "down hold hold hold click ");
}

// A hold that spends the last money switches the button off under the finger: the release
// reports the end of the hold and then runs the click listeners once, so their handler can
// say why the next press will not act.
TEST_F(HoldableTest, ControlSwitchedOffDuringTheHoldAnswersItsReleaseOnce) {
    MakeHoldable();
    // Replaces the action set by MakeHoldable, so holdFrames stays empty here and the log alone is
    // checked. The text matches right after the second hold, at frame 18, and switches the button
    // off from inside its own hold action.
    holdable->onPointerHoldAction = [this] {
        log += "hold ";
        if (log == "down hold hold ") button->set_interactable(false);
    };
    Press();
    // Ends one frame before the repeat due at 31, so exactly two holds are in the log at the
    // release.
    host.Step(30);
    events.PointerUp(kInside);
    EXPECT_EQ(log, "down hold hold up click ");

    // The button is still off, so this tap adds only a click, with no "down", "hold" or "up".
    Play(events, kTap);
    EXPECT_EQ(log, "down hold hold up click click ");
}

TEST_F(HoldableTest, DeactivatedMidHoldForgetsThePress) {
    MakeHoldable();
    Press();
    host.Step(20);
    holdable->gameObject()->SetActive(false);
    // By now several repeats would have been due; the log further down still has only the two from
    // before the control was hidden.
    host.Step(60);
    EXPECT_FALSE(holdable->isHolding);
    EXPECT_FALSE(holdable->isSelected);
    holdable->gameObject()->SetActive(true);
    events.PointerUp(kInside);  // the finger lifts only now; the button's own click still comes
    host.Step(60);
    EXPECT_EQ(log, "down hold hold click ");

    // A new press must start from the full first wait again, not carry on with the shortened waits
    // of the interrupted one.
    holdFrames.clear();
    Press();
    host.Step(20);
    events.PointerUp(kInside);
    EXPECT_EQ(holdFrames, (std::vector<int>{0, 18}));
    EXPECT_EQ(log, "down hold hold click down hold hold up click ");
}

TEST_F(HoldableTest, PressAgainWithoutReleaseRestartsTheSchedule) {
    MakeHoldable();
    Press();
    host.Step(40);  // repeats at 0, 18, 31, 40
    holdFrames.clear();
    pressFrame = Time::frameCount();
    // Calls the control directly, since the event system has not seen a release. If the old
    // schedule were still alive, its repeats at 47, 52 and 56 would appear here as 7, 12 and 16.
    holdable->PointerDown();
    host.Step(20);
    EXPECT_EQ(holdFrames, (std::vector<int>{0, 18}));
}

TEST_F(HoldableTest, DownActionThatHidesTheControlStartsNoRepeats) {
    MakeHoldable();
    // The control disappears during its own press, before the first hold action, so not even the
    // hold that comes with a press may run.
    holdable->onPointerDownAction = [this] {
        log += "down ";
        holdable->gameObject()->SetActive(false);
    };
    Press();
    host.Step(40);
    EXPECT_EQ(log, "down ");
    EXPECT_FALSE(holdable->holdRequestHandle.IsRunning());
}

// --- PressedImageButton ----------------------------------------------------------------------

class PressedImageTest : public ButtonCanvas {
protected:
    // The sprites have no picture behind them; their names are enough to tell them apart in the
    // log.
    std::shared_ptr<Sprite> pressed = std::make_shared<Sprite>(nullptr, "Pressed");
    std::shared_ptr<Sprite> unpressed = std::make_shared<Sprite>(nullptr, "Unpressed");
    Image* image = nullptr;
    PressedImageButton* swap = nullptr;

    void SetUp() override {
        // The batch lasts until the end of SetUp, so the sprites, callbacks and triggers are in
        // place before the components wake.
        Runtime::AwakeBatch batch;
        GameObject* go = Control();
        image = go->GetComponent<Image>();
        image->set_sprite(unpressed);
        auto* trigger = go->AddComponent<EventTrigger>();
        swap = go->AddComponent<PressedImageButton>();
        swap->pressedSprite = pressed;
        swap->unpressedSprite = unpressed;
        // Logs the sprite shown at the moment of the call, which proves that the picture is
        // swapped before the callback runs.
        swap->onPressed = [this] { log += "pressed(" + image->sprite()->name() + ") "; };
        swap->onUnpressed = [this] { log += "unpressed(" + image->sprite()->name() + ") "; };
        swap->BindPointerTriggers(*trigger);
    }
};

struct SwapCase {
    const char* name;
    friend void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }
    const std::vector<PointerStep>* steps;
    const char* log;
};

class PictureSwap : public PressedImageTest, public ::testing::WithParamInterface<SwapCase> {};

// The first up or exit ends the press, so a later one adds nothing to the log, and the control
// must finish with its normal picture.
TEST_P(PictureSwap, PressedPictureFromDownToTheFirstUpOrExit) {
    Play(events, *GetParam().steps);
    EXPECT_EQ(log, GetParam().log);
    EXPECT_EQ(image->sprite(), unpressed);
    EXPECT_FALSE(swap->isPressed());
}

// Sliding off and back gives a single pair: coming back with the finger still down does not show
// the pressed picture again.
const SwapCase kSwapCases[] = {
    {"Tap", &kTap, "pressed(Pressed) unpressed(Unpressed) "},
    {"SlideOffLetsGoAtTheExit", &kSlideOffAndRelease, "pressed(Pressed) unpressed(Unpressed) "},
    {"SlideOffAndBack", &kSlideOffAndBack, "pressed(Pressed) unpressed(Unpressed) "},
    {"PressedElsewhere", &kPressedElsewhereReleasedInside, ""},
    {"HoverAcross", &kHoverAcross, ""},
    {"TwoTaps", &kTwoTaps, "pressed(Pressed) unpressed(Unpressed) pressed(Pressed) unpressed(Unpressed) "},
};

INSTANTIATE_TEST_SUITE_P(Buttons, PictureSwap, ::testing::ValuesIn(kSwapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PressedImageTest, HoldsThePressedPictureWhileDown) {
    events.PointerDown(kInside);
    // This move stays on the control, so it must not count as an exit.
    events.PointerMove(kEdge);
    host.Step(10);
    EXPECT_EQ(image->sprite(), pressed);
    EXPECT_TRUE(swap->isPressed());
    events.PointerUp(kEdge);
    EXPECT_EQ(image->sprite(), unpressed);
}

TEST_F(PressedImageTest, SwapsWithoutCallbacks) {
    // Both callbacks are optional; the picture has to change without them.
    swap->onPressed = nullptr;
    swap->onUnpressed = nullptr;
    events.PointerDown(kInside);
    EXPECT_EQ(image->sprite(), pressed);
    events.PointerUp(kInside);
    EXPECT_EQ(image->sprite(), unpressed);
}

TEST_F(PressedImageTest, DeactivatedMidPressComesBackUnpressed) {
    events.PointerDown(kInside);
    // Hiding the control restores the picture at once but does not run onUnpressed, and the late
    // release does not run it either, so the log keeps only the press.
    swap->gameObject()->SetActive(false);
    EXPECT_EQ(image->sprite(), unpressed);
    swap->gameObject()->SetActive(true);
    events.PointerUp(kInside);
    EXPECT_EQ(log, "pressed(Pressed) ");

    // A full tap afterwards logs a complete pair, so the interrupted press has left nothing
    // behind.
    Play(events, kTap);
    EXPECT_EQ(log, "pressed(Pressed) pressed(Pressed) unpressed(Unpressed) ");
}

// --- ManagedButtonsScript / ManagingButtonsScript --------------------------------------------

// Decides its status from a flag the test sets, and writes down each refresh.
class CountingManagedButton : public ManagedButtonsScript {
public:
    // Must be set before the first refresh, because UpdateStatus writes through it without a
    // check; Build does so before the batch ends.
    std::string* log = nullptr;
    bool next = false;
    bool refreshAllFromInside = false;

    void UpdateStatus() override {
        // The flag is set before the base call, so the picture shown belongs to the new status and
        // not to the previous one.
        isEnabled = next;
        *log += gameObject()->name() + " ";
        ManagedButtonsScript::UpdateStatus();
        // Comes last, so the button's own entry is in the log before the nested refresh is asked
        // for.
        if (refreshAllFromInside) UpdateStatusAll();
    }
};

class ManagedSetTest : public ButtonCanvas {
protected:
    std::shared_ptr<Sprite> on = std::make_shared<Sprite>(nullptr, "On");
    std::shared_ptr<Sprite> off = std::make_shared<Sprite>(nullptr, "Off");
    GameObject* panel = nullptr;
    ManagingButtonsScript* managing = nullptr;
    std::vector<CountingManagedButton*> buttons;

    // The managing object comes first, as its object is the buttons' parent: it is switched
    // on (and refreshes) before any of its buttons has woken.
    void Build(std::vector<bool> enabled, bool panelActive = true) {
        // Keeps the components from waking until the function returns, when the sprites, log and
        // starting flags have been filled in.
        Runtime::AwakeBatch batch;
        panel = GameObject::CreateUI("Panel", canvas->transform());
        panel->SetActive(panelActive);
        managing = panel->AddComponent<ManagingButtonsScript>();
        for (std::size_t i = 0; i < enabled.size(); ++i) {
            GameObject* go = GameObject::CreateUI("B" + std::to_string(i), panel->transform());
            go->AddComponent<Image>();
            auto* b = go->AddComponent<CountingManagedButton>();
            b->managingScript = managing;
            b->enableSprite = on;
            b->disableSprite = off;
            b->log = &log;
            b->next = enabled[i];
            managing->buttons.emplace_back(b);
            // The test keeps its own list of plain pointers, separate from the managing script's
            // list, and must drop an entry itself once that button is destroyed.
            buttons.push_back(b);
        }
    }
    // Sprite names in build order, with "none" for a button that has not been refreshed yet and so
    // has no sprite.
    std::string Shown() const {
        std::string s;
        for (auto* b : buttons) {
            const auto& sprite = b->GetComponent<Image>()->sprite();
            s += sprite ? sprite->name() + " " : "none ";
        }
        return s;
    }
};

TEST_F(ManagedSetTest, SwitchingTheSetOnShowsEveryStatusEvenBeforeTheButtonsWake) {
    Build({true, false, true});
    // One entry per button: waking after the set's refresh must not cause a second one.
    EXPECT_EQ(log, "B0 B1 B2 ");
    EXPECT_EQ(Shown(), "On Off On ");
}

TEST_F(ManagedSetTest, AnyButtonRefreshesTheWholeSetInOrder) {
    Build({true, false, true});
    log.clear();
    buttons[0]->next = false;
    buttons[1]->next = true;
    buttons[2]->next = false;
    // The middle button starts the refresh, yet the pass begins with the first; the order is that
    // of the set, not of the caller.
    buttons[1]->UpdateStatusAll();
    EXPECT_EQ(log, "B0 B1 B2 ");
    EXPECT_EQ(Shown(), "Off On Off ");
}

TEST_F(ManagedSetTest, EverySwitchOnRefreshesAndSwitchingOffDoesNot) {
    Build({false, false}, /*panelActive=*/false);
    // A set built inactive is not refreshed, so its buttons have no sprite yet.
    EXPECT_EQ(log, "");
    EXPECT_EQ(Shown(), "none none ");
    panel->SetActive(true);
    EXPECT_EQ(Shown(), "Off Off ");

    buttons[0]->next = true;
    panel->SetActive(false);
    // The first button's flag has changed but its picture is still the old one, because switching
    // off does not refresh.
    EXPECT_EQ(Shown(), "Off Off ");
    panel->SetActive(true);
    EXPECT_EQ(Shown(), "On Off ");
    // Two passes of two buttons, one for each time the panel was switched on.
    EXPECT_EQ(log, "B0 B1 B0 B1 ");
}

TEST_F(ManagedSetTest, DestroyedButtonsAreSkipped) {
    Build({true, true, true});
    Destroy(buttons[1]->gameObject());
    // Moves on a frame so that the destruction has taken effect before the set is refreshed.
    host.Step();
    // Drops only the test's own pointer; the managing script's list is not touched here, and it
    // has to pass over the destroyed button by itself.
    buttons.erase(buttons.begin() + 1);
    log.clear();
    buttons[0]->UpdateStatusAll();
    EXPECT_EQ(log, "B0 B2 ");
}

TEST_F(ManagedSetTest, RefreshFromInsideARefreshDoesNotGoRoundAgain) {
    Build({true, true});
    buttons[0]->refreshAllFromInside = true;
    log.clear();
    buttons[1]->UpdateStatusAll();
    // The first button asks for a full refresh in the middle of the pass. That request is ignored;
    // otherwise the names would repeat or the calls would never end.
    EXPECT_EQ(log, "B0 B1 ");
    // Outside a pass the button's own call refreshes the set as usual.
    log.clear();
    buttons[0]->UpdateStatus();
    // The first "B0" is the direct call; it then starts a full pass, "B0 B1", in which the first
    // button's request is ignored again.
    EXPECT_EQ(log, "B0 B0 B1 ");
}

TEST_F(ManagedSetTest, ButtonOutsideAnySetRefreshesItself) {
    Build({true, false});
    // The button stays in the managing script's list but no longer points back to it, and that
    // pointer decides how far its own call reaches.
    buttons[1]->managingScript = nullptr;
    buttons[1]->next = true;
    log.clear();
    buttons[1]->UpdateStatusAll();
    // Only the caller is refreshed; the other button shows "On" from the time the set was built.
    EXPECT_EQ(log, "B1 ");
    EXPECT_EQ(Shown(), "On On ");
}

}  // namespace
