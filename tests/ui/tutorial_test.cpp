// The tutorial's pointer targets on a small canvas of buttons, headless on the stepped clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assist/resource_object_pooler.h"
#include "base/log.h"
#include "base/math.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/scroll_rect.h"
#include "support/built_assets.h"
#include "support/game_host.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_fade.h"
#include "ui/tutorial/tutorial_manager.h"
#include "ui/tutorial/tutorial_scroll_vertical.h"
#include "ui/tutorial/tutorial_templates.h"

using namespace Engine;
using Brannoc::Assist::ResourceObjectPooler;
using Brannoc::Reflection::UI::Tutorial::CursorEndpoint;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;
using Brannoc::Reflection::UI::Tutorial::TutorialScrollVertical;

namespace {

// A target that writes each switch to a shared log ("a+", "b-"), so that the order of
// switches across targets can be read.
class RecordingEndpoint : public CursorEndpoint {
public:
    // BuildScene fills this with the plan's name, so the entries in the log read the same as the
    // names in States().
    std::string label;
    // Points at the fixture's switches list. While it is null a switch still takes effect but
    // leaves no entry.
    std::vector<std::string>* log = nullptr;

    // The entry is written before the base class does the switch, so anything that switch sets off
    // in another target is logged after it.
    void SetStatus(bool status) override {
        if (log != nullptr) log->push_back(label + (status ? "+" : "-"));
        CursorEndpoint::SetStatus(status);
    }
};

// ClosedPanel means the panel above the control is inactive while the control itself stays active.
// Destroyed is applied by Build after the scene stands, not by BuildScene.
enum class Where { Shown, ClosedPanel, Destroyed };
// NotInteractable and ButtonDisabled keep the Button component and turn off one property of it;
// NoButton leaves the component out, so ButtonOf must not be used on such a target.
enum class Pressing { Pressable, NotInteractable, ButtonDisabled, NoButton };

// What a test asks for one target. The defaults let a test name just the fields it cares about,
// but designated initialisers must keep the declaration order. The name is the key of the
// fixture's maps, so two targets in one layout need different names.
struct TargetPlan {
    // Also names the control's object, its panel ("Panel_" plus the name) and its log entries.
    std::string name{};
    std::vector<std::string> groups{};
    int order = 0;
    Where where = Where::Shown;
    Pressing pressing = Pressing::Pressable;
    std::string next{};
    bool ends = false;
    bool pressClosesPanel = false;  // the control's own job on a press
    bool badgeAbove = false;        // the canvas's badge is lifted with it
};

// Entry i of positions belongs to entry i of groupIds. The lists may differ in length on purpose,
// which is how a group without a position is set up.
struct ScrollPlan {
    std::vector<std::string> groupIds{};
    std::vector<float> positions{};
    // Kept apart from groupIds so that the manager can list the target under a group the target
    // itself knows nothing about.
    std::vector<std::string> listedUnder{};  // the groups of cursorGroups that list it
    int order = 0;
};

struct Layout {
    std::vector<TargetPlan> targets{};
    std::optional<ScrollPlan> scroll{};
};

// Controls stand 150 apart and are 100 high, so 50 stays free between neighbours. Index 0 covers y
// 1700 to 1800 and index 1 covers 1550 to 1650, both with x from 100 to 400.
constexpr Vector2 kControlSize{300.0f, 100.0f};

// Controls stand in a column at the canvas's left, one per panel, each after a label.
Vector2 ControlCorner(std::size_t index) { return {100.0f, 1700.0f - 150.0f * static_cast<float>(index)}; }

// The scene a builder makes: the pool first (the overlays come from it), a canvas with a
// badge, then the manager, then one panel per target holding a label and the control, the
// cursor inside the control; and a scroll view when asked. Built again on a scene reload.
class TutorialTest : public ::testing::Test {
protected:
    // The group in progress lives in process memory: each test starts idle.
    struct Fresh {
        Fresh() {
            UseBuiltAssets();
            // The id is static and would otherwise carry a group from one test into the next,
            // where new targets would take it for a tutorial in progress.
            TutorialManager::targetGroupId.clear();
        }
        ~Fresh() {
            TutorialManager::targetGroupId.clear();
            // Drops what BuildScene registered, the overlay template included, so the next test
            // starts from its own registration.
            Resources::Clear(true);
        }
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;
    } fresh;
    // Kept for the fixture's whole life because BuildScene reads it again on a scene reload, and
    // States() takes its order from it.
    Layout layout;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<EventSystem> events;
    // Keyed by plan name. A Ref reads as null once its object is destroyed, which States() relies
    // on to report "x".
    std::map<std::string, Ref<RecordingEndpoint>> endpoints;
    std::map<std::string, Ref<GameObject>> controls;
    std::map<std::string, Ref<GameObject>> panels;
    // Worked out from the layout rather than read from the objects, so a tap goes to the same
    // point whether the control is lifted, hidden or gone.
    std::map<std::string, Vector2> centres;
    Ref<GameObject> canvas;
    Ref<GameObject> badge;
    Ref<TutorialScrollVertical> scroll;
    // BuildScene does not empty this, so entries pile up over plays and reloads. A test that reads
    // it clears it first, just before the step it wants to watch.
    std::vector<std::string> switches;
    std::string presses;  // what the controls' own press handling did

    void Build(Layout l) {
        // Must come before the host is made, because the builder passed to the host reads the
        // layout.
        layout = std::move(l);
        host = std::make_unique<GameHost>([this] { BuildScene(); });
        events = std::make_unique<EventSystem>();
        for (const TargetPlan& plan : layout.targets) {
            // Done after the scene is built, so the manager's group list still holds the entry of
            // a target that no longer exists. The cursor is a child of the control and goes with
            // it. A scene reload would build the target again, since BuildScene does not look at
            // Destroyed.
            if (plan.where == Where::Destroyed) DestroyImmediate(controls.at(plan.name).get());
        }
    }

    void BuildScene() {
        // On a reload the old entries refer to objects of the previous scene; the maps are filled
        // again below.
        endpoints.clear();
        controls.clear();
        panels.clear();
        GameObject::Create("Pool")->AddComponent<ResourceObjectPooler>();
        Brannoc::Reflection::UI::Tutorial::RegisterTutorialFadeTemplate();
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        // Made before the panels, so it is the canvas's first child. The overlay test counts on
        // index 0 when it checks that the badge returns to its place.
        badge = GameObject::CreateUI("Badge", canvas->transform());
        badge->rectTransform()->Place({0, 0}, {0, 0}, {800, 1700}, {100, 100});
        // Made before the targets because the loop below enters each of them in its cursorGroups.
        auto* manager = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();

        for (std::size_t i = 0; i < layout.targets.size(); ++i) {
            const TargetPlan& plan = layout.targets[i];
            GameObject* panel = GameObject::CreateUI("Panel_" + plan.name, canvas->transform());
            panel->rectTransform()->Stretch();
            // Puts the control at sibling index 1 instead of 0, so a control put back at the wrong
            // end of its panel is noticed.
            GameObject::CreateUI("Label", panel->transform());
            GameObject* control = GameObject::CreateUI(plan.name, panel->transform());
            control->rectTransform()->Place({0, 0}, {0, 0}, ControlCorner(i), kControlSize);
            // Gives the control a graphic that the event system can hit; without one a tap would
            // find nothing here.
            control->AddComponent<Image>();
            if (plan.pressing != Pressing::NoButton) {
                auto* button = control->AddComponent<Button>();
                Ref<GameObject> panelRef = panel;
                // Stands for the control's own job. It stays on the button for good, so a listener
                // count of 1 means that no tutorial action is hooked and 2 means that one is.
                button->onClick.AddListener([this, name = plan.name, closes = plan.pressClosesPanel, panelRef] {
                    presses += name + " ";
                    if (closes) panelRef->SetActive(false);
                });
                if (plan.pressing == Pressing::NotInteractable) button->set_interactable(false);
                if (plan.pressing == Pressing::ButtonDisabled) button->set_enabled(false);
            }
            GameObject* cursor = GameObject::CreateUI("TutorialCursor", control->transform());
            cursor->rectTransform()->Place({1, 0}, {0.5f, 0.5f}, {}, {80, 80});
            auto* pointer = cursor->AddComponent<Image>();
            // The pointer lies over part of the control; as a raycast target it would take presses
            // meant for the button.
            pointer->set_raycastTarget(false);
            auto* endpoint = cursor->AddComponent<RecordingEndpoint>();
            // Set before the log pointer, so no entry can be written with an empty label.
            endpoint->label = plan.name;
            endpoint->log = &switches;
            endpoint->cursorImage = pointer;
            endpoint->groupIds = plan.groups;
            endpoint->order = plan.order;
            endpoint->nextTutorialId = plan.next;
            endpoint->isEndClickPoint = plan.ends;
            if (plan.badgeAbove) endpoint->aboveFadeObjects.emplace_back(badge);
            // Membership is kept on both sides: the target holds its group ids and the manager
            // holds a list per group. Targets enter a list in layout order, which settles ties and
            // the order of switches. A plan without groups enters no list.
            for (const std::string& group : plan.groups) manager->cursorGroups[group].emplace_back(endpoint);
            if (plan.where == Where::ClosedPanel) panel->SetActive(false);

            endpoints[plan.name] = endpoint;
            controls[plan.name] = control;
            panels[plan.name] = panel;
            // For index 0 this is (100, 1700) plus (150, 50), so (250, 1750).
            centres[plan.name] = ControlCorner(i) + kControlSize * 0.5f;
        }
        // Comes after the loop, so the scroll target stands behind the pointing targets in a group
        // they share.
        if (layout.scroll) BuildScroll(*layout.scroll, *manager);
    }

    // A 400 x 400 view whose content is 1400 tall: 1000 pixels of it scroll.
    void BuildScroll(const ScrollPlan& plan, TutorialManager& manager) {
        GameObject* view = GameObject::CreateUI("ScrollView", canvas->transform());
        view->rectTransform()->Place({0, 0}, {0, 0}, {600, 100}, {400, 400});
        auto* rect = view->AddComponent<ScrollRect>();
        GameObject* content = GameObject::CreateUI("Content", view->transform());
        // The content hangs from the view's top edge with no offset, so the view starts at
        // normalised position 1. The scroll cases expect that value when nothing scrolls.
        content->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {400, 1400});
        rect->set_content(content->rectTransform());
        // Sits on the same object as the ScrollRect, which lets a test reach the view through the
        // target.
        auto* target = view->AddComponent<TutorialScrollVertical>();
        target->groupIds = plan.groupIds;
        target->verticalNormalizedPositions = plan.positions;
        target->order = plan.order;
        // Uses listedUnder and not groupIds, so the two can disagree when a case wants that.
        for (const std::string& group : plan.listedUnder) manager.cursorGroups[group].emplace_back(target);
        scroll = target;
    }

    // Looked up on each call, because a scene reload replaces the manager. It needs a built scene,
    // as the pointer is not checked.
    static TutorialManager& Manager() { return *TutorialManager::instance; }
    RecordingEndpoint& Endpoint(const std::string& name) { return *endpoints.at(name); }
    Button& ButtonOf(const std::string& name) { return *controls.at(name)->GetComponent<Button>(); }

    // On means an overlay is held and the pointer image is enabled. enabled() does not look at the
    // parents, so a target in a closed panel can count as on while nothing of it is visible.
    static bool IsOn(const CursorEndpoint& e) { return e.fadeObject && e.cursorImage->enabled(); }
    // Not simply the opposite of IsOn: an overlay without a pointer, or a pointer without an
    // overlay, fits neither and shows as "?".
    static bool IsOff(const CursorEndpoint& e) { return !e.fadeObject && !e.cursorImage->enabled(); }

    // Every target in layout order: "a+" on, "a-" off, "ax" destroyed, "a?" half switched.
    std::string States() {
        std::string out;
        for (const TargetPlan& plan : layout.targets) {
            if (!out.empty()) out += " ";
            const CursorEndpoint* e = endpoints.at(plan.name).get();
            // The null test has to come first, since IsOn and IsOff dereference the target. With a
            // off, b destroyed and c on, the result is "a- bx c+".
            out += plan.name + (e == nullptr ? "x" : IsOn(*e) ? "+" : IsOff(*e) ? "-" : "?");
        }
        return out;
    }

    // A tap at the control's centre through the event system, as a finger gives it.
    void Tap(const std::string& name) {
        // The point is hit-tested like a real press, so an overlay lying over the control takes
        // the tap and the control's listener does not run.
        events->PointerDown(centres.at(name));
        events->PointerUp(centres.at(name));
    }
};

// --- The contest -----------------------------------------------------------------------------

struct ContestCase {
    // Also becomes the last part of the test's name, so it may hold just letters, digits and
    // underscores.
    const char* name;
    // Lets GoogleTest print the case by its name in messages instead of dumping its bytes.
    friend void PrintTo(const ContestCase& c, std::ostream* os) { *os << c.name; }
    // Runs in step with where: entry i of both describes target i, named a, b or c. More than
    // three entries would run past the names array in the test.
    std::vector<int> orders;
    std::vector<Where> where;
    const char* states;
    // The target the manager should report as best. It can differ from the highest order in the
    // case, because a hidden or destroyed target does not compete.
    const char* best;
};

class TutorialContest : public TutorialTest, public ::testing::WithParamInterface<ContestCase> {};

// Among the shown targets the highest order stays on, the later one on a tie; a hidden
// target stays on to show with its panel, and a destroyed one is passed over.
TEST_P(TutorialContest, TheBestShownTargetStaysOn) {
    const ContestCase& c = GetParam();
    Layout l;
    const char* names[] = {"a", "b", "c"};
    for (std::size_t i = 0; i < c.orders.size(); ++i) {
        l.targets.push_back({.name = names[i], .groups = {"G"}, .order = c.orders[i], .where = c.where[i]});
    }
    Build(std::move(l));

    Manager().PlayTutorial("G");
    EXPECT_EQ(States(), c.states);
    // Checked with ASSERT, since the comparison below says little when there is no best target.
    ASSERT_TRUE(Manager().bestOrderEndpoint);
    EXPECT_EQ(Manager().bestOrderEndpoint.get(), endpoints.at(c.best).get());

    // The lift changes nothing of that, and a hidden target does not end the tutorial: its
    // button can be pressed once its panel opens.
    host->Step(2);
    EXPECT_EQ(States(), c.states);
    EXPECT_EQ(TutorialManager::targetGroupId, "G");
}

// One-letter names keep the case rows below short enough to compare column by column.
constexpr Where S = Where::Shown;
constexpr Where H = Where::ClosedPanel;
constexpr Where X = Where::Destroyed;

// In HiddenBestStaysOnUnseen the orders are 1, 3, 2 and b is hidden. The contest is between a and
// c, so c wins with 2 and a goes off, while b stays on without being the best. In
// TieGoesToTheLaterTarget b and c both have 3 and c, listed later, wins.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialContest,
    ::testing::Values(ContestCase{"TieGoesToTheLaterTarget", {1, 3, 3}, {S, S, S}, "a- b- c+", "c"},
                      ContestCase{"HighestOrderWins", {3, 1, 2}, {S, S, S}, "a+ b- c-", "a"},
                      ContestCase{"HiddenBestStaysOnUnseen", {1, 3, 2}, {S, H, S}, "a- b+ c+", "c"},
                      ContestCase{"DestroyedTargetIsPassedOver", {1, 3, 2}, {S, X, S}, "a- bx c+", "c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, OpeningThePanelShowsTheHiddenBestTargetToo) {
    Build({.targets = {{.name = "a", .groups = {"G"}, .order = 1},
                       {.name = "b", .groups = {"G"}, .order = 3, .where = Where::ClosedPanel}}});
    Manager().PlayTutorial("G");
    host->Step(2);
    // The image is enabled but its panel is closed, so it is on by the rule of States() and still
    // not drawn.
    EXPECT_FALSE(Endpoint("b").cursorImage->isActiveAndEnabled());

    // No step follows before the checks, so the overlay and the press action must be in place as
    // soon as the panel opens, not a frame later.
    panels.at("b")->SetActive(true);
    EXPECT_TRUE(Endpoint("a").cursorImage->isActiveAndEnabled());
    EXPECT_TRUE(Endpoint("b").cursorImage->isActiveAndEnabled());
    ASSERT_TRUE(Endpoint("b").fadeObject);
    EXPECT_TRUE(Endpoint("b").fadeObject->activeInHierarchy());
    EXPECT_TRUE(Endpoint("b").pressActionHooked());
    EXPECT_EQ(States(), "a+ b+");
}

// --- Switching groups ------------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
    std::vector<TargetPlan> targets;
    // Holds just the start of the log. What the new group writes after it is covered by the final
    // states instead.
    std::vector<std::string> offFirst;  // the switches that must come first, in order
    const char* states;
};

class TutorialSwitch : public TutorialTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TutorialSwitch, EveryTargetOfTheOldGroupGoesOffBeforeAnyOfTheNewGoesOn) {
    Build({.targets = GetParam().targets});
    Manager().PlayTutorial("A");
    // Lets the lift of group A's best target happen, so the switch is made from a tutorial that is
    // fully up.
    host->Step(1);
    // Drops the entries of the first play; the log then begins with the switch to B.
    switches.clear();

    Manager().PlayTutorial("B");
    const std::vector<std::string>& first = GetParam().offFirst;
    // Guards the next line: a log shorter than the expected start would put the end of the range
    // past the end of the vector.
    ASSERT_GE(switches.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(switches.begin(), switches.begin() + static_cast<long>(first.size())), first);
    EXPECT_EQ(States(), GetParam().states);
    EXPECT_EQ(TutorialManager::targetGroupId, "B");
}

// Targets that are already off get a switch too: in Disjoint a1 lost to a2, yet "a1-" is expected.
// In SharedTarget s belongs to both groups, so it first goes off with A and then comes on for B,
// where its order 2 beats b1's 1.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialSwitch,
                         ::testing::Values(SwitchCase{"Disjoint",
                                                      {{.name = "a1", .groups = {"A"}, .order = 1},
                                                       {.name = "a2", .groups = {"A"}, .order = 2},
                                                       {.name = "b1", .groups = {"B"}, .order = 1},
                                                       {.name = "b2", .groups = {"B"}, .order = 2}},
                                                      {"a1-", "a2-"},
                                                      "a1- a2- b1- b2+"},
                                           SwitchCase{"SharedTarget",
                                                      {{.name = "a1", .groups = {"A"}, .order = 3},
                                                       {.name = "s", .groups = {"A", "B"}, .order = 2},
                                                       {.name = "b1", .groups = {"B"}, .order = 1}},
                                                      {"a1-", "s-"},
                                                      "a1- s+ b1-"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, AGroupTheSceneDoesNotHoldOnlySwitchesThePreviousOneOff) {
    Build({.targets = {{.name = "a", .groups = {"A"}}}});
    Manager().PlayTutorial("A");
    // Starts listening after the first play, so the empty log at the end speaks for the unknown
    // group alone.
    const LogCapture log;
    Manager().PlayTutorial("Nowhere");
    EXPECT_EQ(States(), "a-");
    // The id is taken over even though no target answers to it.
    EXPECT_EQ(TutorialManager::targetGroupId, "Nowhere");
    EXPECT_FALSE(Manager().bestOrderEndpoint);
    EXPECT_TRUE(log.lines().empty());
}

// --- A control that cannot be pressed ----------------------------------------------------------

struct PressableCase {
    const char* name;
    friend void PrintTo(const PressableCase& c, std::ostream* os) { *os << c.name; }
    Pressing pressing;
    Where where;
    // Whether the tutorial is expected to be over after one step.
    bool ends;
};

class TutorialPressable : public TutorialTest, public ::testing::WithParamInterface<PressableCase> {};

// Whether the button can be pressed decides, not whether its object is shown.
TEST_P(TutorialPressable, AControlThatCannotBePressedEndsTheTutorialOneFrameLater) {
    Build({.targets = {{.name = "t", .groups = {"G"}, .where = GetParam().where, .pressing = GetParam().pressing}}});
    int completions = 0;
    Manager().PlayTutorial("G", [&completions] { ++completions; });
    // The target goes on at first even if its button cannot be pressed; that is judged a frame
    // later.
    EXPECT_EQ(States(), "t+");

    host->Step(1);
    EXPECT_EQ(TutorialManager::targetGroupId, GetParam().ends ? "" : "G");
    EXPECT_EQ(States(), GetParam().ends ? "t-" : "t+");
    // Ending this way runs the completion action, the same as an explicit stop.
    EXPECT_EQ(completions, GetParam().ends ? 1 : 0);
}

// The first three rows differ in why the button cannot be pressed and end alike. The last has a
// working button in a closed panel, so the target stays on and waits.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialPressable,
    ::testing::Values(PressableCase{"NotInteractable", Pressing::NotInteractable, Where::Shown, true},
                      PressableCase{"ButtonDisabled", Pressing::ButtonDisabled, Where::Shown, true},
                      PressableCase{"NoButton", Pressing::NoButton, Where::Shown, true},
                      PressableCase{"PressableInAClosedPanel", Pressing::Pressable, Where::ClosedPanel, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Stopping --------------------------------------------------------------------------------

TEST_F(TutorialTest, StopRunsTheCompletionActionOnceThenSwitchesEverythingOff) {
    Build({.targets = {{.name = "a", .groups = {"G"}, .order = 1}, {.name = "b", .groups = {"G"}, .order = 2}}});
    int completions = 0;
    std::string seenWhileRunning;
    Manager().PlayTutorial("G", [&] {
        ++completions;
        // Records the targets as the action finds them. If they were switched off first, this
        // would read "a- b-" instead of "a- b+".
        seenWhileRunning = States();
        Manager().StopTutorial();  // a stop from inside the action does not run it again
    });
    host->Step(1);

    Manager().StopTutorial();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seenWhileRunning, "a- b+");  // the action runs before the targets go off
    EXPECT_EQ(States(), "a- b-");
    EXPECT_EQ(TutorialManager::targetGroupId, "");

    // With nothing in progress and the action already used up, a further stop must leave the count
    // at 1.
    Manager().StopTutorial();
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialTest, APlayDropsTheEarlierCompletionActionWithoutRunningIt) {
    Build({.targets = {{.name = "a", .groups = {"G"}}}});
    std::string ran;
    Manager().PlayTutorial("G", [&ran] { ran += "first "; });
    // Plays the same group again on purpose: the action is replaced even when the group does not
    // change.
    Manager().PlayTutorial("G", [&ran] { ran += "second "; });
    Manager().StopTutorial();
    EXPECT_EQ(ran, "second ");
}

TEST_F(TutorialTest, TheFadesHideCallStopsTheTutorial) {
    Build({.targets = {{.name = "a", .groups = {"G"}}}});
    Manager().PlayTutorial("G");
    // The component sits on the overlay object that the target holds while it is on.
    auto* fade = Endpoint("a").fadeObject->GetComponent<Brannoc::Reflection::UI::Tutorial::TutorialFade>();
    ASSERT_NE(fade, nullptr);
    fade->HideTutorialCursor();
    EXPECT_EQ(TutorialManager::targetGroupId, "");
    EXPECT_EQ(States(), "a-");
}

// --- Presses ---------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
    std::string next;
    bool ends;
    // This and the two fields below are read straight after the press, with no step in between.
    const char* groupAfterPress;
    const char* statesAfterPress;
    int completions;
};

class TutorialPress : public TutorialTest, public ::testing::WithParamInterface<PressCase> {};

// The press action runs beside the control's own job, and only once per lift.
TEST_P(TutorialPress, APressOfTheLiftedControlRunsItsActionOnce) {
    const PressCase& c = GetParam();
    // h stands in a group of its own, so it can come on just when the press leads on to group H.
    Build(
        {.targets = {{.name = "t", .groups = {"G"}, .next = c.next, .ends = c.ends}, {.name = "h", .groups = {"H"}}}});
    int completions = 0;
    Manager().PlayTutorial("G", [&completions] { ++completions; });
    Tap("t");  // before the lift: no action is hooked yet
    EXPECT_EQ(TutorialManager::targetGroupId, "G");
    host->Step(1);

    Tap("t");
    // Two entries from two taps: the control does its own job before the lift as well as after it.
    EXPECT_EQ(presses, "t t ");
    EXPECT_EQ(TutorialManager::targetGroupId, c.groupAfterPress);
    EXPECT_EQ(States(), c.statesAfterPress);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(Endpoint("t").pressActionHooked());
    // Just the control's own listener is left, so the tutorial's action has taken itself off the
    // button.
    EXPECT_EQ(ButtonOf("t").onClick.listenerCount(), 1);
}

// In NextGroupPlaysAtOnce the count stays 0 because a new play drops the earlier completion
// action. In the last row nothing has changed yet, since the group is played again a frame later.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialPress,
                         ::testing::Values(PressCase{"NextGroupPlaysAtOnce", "H", false, "H", "t- h+", 0},
                                           PressCase{"EndPointStopsAtOnce", "", true, "", "t- h-", 1},
                                           PressCase{"OtherwiseWaitsAFrameToReevaluate", "", false, "G", "t+ h-", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The press closes the best target's panel; a frame later the group plays again and the
// best of the targets now shown is on.
TEST_F(TutorialTest, APressReevaluatesTheGroupOneFrameLater) {
    Build({.targets = {{.name = "low", .groups = {"G"}, .order = 1},
                       {.name = "high", .groups = {"G"}, .order = 2, .pressClosesPanel = true}}});
    Manager().PlayTutorial("G");
    host->Step(1);
    EXPECT_EQ(States(), "low- high+");

    // Runs the listener that closes the panel of high, next to the press action, which asks for a
    // new look at the group.
    Tap("high");
    EXPECT_EQ(presses, "high ");
    EXPECT_EQ(States(), "low- high+");  // not yet: the press takes effect first

    // The group plays again here. With high now hidden, low is the one shown target and wins with
    // order 1 against 2.
    host->Step(1);
    EXPECT_EQ(TutorialManager::targetGroupId, "G");
    EXPECT_EQ(Manager().bestOrderEndpoint.get(), endpoints.at("low").get());
    EXPECT_TRUE(Endpoint("low").cursorImage->isActiveAndEnabled());
    EXPECT_EQ(States(), "low+ high+");  // the closed one waits, on, for its panel

    // The new best target needs a frame of its own before it is lifted and its action hooked.
    host->Step(1);
    EXPECT_TRUE(Endpoint("low").pressActionHooked());
}

struct StaleCase {
    const char* name;
    friend void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }
    // With ends, this selects which of the three press actions gets hooked: play the next group,
    // end, or look at the group again.
    std::string next;
    bool ends;
};

class TutorialStaleAction : public TutorialTest, public ::testing::WithParamInterface<StaleCase> {};

// A target switched off without a press loses its press action: a later ordinary press
// of the control does its own job only.
TEST_P(TutorialStaleAction, ATargetTakenDownWithoutAPressLosesItsAction) {
    Build({.targets = {{.name = "t", .groups = {"G"}, .next = GetParam().next, .ends = GetParam().ends},
                       {.name = "o", .groups = {"Other"}, .where = Where::ClosedPanel},  // t stays in reach
                       {.name = "h", .groups = {"H"}}}});
    Manager().PlayTutorial("G");
    host->Step(1);
    ASSERT_TRUE(Endpoint("t").pressActionHooked());
    // The control's own listener and the tutorial's action.
    EXPECT_EQ(ButtonOf("t").onClick.listenerCount(), 2);

    Manager().PlayTutorial("Other");
    // Checked without a step, so the action must be gone as soon as the target is switched off.
    EXPECT_FALSE(Endpoint("t").pressActionHooked());
    EXPECT_EQ(ButtonOf("t").onClick.listenerCount(), 1);
    host->Step(1);

    // Emptied so that the check at the end shows whether the tap, or the frames after it, switched
    // any target.
    switches.clear();
    Tap("t");
    // Two frames leave room for an action that works with a delay, as the Reevaluate case would.
    host->Step(2);
    EXPECT_EQ(presses, "t ");
    EXPECT_EQ(TutorialManager::targetGroupId, "Other");
    EXPECT_EQ(States(), "t- o+ h-");
    EXPECT_TRUE(switches.empty());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialStaleAction,
                         ::testing::Values(StaleCase{"PlayNext", "H", false}, StaleCase{"End", "", true},
                                           StaleCase{"Reevaluate", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The overlay -----------------------------------------------------------------------------

// The overlay goes just below the control, the control and the lifted objects above it a
// frame later; only they take presses then; switching off puts every object back.
TEST_F(TutorialTest, TheOverlayDimsAllButTheLiftedControlAndLeavesTheHierarchyAsItWas) {
    // x belongs to no group and merely stands in the way of the overlay. Its panel comes before
    // that of t, so an overlay inside t's panel lies over it.
    Build({.targets = {{.name = "x"}, {.name = "t", .groups = {"G"}, .badgeAbove = true}}});
    Transform* panel = panels.at("t")->transform();
    Transform* control = controls.at("t")->transform();
    const Vector3 controlAt = control->position();
    ASSERT_EQ(control->GetSiblingIndex(), 1);  // after the panel's label
    ASSERT_EQ(badge->transform()->GetSiblingIndex(), 0);

    Manager().PlayTutorial("G");
    GameObject* overlay = Endpoint("t").fadeObject.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform()->parent(), panel);
    // The overlay takes the control's old index 1 and the control moves to 2. Later siblings are
    // drawn on top, so the control stays visible above the shade.
    EXPECT_EQ(overlay->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(control->GetSiblingIndex(), 2);
    EXPECT_EQ(overlay->rectTransform()->sizeDelta(), (Vector2{4000.0f, 4000.0f}));
    EXPECT_EQ(overlay->transform()->localScale(), Vector3::One());

    host->Step(1);
    // From this frame on the lifted objects are children of the overlay instead of standing beside
    // it.
    EXPECT_EQ(control->parent(), overlay->transform());
    EXPECT_EQ(badge->transform()->parent(), overlay->transform());
    EXPECT_LT(badge->transform()->GetSiblingIndex(), control->GetSiblingIndex());
    // Changing the parent must keep the place on screen; the tolerance allows for rounding when
    // the position is worked out again.
    EXPECT_NEAR(control->position().x, controlAt.x, 1e-3f);
    EXPECT_NEAR(control->position().y, controlAt.y, 1e-3f);

    Tap("x");  // under the overlay
    EXPECT_EQ(presses, "");
    EXPECT_EQ(events->Raycast(centres.at("x")), overlay);
    Tap("t");
    EXPECT_EQ(presses, "t ");

    // Takes t down. The checks follow without a step, so putting the objects back cannot wait for
    // a frame.
    Manager().PlayTutorial("");
    EXPECT_EQ(control->parent(), panel);
    EXPECT_EQ(control->GetSiblingIndex(), 1);
    // The label and the control; an overlay left behind would make it 3.
    EXPECT_EQ(panel->childCount(), 2);
    EXPECT_EQ(badge->transform()->parent(), canvas->transform());
    EXPECT_EQ(badge->transform()->GetSiblingIndex(), 0);
    EXPECT_FALSE(overlay->activeSelf());
    // The overlay is handed back to the pool inactive rather than destroyed, which keeps the
    // pointer valid for these checks.
    EXPECT_EQ(overlay->transform()->parent(), ResourceObjectPooler::instance->poolingObjectGroupParent->transform());
}

TEST_F(TutorialTest, TheSecondTutorialReusesThePooledOverlay) {
    Build({.targets = {{.name = "t", .groups = {"G"}}}});
    Manager().PlayTutorial("G");
    GameObject* first = Endpoint("t").fadeObject.get();
    host->Step(1);
    Manager().StopTutorial();

    Manager().PlayTutorial("G");
    EXPECT_EQ(Endpoint("t").fadeObject.get(), first);
    EXPECT_TRUE(first->activeSelf());
    // A second overlay made by the second play would raise this to 2.
    EXPECT_EQ(ResourceObjectPooler::instance->pooledObjects.size(), 1U);
    // The overlay in use hangs in the target's panel, so nothing waits under the pool's parent.
    EXPECT_EQ(ResourceObjectPooler::instance->poolingObjectGroupParent->transform()->childCount(), 0);
}

TEST_F(TutorialTest, AMissingOverlayTemplateShowsTheCursorAndSaysWhy) {
    Build({.targets = {{.name = "t", .groups = {"G"}}}});
    // Must come after Build, because BuildScene registers the template.
    Resources::Clear(true);  // the template goes
    const LogCapture log;
    Manager().PlayTutorial("G");
    host->Step(2);
    // Pointer on and overlay missing is the half-switched state that States() would show as "t?",
    // so both halves are checked by themselves.
    EXPECT_TRUE(Endpoint("t").cursorImage->enabled());
    EXPECT_FALSE(Endpoint("t").fadeObject);
    EXPECT_GE(log.Count(LogLevel::Error, "Cannot find target object from resources path"), 1);
}

// --- Scene reload ----------------------------------------------------------------------------

TEST_F(TutorialTest, ATutorialInProgressResumesAfterASceneReload) {
    Build({.targets = {{.name = "a", .groups = {"G"}, .order = 1}, {.name = "b", .groups = {"G"}, .order = 2}}});
    Manager().PlayTutorial("G");
    host->Step(1);
    const Ref<TutorialManager> before = TutorialManager::instance;
    const Ref<RecordingEndpoint> oldB = endpoints.at("b");

    // Runs the builder again, which also fills the fixture's maps with the new objects; from here
    // endpoints no longer leads to oldB.
    host->runtime().LoadScene("Test");
    ASSERT_NE(TutorialManager::instance, nullptr);
    EXPECT_FALSE(before);
    EXPECT_FALSE(oldB);
    EXPECT_EQ(TutorialManager::targetGroupId, "G");
    // No play is asked for after the reload: the new scene resumes from the static group id alone.
    EXPECT_EQ(States(), "a- b+");
    host->Step(1);
    EXPECT_TRUE(Endpoint("b").pressActionHooked());
}

TEST_F(TutorialTest, ATargetOutsideTheGroupInProgressSwitchesItselfOffWhenCreated) {
    Build({.targets = {{.name = "a", .groups = {"G"}}, {.name = "o", .groups = {"Other"}}}});
    Manager().PlayTutorial("G");
    host->runtime().LoadScene("Test");
    // BuildScene leaves the new pointer image enabled, so a target that did not switch itself off
    // would read "o?" here.
    EXPECT_EQ(States(), "a+ o-");
}

// --- Scroll targets --------------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
    ScrollPlan scroll;
    // The group to play, which is also the group of the pointing target p.
    const char* group;
    float position;
    bool warns;
};

class TutorialScroll : public TutorialTest, public ::testing::WithParamInterface<ScrollCase> {};

// The view scrolls to the position of the group playing; one it has no position for stays
// where it is and says so once. It wins the contest over a lower pointing target either way.
TEST_P(TutorialScroll, AScrollTargetScrollsToItsGroupsPosition) {
    const ScrollCase& c = GetParam();
    ScrollPlan plan = c.scroll;
    // Beats the order 1 of p, so the scroll target should win whether or not it has a position to
    // go to.
    plan.order = 5;
    Build({.targets = {{.name = "p", .groups = {c.group}, .order = 1}}, .scroll = plan});
    // Made after Build, so just the warnings of the play itself are counted.
    const LogCapture log;
    Manager().PlayTutorial(c.group);
    EXPECT_NEAR(scroll->GetComponent<ScrollRect>()->verticalNormalizedPosition(), c.position, 1e-4f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "TutorialScrollVertical"), c.warns ? 1 : 0);
    EXPECT_EQ(Manager().bestOrderEndpoint.get(), scroll.get());
    EXPECT_EQ(States(), "p-");
    // A scroll target can be the best without holding an overlay.
    EXPECT_FALSE(scroll->fadeObject);
}

// Each plan lists group ids, positions and the manager's groups. Playing B in SecondGroup finds B
// at index 1 and so 0.75. In NoPositionForTheGroup index 1 has no entry in a list of one, so the
// view stays at 1 and warns.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialScroll,
    ::testing::Values(ScrollCase{"FirstGroup", {{"A", "B"}, {0.25f, 0.75f}, {"A", "B"}}, "A", 0.25f, false},
                      ScrollCase{"SecondGroup", {{"A", "B"}, {0.25f, 0.75f}, {"A", "B"}}, "B", 0.75f, false},
                      ScrollCase{"GroupNotInItsList", {{"A", "B"}, {0.25f, 0.75f}, {"C"}}, "C", 1.0f, true},
                      ScrollCase{"NoPositionForTheGroup", {{"A", "B"}, {0.25f}, {"B"}}, "B", 1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The scene's pieces ----------------------------------------------------------------------

// What a scene builder gets: a cursor inside a control whose pointer passes presses to the
// control, and an overlay that takes the presses meant for what it covers.
TEST(TutorialTemplates, ACursorFromTheFactoryHighlightsItsControl) {
    // This test does not use the fixture, so it sets up and clears the shared state by itself.
    UseBuiltAssets();
    TutorialManager::targetGroupId.clear();
    // Declared outside the block, like the two references below, because the buttons' listeners
    // write to it for as long as the host lives.
    std::string presses;
    Ref<CursorEndpoint> endpoint;
    Ref<GameObject> elsewhere;
    {
        GameHost host([&] {
            GameObject::Create("Pool")->AddComponent<ResourceObjectPooler>();
            Brannoc::Reflection::UI::Tutorial::RegisterTutorialFadeTemplate();
            GameObject* canvas = GameObject::CreateUI("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->rectTransform()->Stretch();
            auto* manager = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
            struct Placed {
                const char* name;
                float bottom;
            };
            // Elsewhere covers y 200 to 300 and Control 1000 to 1100, both with x from 100 to 400.
            for (const Placed placed : {Placed{"Elsewhere", 200.0f}, Placed{"Control", 1000.0f}}) {
                GameObject* control = GameObject::CreateUI(placed.name, canvas->transform());
                control->rectTransform()->Place({0, 0}, {0, 0}, {100, placed.bottom}, {300, 100});
                control->AddComponent<Image>();
                control->AddComponent<Button>()->onClick.AddListener(
                    [&presses, name = std::string(placed.name)] { presses += name; });
                // Keeps the first control made, which is Elsewhere.
                elsewhere = elsewhere ? elsewhere : Ref<GameObject>(control);
            }
            endpoint = Brannoc::Reflection::UI::Tutorial::AddTutorialCursor(
                canvas->transform()->Find("Control"),
                {.cursorSprite = "Sprites/UI/White", .waveSprite = "Sprites/UI/White"});
            // The group ids and the manager's list are filled in here by hand, after the cursor
            // has been added.
            endpoint->groupIds = {"G"};
            endpoint->isEndClickPoint = true;
            manager->cursorGroups["G"].emplace_back(endpoint);
        });
        EventSystem events;
        // With no group in progress, a new cursor starts with its pointer and its wave off.
        EXPECT_FALSE(endpoint->cursorImage->enabled());
        EXPECT_FALSE(endpoint->waveAnimationObject->activeSelf());

        TutorialManager::instance->PlayTutorial("G");
        host.Step(1);
        EXPECT_TRUE(endpoint->waveAnimationObject->activeInHierarchy());
        auto* shade = endpoint->fadeObject->GetComponent<Image>();
        ASSERT_NE(shade, nullptr);
        EXPECT_TRUE(shade->sprite());
        // Nearly black, and with the alpha check below more than half opaque: it darkens what it
        // covers.
        EXPECT_LT(shade->color().r + shade->color().g + shade->color().b, 0.1f);
        EXPECT_GT(shade->color().a, 0.5f);

        // The middle of Elsewhere, which the overlay now covers, so its listener must stay silent.
        const Vector2 elsewhereAt{250, 250};
        events.PointerDown(elsewhereAt);
        events.PointerUp(elsewhereAt);
        EXPECT_EQ(presses, "");
        // The pointer hangs below the control's edge; a press on it is still the control's.
        const Vector2 pointerAt = endpoint->cursorImage->transform()->position().xy();
        // Makes sure the point lies outside the control's own rectangle; otherwise the press would
        // prove nothing about the pointer. The extra parentheses keep the commas in the braces
        // from splitting the macro's argument.
        ASSERT_FALSE((Rect{100, 1000, 300, 100}.Contains(pointerAt)));
        events.PointerDown(pointerAt);
        events.PointerUp(pointerAt);
        EXPECT_EQ(presses, "Control");
        // The target is an end point, so the press stops the tutorial without waiting for a step.
        EXPECT_EQ(TutorialManager::targetGroupId, "");
        EXPECT_TRUE(elsewhere);
    }
    // Runs after the block, when the host and its scene are gone.
    TutorialManager::targetGroupId.clear();
    Resources::Clear(true);
}

}  // namespace
