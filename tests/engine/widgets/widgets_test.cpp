/*
 * Exercises pointer routing, button tints, event triggers, toggles, scroll views and listener
 * lists against small scenes built in code. Pointer calls go into an EventSystem, which picks the
 * target under the point and runs its listeners during the call itself; what needs time, such as
 * gliding, springing back or a group's first choice, happens when the host steps a frame.
 * Listeners append to strings or vectors, so the checks cover order and count as well as whether
 * something ran. Table-driven suites hold one scene and vary the input. The last tests use UIEvent
 * directly, changing its list while it is being invoked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/drawing/draw_list.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/time/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/toggle_group.h"
#include "engine/widgets/ui_event.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// A full-size canvas and the event system presses go through, in canvas pixels with the
// origin at the lower left.
class CanvasTest : public ::testing::Test {
protected:
    // Order matters: members are initialised from top to bottom, so the host stands before the
    // canvas is created, and derived fixtures can use the canvas in their own initialisers.
    GameHost host;
    EventSystem events;
    GameObject* canvas = MakeCanvas();

    static GameObject* MakeCanvas() {
        GameObject* go = GameObject::CreateUI("Canvas");
        go->AddComponent<Canvas>();
        go->rectTransform()->Stretch();
        return go;
    }
    // An object whose lower-left corner sits at (x, y) from its parent's lower-left corner.
    static GameObject* Box(const char* name, GameObject* parent, Rect r) {
        GameObject* go = GameObject::CreateUI(name, parent->transform());
        // Anchor and pivot are both the lower-left corner, so offsets simply add up through nested
        // boxes: a box at (50, 50) in a parent at (100, 100) starts at (150, 150) on the canvas.
        go->rectTransform()->Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
        return go;
    }
    static GameObject* ImageBox(const char* name, GameObject* parent, Rect r) {
        GameObject* go = Box(name, parent, r);
        go->AddComponent<Image>();
        return go;
    }
    Button* ButtonBox(const char* name, GameObject* parent, Rect r, std::string& clicks) {
        auto* button = ImageBox(name, parent, r)->AddComponent<Button>();
        // The lambda keeps a reference to the string and the bare name pointer, so both must
        // outlive the button's last click; callers pass literals. Names are appended, so two
        // clicks on "Target" would read "TargetTarget".
        button->onClick.AddListener([&clicks, name] { clicks += name; });
        return button;
    }
    void Tap(Vector2 p) {
        events.PointerDown(p);
        events.PointerUp(p);
    }
};

// --- Hit testing ---------------------------------------------------------------------------

// Below: a button at (100..700, 100..700). Panel: an empty box at (100..400, 100..700)
// holding Above, a button at (100..600, 100..400) that reaches past the panel's right edge,
// and Above holds Label, a plain image at (150..250, 150..250).
struct HitScene {
    Button* below;
    GameObject* panel;
    Button* above;
    GameObject* label;
};

struct HitCase {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the case name in failures; without it
    // the struct would be shown as raw bytes.
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
    // Runs on the finished scene just before the tap, so a case states just its difference from
    // the common layout.
    std::function<void(HitScene&)> arrange;
    Vector2 tap;
    const char* clicked;  // names of the buttons whose click ran
};

class HitTesting : public CanvasTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTesting, TapGoesToTheTopmostTargetThatAcceptsIt) {
    std::string clicks;
    HitScene scene;
    // Creation order sets the stacking: Below is the earlier sibling, so Panel and what it holds
    // lie over it.
    scene.below = ButtonBox("Below", canvas, {100, 100, 600, 600}, clicks);
    scene.panel = Box("Panel", canvas, {100, 100, 300, 600});
    scene.above = ButtonBox("Above", scene.panel, {0, 0, 500, 300}, clicks);
    scene.label = ImageBox("Label", scene.above->gameObject(), {50, 50, 100, 100});
    GetParam().arrange(scene);

    Tap(GetParam().tap);
    EXPECT_EQ(clicks, GetParam().clicked);
}

// Four points cover the cases. (200, 300) is on Above but clear of Label, (650, 650) is on Below
// alone, (200, 200) is on Label, and (500, 200) is on the part of Above beyond Panel's edge at
// 400. Below lies under all four, so an empty result means that the tap was swallowed, while
// "Below" means that it fell through. Turning a button off swallows the tap; turning its image's
// raycast target off lets it through.
const HitCase kHitCases[] = {
    {"UpperButtonWins", [](HitScene&) {}, {200, 300}, "Above"},
    {"OutsideTheUpperTheLowerWins", [](HitScene&) {}, {650, 650}, "Below"},
    {"NonInteractableUpperBlocksWithoutFiring", [](HitScene& s) { s.above->set_interactable(false); }, {200, 300}, ""},
    {"NonInteractableLowerDoesNotFire", [](HitScene& s) { s.below->set_interactable(false); }, {650, 650}, ""},
    {"DisabledButtonComponentDoesNotFire", [](HitScene& s) { s.above->set_enabled(false); }, {200, 300}, ""},
    {"InactiveParentHidesItsChildren", [](HitScene& s) { s.panel->SetActive(false); }, {200, 300}, "Below"},
    {"OverhangWithoutMaskTakesTheTap", [](HitScene&) {}, {500, 200}, "Above"},
    {"MaskHidesTheClippedPart", [](HitScene& s) { s.panel->AddComponent<RectMask>(); }, {500, 200}, "Below"},
    {"MaskKeepsTheVisiblePart", [](HitScene& s) { s.panel->AddComponent<RectMask>(); }, {200, 300}, "Above"},
    {"RaycastTargetOffLetsThePressThrough",
     [](HitScene& s) { s.above->GetComponent<Image>()->set_raycastTarget(false); },
     {200, 300},
     "Below"},
    {"ChildWithoutHandlerPassesTheTapToItsButton", [](HitScene&) {}, {200, 200}, "Above"},
    {"ChildOfNonInteractableButtonReachesNoOne", [](HitScene& s) { s.above->set_interactable(false); }, {200, 200}, ""},
    {"AShrunkToNothingUpperTakesNoTap",
     [](HitScene& s) {
         // A zero scale has no inverse, so the tap cannot be mapped into the panel's own space.
         // The shrunken branch must count as a miss and leave the tap to Below.
         s.panel->transform()->set_localScale({0.0f, 0.0f, 1.0f});
     },
     {650, 650},
     "Below"},
};

// The case name becomes part of the test name, so it must be unique within the table and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Widgets, HitTesting, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Pointer sequences -----------------------------------------------------------------------

struct PointerStep {
    enum Kind { Down, Move, Up } kind;
    Vector2 at;
};

struct SequenceCase {
    const char* name;
    friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
    std::vector<PointerStep> steps;
    const char* log;
};

// A button at (100..500, 100..500) with a trigger that logs what reaches it.
class PointerSequences : public CanvasTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(PointerSequences, TriggerAndButtonSeeTheseEvents) {
    std::string log;
    GameObject* target = ImageBox("Target", canvas, {100, 100, 400, 400});
    // Button and trigger share one object, so a single log shows how their events interleave: the
    // trigger's up comes before the button's click.
    target->AddComponent<Button>()->onClick.AddListener([&] { log += "click "; });
    auto* trigger = target->AddComponent<EventTrigger>();
    trigger->onPointerDown.AddListener([&](const PointerEventData&) { log += "down "; });
    trigger->onPointerUp.AddListener([&](const PointerEventData&) { log += "up "; });
    trigger->onPointerExit.AddListener([&](const PointerEventData&) { log += "exit "; });
    // Gives (700, 700) an object to hit that has no handlers, as opposed to (50, 1500), which lies
    // on neither image.
    ImageBox("Elsewhere", canvas, {600, 600, 300, 300});

    // No frame is stepped between the calls, so the log holds what the pointer calls deliver by
    // themselves.
    for (const PointerStep& step : GetParam().steps) {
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
    EXPECT_EQ(log, GetParam().log);
}

// A release inside ends with an exit even though the pointer did not leave, since lifting the
// finger ends its stay. After a slide-off the exit has already come with the move, so the release
// adds just an up. Coming back before the release still clicks, and then a second exit follows. A
// press that began elsewhere gives the target no down, up or click, but the pointer's visit still
// ends with an exit.
const SequenceCase kSequenceCases[] = {
    {"PressAndReleaseInside", {{PointerStep::Down, {200, 200}}, {PointerStep::Up, {200, 200}}}, "down up click exit "},
    {"MoveInsideThenRelease",
     {{PointerStep::Down, {200, 200}}, {PointerStep::Move, {450, 450}}, {PointerStep::Up, {450, 450}}},
     "down up click exit "},
    {"PressThenSlideOffAndRelease",
     {{PointerStep::Down, {200, 200}}, {PointerStep::Move, {700, 700}}, {PointerStep::Up, {700, 700}}},
     "down exit up "},
    {"SlideOffOntoNothingAndRelease",
     {{PointerStep::Down, {200, 200}}, {PointerStep::Move, {50, 1500}}, {PointerStep::Up, {50, 1500}}},
     "down exit up "},
    {"SlideOffAndBackThenRelease",
     {{PointerStep::Down, {200, 200}},
      {PointerStep::Move, {700, 700}},
      {PointerStep::Move, {300, 300}},
      {PointerStep::Up, {300, 300}}},
     "down exit up click exit "},
    {"PressedElsewhereReleasedInside",
     {{PointerStep::Down, {700, 700}}, {PointerStep::Move, {200, 200}}, {PointerStep::Up, {200, 200}}},
     "exit "},
};

INSTANTIATE_TEST_SUITE_P(Widgets, PointerSequences, ::testing::ValuesIn(kSequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ButtonTint : public CanvasTest {
protected:
    std::string clicks;
    // Uses the inherited canvas and the string declared above it, so it must stay below that
    // string; the image is then looked up from the button.
    Button* button = ButtonBox("Target", canvas, {100, 100, 400, 400}, clicks);
    Image* image = button->GetComponent<Image>();

    // Builds the draw list for the whole scene and returns the colour of its one command. A fatal
    // ASSERT cannot be used in a function that returns a value, so a wrong count is recorded as a
    // failure and Clear is returned instead of reading past the end.
    Color Drawn() {
        DrawList list;
        SceneRenderer().Build(list);
        EXPECT_EQ(list.size(), 1u);
        return list.size() == 1 ? list.commands()[0].color : Color::Clear();
    }
};

TEST_F(ButtonTint, PressedTintLastsFromDownToReleaseOrExit) {
    const Color pressed = button->colors().pressedColor;
    events.PointerDown({200, 200});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint(), pressed);
    events.PointerUp({200, 200});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint(), Color::White());

    events.PointerDown({200, 200});
    // The button ends at 500, so this move leaves it and drops the pressed look while the finger
    // is still down. The later release outside adds no second click.
    events.PointerMove({800, 800});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint(), Color::White());
    events.PointerUp({800, 800});
    EXPECT_EQ(clicks, "Target");
}

TEST_F(ButtonTint, TintMultipliesTheImageColourWithoutReplacingIt) {
    image->set_color({1.0f, 0.5f, 0.25f, 1.0f});
    button->set_interactable(false);
    const Color disabled = button->colors().disabledColor;
    // The tint is kept apart from the image's own colour, so disabling the button leaves the
    // colour as it was set. The two meet when drawing, channel by channel: green comes out as 0.5
    // times the tint's green.
    EXPECT_EQ(image->color(), (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    const Color drawn = Drawn();
    EXPECT_FLOAT_EQ(drawn.r, disabled.r);
    EXPECT_FLOAT_EQ(drawn.g, 0.5f * disabled.g);
    EXPECT_FLOAT_EQ(drawn.a, disabled.a);

    // A press on a control that takes no presses shows no pressed look.
    events.PointerDown({200, 200});
    EXPECT_EQ(image->tint(), disabled);
    events.PointerUp({200, 200});

    button->set_interactable(true);
    // Exact equality works here because the tint is back to white, and multiplying by 1 changes
    // nothing.
    EXPECT_EQ(Drawn(), (Color{1.0f, 0.5f, 0.25f, 1.0f}));
}

TEST_F(ButtonTint, DeactivatedMidPressForgetsThePress) {
    events.PointerDown({200, 200});
    // Deactivation has to clear the press by itself, as the release below arrives while the button
    // cannot receive it. Otherwise the button would come back looking pressed.
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint(), Color::White());
    events.PointerUp({200, 200});
    button->gameObject()->SetActive(true);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint(), Color::White());
    EXPECT_EQ(clicks, "");
}

// --- Event trigger ---------------------------------------------------------------------------

TEST_F(CanvasTest, EventTriggerPassesEachEventWithItsPositions) {
    GameObject* target = ImageBox("Target", canvas, {100, 100, 400, 400});
    ImageBox("Icon", target, {10, 10, 50, 50});  // no handlers: its presses bubble up
    auto* trigger = target->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Builds a listener per kind of event. The label is captured by value, so it stays valid after
    // this call returns, while the vector is shared by reference and keeps the order across kinds.
    auto record = [&seen](const char* kind) {
        return [&seen, kind](const PointerEventData& e) {
            seen.push_back(std::string(kind) + " " + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)) + " from " + std::to_string(int(e.pressPosition.x)) + "," +
                           std::to_string(int(e.pressPosition.y)));
        };
    };
    trigger->onPointerDown.AddListener(record("down"));
    trigger->onPointerUp.AddListener(record("up"));
    trigger->onPointerExit.AddListener(record("exit"));
    trigger->onPointerClick.AddListener(record("click"));

    // Icon covers (110..160, 110..160), so the press lands on it and the release at (300, 310)
    // lands on Target itself. It is still a click, because both points lead to the same handler.
    events.PointerDown({120, 130});
    events.PointerUp({300, 310});
    // A new press replaces the press position: events up to here report 120,130 and those after it
    // 200,200, even when the pointer has moved on to 900,900.
    events.PointerDown({200, 200});
    events.PointerMove({900, 900});
    events.PointerUp({900, 900});

    const std::vector<std::string> expected = {
        "down 120,130 from 120,130", "up 300,310 from 120,130",   "click 300,310 from 120,130",
        "exit 300,310 from 120,130", "down 200,200 from 200,200", "exit 900,900 from 200,200",
        "up 900,900 from 200,200",
    };
    EXPECT_EQ(seen, expected);
}

// --- Toggles ---------------------------------------------------------------------------------

class ToggleTest : public CanvasTest {
protected:
    struct Switch {
        Toggle* toggle;
        Image* check;
    };
    std::vector<std::string> log;

    Switch MakeSwitch(const char* name, float x) {
        GameObject* go = ImageBox(name, canvas, {x, 100, 100, 100});
        auto* toggle = go->AddComponent<Toggle>();
        auto* check = ImageBox("Check", go, {25, 25, 50, 50})->GetComponent<Image>();
        // The check covers the middle of the switch, where the tests tap; with this off, the tap
        // lands on the toggle's own image.
        check->set_raycastTarget(false);
        toggle->set_graphic(check);
        toggle->onValueChanged.AddListener(
            [this, name](bool on) { log.push_back(std::string(name) + (on ? " on" : " off")); });
        return {toggle, check};
    }
    // The pivot is the lower-left corner, so position() gives that corner and half of the 100 x
    // 100 size leads to the middle: a switch at x 100 is tapped at (150, 150).
    static Vector2 CenterOf(const Switch& s) { return s.toggle->transform()->position().xy() + Vector2{50, 50}; }
};

TEST_F(ToggleTest, TapFlipsItAndNotifiesOnceWithTheNewValue) {
    const Switch s = MakeSwitch("Skip", 100);
    EXPECT_FALSE(s.toggle->isOn());
    EXPECT_FALSE(s.check->enabled());

    Tap(CenterOf(s));
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_TRUE(s.check->enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"Skip on"}));

    Tap(CenterOf(s));
    EXPECT_FALSE(s.toggle->isOn());
    EXPECT_FALSE(s.check->enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"Skip on", "Skip off"}));

    // Once it is not interactable, a tap neither flips the value nor calls the listener, so the
    // log stays at two entries.
    s.toggle->set_interactable(false);
    Tap(CenterOf(s));
    EXPECT_FALSE(s.toggle->isOn());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ToggleTest, SetWithoutNotifyChangesTheValueSilently) {
    const Switch s = MakeSwitch("Skip", 100);
    s.toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_TRUE(s.check->enabled());
    EXPECT_TRUE(log.empty());

    // The silent set above already turned it on, so this one finds no difference. Listeners hear
    // about changes, not about calls.
    s.toggle->set_isOn(true);  // no change, no call
    EXPECT_TRUE(log.empty());
    s.toggle->set_isOn(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Skip off"}));
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    // Each switch is 100 wide and they start 200 apart, so a tap in the middle of one cannot touch
    // another.
    const Switch a = MakeSwitch("A", 100), b = MakeSwitch("B", 300), c = MakeSwitch("C", 500);
    for (const Switch& s : {a, b, c}) s.toggle->set_group(group);
    host.Step();  // the group starts with its first toggle on
    EXPECT_TRUE(a.toggle->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"A on"}));
    log.clear();

    Tap(CenterOf(b));
    // The tap changes two toggles and both notify, the old one's off before the new one's on.
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_FALSE(a.check->enabled());
    EXPECT_TRUE(b.check->enabled());
    log.clear();

    Tap(CenterOf(b));  // the one that is on stays on
    // Code cannot empty the group either: the set is refused without a notification, just like the
    // tap above.
    b.toggle->set_isOn(false);
    EXPECT_TRUE(b.toggle->isOn());
    EXPECT_TRUE(log.empty());

    // Silence covers the whole exchange: B is turned off to keep the group's rule, and its
    // listener is not called either.
    c.toggle->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b.toggle->isOn());
    EXPECT_TRUE(c.toggle->isOn());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(group->GetFirstActiveToggle(), c.toggle);
}

TEST_F(ToggleTest, GroupThatAllowsSwitchOffLetsTheLastOneGo) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    // Set before the first step, since that is when a group without this permission would turn its
    // first toggle on.
    group->allowSwitchOff = true;
    const Switch a = MakeSwitch("A", 100), b = MakeSwitch("B", 300);
    a.toggle->set_group(group);
    b.toggle->set_group(group);
    host.Step();
    EXPECT_FALSE(group->AnyTogglesOn());

    Tap(CenterOf(a));
    Tap(CenterOf(a));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log, (std::vector<std::string>{"A on", "A off"}));
}

TEST_F(ToggleTest, InactiveToggleLeavesItsGroup) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    const Switch a = MakeSwitch("A", 100), b = MakeSwitch("B", 300);
    a.toggle->set_group(group);
    b.toggle->set_group(group);
    host.Step();
    // The group's step has already turned A on. Deactivating B takes it out of the group, so the
    // count drops from 2 to 1.
    b.toggle->gameObject()->SetActive(false);
    EXPECT_EQ(group->toggleCount(), 1);
    b.toggle->set_isOn(true);  // outside the group now: A keeps its value
    EXPECT_TRUE(a.toggle->isOn());
    // Back in the group while on: the newcomer wins.
    b.toggle->gameObject()->SetActive(true);
    EXPECT_FALSE(a.toggle->isOn());
    EXPECT_TRUE(b.toggle->isOn());
}

// --- Scroll view -----------------------------------------------------------------------------

// A 400 x 400 scroll view at (100..500, 100..500) whose content, 1400 tall, hangs from the
// viewport's top edge: 1000 pixels of it are hidden, so its anchored y runs from 0 (top
// end shown) to 1000 (bottom end shown). Item is a button in the content's top 100 pixels.
class ScrollTest : public CanvasTest {
protected:
    std::string clicks;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;

    void SetUp() override {
        GameObject* view = ImageBox("ScrollView", canvas, {100, 100, 400, 400});
        scroll = view->AddComponent<ScrollRect>();
        GameObject* viewport = GameObject::CreateUI("Viewport", view->transform());
        viewport->rectTransform()->Stretch();
        // Content has no image of its own, so this one gives presses beside Item something to hit,
        // such as those at (300, 300) that start the drags.
        viewport->AddComponent<Image>();
        viewport->AddComponent<RectMask>();
        GameObject* list = GameObject::CreateUI("Content", viewport->transform());
        content = list->rectTransform();
        // Anchor and pivot sit at the middle of the top edge, so y 0 lines up both tops, and a
        // growing y lifts the content to show what lies further down.
        content->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {400, 1400});
        // Item starts 1300 above the content's bottom and is 100 tall, so at y 0 it covers
        // 400..500 on the canvas.
        item = ButtonBox("Item", list, {0, 1300, 400, 100}, clicks);
        scroll->set_viewport(viewport->rectTransform());
        scroll->set_content(content);
    }
    float ContentY() const { return content->anchoredPosition().y; }
    // Presses at the viewport's centre, moves up by dy in steps of one frame each, releases.
    void Drag(float dy, int frames, bool release = true) {
        const Vector2 start{300, 300};
        events.PointerDown(start);
        // One frame passes after each move, which gives the view a speed to measure: 200 pixels in
        // 10 frames are 20 a frame.
        for (int i = 1; i <= frames; ++i) {
            events.PointerMove({start.x, start.y + dy * float(i) / float(frames)});
            host.Step();
        }
        // With release set to false the finger stays down so the held position can be checked, and
        // the caller has to send the release.
        if (release) events.PointerUp({start.x, start.y + dy});
    }
};

struct NormalizedCase {
    float value;
    float contentY;
    friend void PrintTo(const NormalizedCase& c, std::ostream* os) { *os << c.value << " -> " << c.contentY; }
};

class ScrollNormalizedPosition : public ScrollTest, public ::testing::WithParamInterface<NormalizedCase> {};

TEST_P(ScrollNormalizedPosition, SettingMovesTheContentToItsOffset) {
    // Position 1 is the top end and 0 the bottom, so y is (1 - value) times the 1000 hidden
    // pixels: 0.25 gives 0.75 * 1000 = 750. Reading it back must return the same value.
    scroll->set_verticalNormalizedPosition(GetParam().value);
    EXPECT_NEAR(ContentY(), GetParam().contentY, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), GetParam().value, 1e-5f);
    host.Step(10);  // at rest inside the ends: nothing moves it
    EXPECT_NEAR(ContentY(), GetParam().contentY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Widgets, ScrollNormalizedPosition,
                         ::testing::Values(NormalizedCase{1.0f, 0.0f}, NormalizedCase{0.0f, 1000.0f},
                                           NormalizedCase{0.5f, 500.0f}, NormalizedCase{0.25f, 750.0f}));

TEST_F(ScrollTest, ReadsThePositionOfAMovedContent) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // Moving the content directly is picked up as well: 200 of 1000 pixels are scrolled, which
    // leaves 1 - 0.2 = 0.8.
    content->set_anchoredPosition({0, 200});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.8f, 1e-5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.8f, 1e-5f);
}

TEST_F(ScrollTest, ShortContentRestsAtItsPivotEnd) {
    // At 300 tall the content fits into the 400 viewport, so there is no range to scroll and it
    // has to settle at y 0 whatever the drag did.
    content->set_sizeDelta({400, 300});
    Drag(150, 5);
    host.StepSeconds(2);
    EXPECT_NEAR(ContentY(), 0.0f, 0.01f);
}

TEST_F(ScrollTest, HorizontalViewMovesAlongXOnly) {
    // The content now starts at the viewport's left edge and is 1000 wider than it.
    content->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {1400, 400});
    scroll->horizontal = true;
    scroll->vertical = false;
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    scroll->set_horizontalNormalizedPosition(1.0f);
    // Along x the signs are reversed: position 1 is the right end, reached by moving the content
    // 1000 to the left, hence -1000.
    EXPECT_NEAR(content->anchoredPosition().x, -1000.0f, 0.01f);
    scroll->set_horizontalNormalizedPosition(0.0f);

    // The finger goes 300 left and 200 up. Just the x part counts, which gives -300, or 300 / 1000
    // = 0.3; the content follows within the pointer calls, without a frame.
    events.PointerDown({300, 300});
    events.PointerMove({150, 400});
    events.PointerMove({0, 500});
    events.PointerUp({0, 500});
    EXPECT_EQ(content->anchoredPosition(), (Vector2{-300, 0}));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.3f, 1e-5f);
}

TEST_F(ScrollTest, ValueChangedReportsTheNewPositionOncePerFrame) {
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); });
    host.Step(3);
    EXPECT_TRUE(seen.empty());
    // Two sets within one frame make one report, which carries the later value. The frames before
    // were idle and the two after it bring no change, so nothing else is reported.
    scroll->set_verticalNormalizedPosition(0.5f);
    scroll->set_verticalNormalizedPosition(0.25f);
    host.Step(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-5f);
}

struct DragCase {
    const char* name;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
    ScrollRect::MovementType movement;
    float startNormalized;
    float dy;                // finger movement, up positive
    // Equal bounds ask for an exact position. The elastic cases use a range instead, so they do
    // not depend on the strength of the stretch.
    float heldMin, heldMax;  // content y while the finger is still down
    float restY;             // content y once it has settled after release
};

class ScrollDrag : public ScrollTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollDrag, ContentFollowsTheFingerWithinItsEnds) {
    const DragCase& c = GetParam();
    scroll->movementType = c.movement;
    // Without inertia the release starts no glide, so the resting place shows just what the
    // movement type does at the ends.
    scroll->inertia = false;
    scroll->set_verticalNormalizedPosition(c.startNormalized);
    Drag(c.dy, 4, false);
    EXPECT_GE(ContentY(), c.heldMin);
    EXPECT_LE(ContentY(), c.heldMax);
    events.PointerUp({300, 300 + c.dy});
    host.StepSeconds(2);
    EXPECT_NEAR(ContentY(), c.restY, 0.01f);
}

using MT = ScrollRect::MovementType;
// Starting y is again (1 - start) * 1000. A 12 pixel movement is too small to count as a drag, but
// once a drag counts, its full length applies: 300 moves the content by 300, with nothing taken
// off for the threshold. A clamped drag from 500 by 700 would reach 1200 and is held at 1000. An
// elastic one passes the end by less than the finger moved and returns after release, while an
// unrestricted one stays at -200.
const DragCase kDragCases[] = {
    {"BelowTheThresholdIsNoDrag", MT::Elastic, 1.0f, 12, 0, 0, 0},
    {"DragUpMovesContentAsFar", MT::Elastic, 1.0f, 300, 300, 300, 300},
    {"DragDownMovesContentAsFar", MT::Elastic, 0.5f, -250, 250, 250, 250},
    {"ClampedStopsAtTheTop", MT::Clamped, 1.0f, -200, 0, 0, 0},
    {"ClampedStopsAtTheBottom", MT::Clamped, 0.0f, 200, 1000, 1000, 1000},
    {"ClampedDragOnToTheEnd", MT::Clamped, 0.5f, 700, 1000, 1000, 1000},
    {"ElasticStretchesLessThanTheFingerAndSpringsBack", MT::Elastic, 1.0f, -200, -199, -1, 0},
    {"ElasticAtTheBottomSpringsBack", MT::Elastic, 0.0f, 300, 1001, 1299, 1000},
    {"UnrestrictedLeavesTheEnd", MT::Unrestricted, 1.0f, -200, -200, -200, -200},
};

INSTANTIATE_TEST_SUITE_P(Widgets, ScrollDrag, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, FlingGlidesAndSlowsToRest) {
    Drag(200, 10);  // 20 pixels a frame, 1200 pixels a second
    const float released = ContentY();
    EXPECT_FLOAT_EQ(released, 200.0f);
    EXPECT_GT(scroll->velocity().y, 500.0f);

    float lastY = released, lastSpeed = scroll->velocity().y;
    int frames = 0;
    // The speed has to reach exactly zero instead of creeping towards it. The cap of 600 frames,
    // 10 seconds at 60 a second, keeps a glide that does not end from hanging the test.
    while (scroll->velocity().y != 0.0f && frames < 600) {
        host.Step();
        ++frames;
        // Checked in every frame: the content must not turn back and the speed must not grow while
        // gliding.
        ASSERT_GE(ContentY(), lastY);
        ASSERT_LE(scroll->velocity().y, lastSpeed);
        lastY = ContentY();
        lastSpeed = scroll->velocity().y;
    }
    EXPECT_LT(frames, 600) << "the glide never ended";
    EXPECT_GT(lastY, released + 100.0f);
    // Staying short of the end at 1000 shows that the glide slowed down by itself and was not
    // stopped by the limit.
    EXPECT_LT(lastY, 1000.0f);
    host.Step(30);
    EXPECT_FLOAT_EQ(ContentY(), lastY);
}

// A fling from 200 above the bottom end that would glide some 500 pixels.
TEST_F(ScrollTest, ElasticFlingRunsPastTheEndAndComesBack) {
    // Position 0.2 is y 800, so the 200 pixel drag ends right at the bottom, and all of the glide
    // is overshoot.
    scroll->set_verticalNormalizedPosition(0.2f);
    Drag(200, 10);
    float furthest = 0;
    // The furthest point is tracked frame by frame, since by the end of these 240 frames the
    // content is back at 1000 and the overshoot could not be seen.
    for (int i = 0; i < 240; ++i) {
        host.Step();
        furthest = std::max(furthest, ContentY());
    }
    EXPECT_GT(furthest, 1010.0f);
    EXPECT_NEAR(ContentY(), 1000.0f, 0.01f);
    EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollTest, ClampedFlingStopsAtTheEnd) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->set_verticalNormalizedPosition(0.2f);
    Drag(200, 10);
    // The start is the same as in the elastic fling, but here no single frame may go past 1000,
    // and the speed must be dropped at the end, not kept pushing against it.
    for (int i = 0; i < 60; ++i) {
        host.Step();
        ASSERT_LE(ContentY(), 1000.0f);
    }
    EXPECT_FLOAT_EQ(ContentY(), 1000.0f);
    EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollTest, TouchStopsAGlideAndStopMovementToo) {
    Drag(200, 10);
    host.Step(5);
    ASSERT_GT(scroll->velocity().y, 0.0f);
    events.PointerDown({300, 300});
    // Checked before another frame is stepped: the press itself ends the glide, and the frames
    // below confirm that the content stays under the resting finger.
    EXPECT_EQ(scroll->velocity(), Vector2{});
    const float held = ContentY();
    host.Step(10);
    EXPECT_FLOAT_EQ(ContentY(), held);
    events.PointerUp({300, 300});

    Drag(200, 10);
    scroll->StopMovement();
    const float stopped = ContentY();
    host.Step(10);
    EXPECT_FLOAT_EQ(ContentY(), stopped);
}

TEST_F(ScrollTest, GlideRunsOnUnscaledTime) {
    // Set before the drag, so the speed has to be measured on unscaled time as well; with scaled
    // time the frames of the drag would have no length.
    Time::set_timeScale(0.0f);
    Drag(200, 10);
    const float released = ContentY();
    host.Step(10);
    // The scale is static state shared with the other tests, so it is restored before the check.
    Time::set_timeScale(1.0f);
    EXPECT_GT(ContentY(), released);
}

TEST_F(ScrollTest, DragStartedOnAnItemScrollsInsteadOfClicking) {
    // The item's centre in canvas pixels: the viewport's top is at y 500.
    Tap({300, 450});
    EXPECT_EQ(clicks, "Item");

    // This press lands on Item, like the tap before it, but the movement hands it over to the
    // scroll view. The click log therefore stays at one "Item", and the content moves the whole
    // 490 - 450 = 40 from the press point.
    events.PointerDown({300, 450});
    events.PointerMove({300, 480});
    events.PointerMove({300, 490});
    host.Step();
    events.PointerUp({300, 490});
    EXPECT_EQ(clicks, "Item");
    EXPECT_FLOAT_EQ(ContentY(), 40.0f);
    EXPECT_FALSE(item->isPressed());
}

TEST_F(ScrollTest, MaskedPartOfTheContentTakesNoPresses) {
    // Item scrolled up out of the viewport: its rectangle now lies above y 500.
    scroll->set_verticalNormalizedPosition(0.9f);  // content up by 100: item at 500..600
    // This point is inside Item's rectangle but above the viewport's top edge, so the mask has to
    // limit presses as well as drawing.
    Tap({300, 550});
    EXPECT_EQ(clicks, "");
}

// --- Listener lists --------------------------------------------------------------------------

class Counter : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    // Virtual so that a listener registered through the base method can be checked against an
    // override.
    virtual void Named(int n) { hits += n; }
};

class DoublingCounter : public Counter {
public:
    void Named(int n) override { hits += 2 * n; }
};

TEST(UIEventTest, ListenerAddedDuringInvokeRunsFromTheNextInvoke) {
    UIEvent<> event;
    std::string log;
    event.AddListener([&] {
        // Every run of this listener adds another one, which has to wait for the next Invoke. The
        // first call logs "a", the second "a" and then the one "b" added before it, giving "aab".
        log += "a";
        event.AddListener([&] { log += "b"; });
    });
    event.Invoke();
    EXPECT_EQ(log, "a");
    event.Invoke();
    EXPECT_EQ(log, "aab");
}

TEST(UIEventTest, ListenerRemovedDuringInvokeBeforeItsTurnDoesNotRun) {
    UIEvent<int> event;
    std::string log;
    // Declared ahead and captured by reference, because the first listener needs an id that exists
    // only after the second has been added.
    ListenerId second = 0;
    const ListenerId first = event.AddListener([&](int) {
        log += "1";
        EXPECT_TRUE(event.RemoveListener(second));
    });
    second = event.AddListener([&](int) { log += "2"; });
    event.AddListener([&](int n) { log += std::to_string(n); });
    event.Invoke(3);
    // The 3 comes from the third listener writing its argument, so removing the second neither
    // ends the round nor makes the next one skip its turn.
    EXPECT_EQ(log, "13");
    EXPECT_EQ(event.listenerCount(), 2);
    EXPECT_FALSE(event.RemoveListener(second));
    EXPECT_TRUE(event.RemoveListener(first));
    EXPECT_EQ(event.listenerCount(), 1);
}

TEST(UIEventTest, ListenerMayRemoveItselfAndEveryone) {
    UIEvent<> event;
    int runs = 0;
    // The lambda sees the id through the reference: it is still 0 while AddListener runs and is
    // filled in before the first Invoke.
    ListenerId self = 0;
    self = event.AddListener([&] {
        ++runs;
        event.RemoveListener(self);
    });
    event.AddListener([&] {
        ++runs;
        // Clears the list while this listener is running. The third one has not had its turn and
        // must not run, so the count stays at 2.
        event.RemoveAllListeners();
    });
    event.AddListener([&] { ++runs; });
    event.Invoke();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(event.listenerCount(), 0);
    event.Invoke();
    EXPECT_EQ(runs, 2);
}

TEST(UIEventTest, ObjectAndMethodNameAListenerForRemoval) {
    GameHost host;
    GameObject* go = GameObject::Create("Owner");
    auto* counter = go->AddComponent<Counter>();
    UIEvent<> event;
    event.AddListener(counter, &Counter::Hit);
    // The same pair may be added twice and makes two entries. Each removal takes out one, so hits
    // go from 2 to 3 with the next Invoke, and a third removal finds nothing.
    event.AddListener(counter, &Counter::Hit);
    event.Invoke();
    EXPECT_EQ(counter->hits, 2);
    EXPECT_TRUE(event.RemoveListener(counter, &Counter::Hit));
    event.Invoke();
    EXPECT_EQ(counter->hits, 3);
    EXPECT_TRUE(event.RemoveListener(counter, &Counter::Hit));
    EXPECT_FALSE(event.RemoveListener(counter, &Counter::Hit));
}

// Added as "remove if present, then add", and removing itself when it runs.
class OneShot : public Component {
public:
    UIEvent<>* event = nullptr;
    int runs = 0;
    void Fire() {
        // Removes its own entry while it is being called. The component belongs to its game
        // object, not to the event, so using its members afterwards is still valid.
        event->RemoveListener(this, &OneShot::Fire);
        ++runs;
    }
};

TEST(UIEventTest, SelfRemovingMethodListenerRunsOnce) {
    GameHost host;
    auto* shot = GameObject::Create("Owner")->AddComponent<OneShot>();
    UIEvent<> event;
    shot->event = &event;
    // The first pass has nothing to remove; the second takes out the entry added by the first, so
    // one remains instead of two.
    for (int i = 0; i < 2; ++i) {
        event.RemoveListener(shot, &OneShot::Fire);
        event.AddListener(shot, &OneShot::Fire);
    }
    EXPECT_EQ(event.listenerCount(), 1);
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(shot->runs, 1);
    EXPECT_EQ(event.listenerCount(), 0);
}

TEST(UIEventTest, MethodListenerRunsTheMostDerivedOverride) {
    GameHost host;
    auto* counter = GameObject::Create("Owner")->AddComponent<DoublingCounter>();
    UIEvent<int> event;
    // A pointer to a virtual member function still dispatches on the object, so 5 is counted
    // double as 10. The same base pointer has to find the entry again for removal.
    event.AddListener(counter, &Counter::Named);
    event.Invoke(5);
    EXPECT_EQ(counter->hits, 10);
    EXPECT_TRUE(event.RemoveListener(counter, &Counter::Named));
}

TEST(UIEventTest, DestroyedOwnersListenerIsSkippedAndDropped) {
    GameHost host;
    auto* kept = GameObject::Create("Kept")->AddComponent<Counter>();
    GameObject* gone = GameObject::Create("Gone");
    UIEvent<> event;
    event.AddListener(gone->AddComponent<Counter>(), &Counter::Hit);
    event.AddListener(kept, &Counter::Hit);
    // The owner goes away without unregistering, so the event must notice this by itself when
    // invoked. It skips the dead entry, still calls the one after it, and its count falls from 2
    // to 1.
    DestroyImmediate(gone);
    event.Invoke();
    EXPECT_EQ(kept->hits, 1);
    EXPECT_EQ(event.listenerCount(), 1);
}

}  // namespace
