// Tab groups (selection, memory across scene loads, locked buttons, linked views), the
// sliding under tabs and their shade, the category buttons' styling, and the scene manager
// the tab memory relies on. Each test builds a small scene of its own and loads it as the
// game loads a scene, so that reloading it is a real scene load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assist/advanced_scene_manager.h"
#include "assist/audio_source_setting.h"
#include "assist/sound_manager.h"
#include "base/log.h"
#include "engine/audio/audio_system.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/scene.h"
#include "engine/resources/resources.h"
#include "engine/widgets/button.h"
#include "scene/sound_builder.h"
#include "support/built_assets.h"
#include "support/game_host.h"
#include "ui/tabs/openned_tab_save_loader.h"
#include "ui/tabs/tab_group.h"
#include "ui/tabs/tab_select_button.h"
#include "ui/tabs/tab_view_item.h"
#include "ui/tabs/under_tab.h"
#include "ui/tabs/under_tab_category_button.h"

using namespace Engine;
using Brannoc::Assist::AdvancedSceneManager;
using Brannoc::Assist::SoundManager;
using Brannoc::Reflection::UI::OpennedTabSaveLoader;
using Brannoc::Reflection::UI::TabGroup;
using Brannoc::Reflection::UI::TabSelectButton;
using Brannoc::Reflection::UI::TabViewItem;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::UnderTabCategoryButton;

namespace {

constexpr const char* kClick = "Sounds/SFX/ButtonClick";
constexpr const char* kPop = "Sounds/SFX/pop";
// At 60 frames a second a slide takes 18 frames, so stepping 20 leaves it finished with two to
// spare.
constexpr int kSlideFrames = 20;  // a little over the 0.3 s of a slide, at 60 frames a second

// A select button that records what the group tells it, can be locked, and counts the
// presses that reach its own SelectTab.
class RecordingButton : public TabSelectButton {
public:
    // Each value is kept in the order it came, so a test can check the exact run of calls and not
    // just the last state.
    std::vector<bool> statuses;
    // Read afresh whenever the condition is asked, so a test can lock or unlock the button in the
    // middle of a scene.
    bool open = true;
    int presses = 0;
    int refusals = 0;

    void SelectTab() override {
        // Counted before the base runs, so a press that the condition then refuses still counts;
        // RefusedPressRunsOnlyTheRefusal expects one press and one refusal.
        ++presses;
        TabSelectButton::SelectTab();
    }
    bool OpenTabCondition() override { return open; }
    void OnOpenTabFailedByCondition() override { ++refusals; }
    // Only records: the base version is not called, so a status change has no other effect on
    // these buttons.
    void OnChangedSelectedStatus(bool selected) override { statuses.push_back(selected); }
};

class RecordingView : public TabViewItem {
public:
    std::vector<bool> statuses;

    // Unlike RecordingButton, this passes the change on to the base, because the tests also look
    // at which views are shown and at the views linked to this one.
    void OnChangedSelectedStatus(bool status) override {
        statuses.push_back(status);
        TabViewItem::OnChangedSelectedStatus(status);
    }
};

class CountingTab : public UnderTab {
public:
    // Goes up with each UpdateUI; UnderTabSlides compares it with the number of ShowTab calls.
    int updates = 0;
    void UpdateUI() override { ++updates; }
};

// Says whether a scene load was in progress when its object was torn down.
class LoadProbe : public Component {
public:
    // Static because the probe dies with its scene and the record has to outlive it. The fixture's
    // constructor empties it, so entries from one test do not reach the next.
    static inline std::vector<bool> loadingSeen;

protected:
    void OnDisable() override {
        // The null check comes first, so a probe torn down with no scene manager around records
        // false instead of reading through a null pointer.
        loadingSeen.push_back(AdvancedSceneManager::instance != nullptr &&
                              AdvancedSceneManager::instance->isLoadingScene);
    }
};

// The managers a game scene starts with, as root objects; a reloaded scene builds them
// again and the copies remove themselves.
void BuildManagers(bool withSceneManager) {
    RegisterSoundTemplates();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // Left out by the cases that check how tab memory behaves with no scene manager at all.
    if (withSceneManager) GameObject::Create("SceneManager")->AddComponent<AdvancedSceneManager>();
}

// The name is part of every lookup path such as "Canvas/Tabs/View0", so it cannot change without
// them.
Transform* Canvas() { return GameObject::CreateUI("Canvas")->transform(); }

// "Canvas/Tabs" with tabs Button<i> (a RecordingButton) and View<i> (a RecordingView).
TabGroup* BuildGroup(Transform* canvas, int tabs, int defaultTab) {
    GameObject* go = GameObject::CreateUI("Tabs", canvas);
    auto* group = go->AddComponent<TabGroup>();
    // Set after AddComponent and still honoured: a group built with 1 has tab 1 selected once the
    // load is over, so the tests rely on the group setting itself up after the builder has filled
    // it in.
    group->defaultTabIndex = defaultTab;
    for (int i = 0; i < tabs; ++i) {
        GameObject* buttonObject = GameObject::CreateUI("Button" + std::to_string(i), go->transform());
        // The Button goes on before the component that answers its presses; the other builders of
        // select buttons here keep the same order.
        buttonObject->AddComponent<Button>();
        auto* button = buttonObject->AddComponent<RecordingButton>();
        auto* view = GameObject::CreateUI("View" + std::to_string(i), go->transform())->AddComponent<RecordingView>();
        // The inner braces are a list, since one view can have several buttons. The position in
        // tabButtonViewList is the tab's index, so Button<i>, View<i> and SelectTab(i) all mean
        // the same tab.
        group->tabButtonViewList.push_back({{button}, view});
    }
    return group;
}

// A headless host with no sound device and the built sounds; the test loads its own
// scene "Tabs".
class TabsTest : public ::testing::Test {
protected:
    // Declared before host, so it is built first and destroyed last: the host never runs without
    // an audio system.
    std::unique_ptr<AudioSystem> audio = std::make_unique<AudioSystem>(AudioSettings{.noSound = true});
    GameHost host;

    TabsTest() {
        UseBuiltAssets();
        Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
        // Tab memory, the open under tab and the clip cache are static and would carry over
        // between tests in one process. A remembered tab left here could win over the default that
        // the next test expects.
        OpennedTabSaveLoader::opennedTabs.clear();
        UnderTab::openedTab.reset();
        LoadProbe::loadingSeen.clear();
    }
    ~TabsTest() override {
        // A destructor's body runs before the members go, so this clean-up happens while the host
        // and the audio system still exist.
        OpennedTabSaveLoader::opennedTabs.clear();
        Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
        Resources::Clear(true);
    }

    void Load(std::function<void()> build) {
        // The builder stays registered under "Tabs" and runs again on each reload, so anything it
        // captures by reference must last until the test's final load.
        host.runtime().RegisterScene("Tabs", std::move(build));
        host.runtime().LoadScene("Tabs");
    }

    // Looked up anew on each call: a reload destroys the old group, and a pointer kept from before
    // it would dangle. ViewShown and ButtonOf do the same.
    TabGroup* Group() { return host.Find("Canvas/Tabs")->GetComponent<TabGroup>(); }
    bool ViewShown(int i) { return host.Find("Canvas/Tabs/View" + std::to_string(i))->activeSelf(); }
    RecordingButton* ButtonOf(int i) {
        return host.Find("Canvas/Tabs/Button" + std::to_string(i))->GetComponent<RecordingButton>();
    }
    // Exactly view `selected` shown (none for -1).
    void ExpectSelected(int selected, int tabs) {
        // The index is checked along with the views, so a group whose record has drifted from what
        // is on screen fails as well.
        EXPECT_EQ(Group()->prevSelectedTabIndex, selected);
        for (int i = 0; i < tabs; ++i) EXPECT_EQ(ViewShown(i), i == selected) << "view " << i;
    }
    // Sources started for a clip so far: the manager numbers each new one.
    static int Plays(const char* clip) {
        const auto& counter = SoundManager::instance->audioIdCounter;
        // A clip that has started no source has no entry in the map, which counts as 0.
        auto found = counter.find(clip);
        return found == counter.end() ? 0 : found->second;
    }
};

// --- memory across scene loads ----------------------------------------------------------------

enum class Away { ReloadByManager, ReloadByManagerInFrame, ReloadByRuntime, HideAndShow };

struct MemoryCase {
    const char* name;
    // googletest finds this function through the argument's type and prints the case's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }
    bool withSceneManager;
    Away away;
    // The tab expected after the return: 2 is the remembered one, 1 the default.
    int reopens;
};

class TabMemory : public TabsTest, public ::testing::WithParamInterface<MemoryCase> {};

// Default tab 1, the player picks tab 2, then the group goes away and comes back.
TEST_P(TabMemory, ReopensTheRememberedOrDefaultTab) {
    const MemoryCase& c = GetParam();
    // c refers to the parameter googletest holds, not to a local copy, so the capture is still
    // good when a reload runs this builder again.
    Load([&c] {
        BuildManagers(c.withSceneManager);
        BuildGroup(Canvas(), 3, 1);
    });
    ExpectSelected(1, 3);
    // Moves off the default, so that afterwards a remembered tab (2) and a default one (1) can be
    // told apart.
    host.Press("Canvas/Tabs/Button2");
    ExpectSelected(2, 3);

    switch (c.away) {
        case Away::ReloadByManager:
            AdvancedSceneManager::instance->LoadScene("Tabs");
            break;
        case Away::ReloadByManagerInFrame: {
            bool asked = false;
            // Asks for the load from inside a frame, where it waits for the end of that frame
            // instead of happening at once. The asked flag keeps it to one request however often
            // the hook runs.
            const int hook = host.runtime().AddHook(FramePhase::Input, [&asked] {
                if (asked) return;
                asked = true;
                AdvancedSceneManager::instance->LoadScene("Tabs");
            });
            host.Step();
            // Removed before asked goes out of scope, because the hook holds a reference to it.
            host.runtime().RemoveHook(hook);
            break;
        }
        case Away::ReloadByRuntime:
            host.runtime().LoadScene("Tabs");
            break;
        case Away::HideAndShow:
            Group()->gameObject()->SetActive(false);
            // This second lookup is of a hidden group, so it depends on host.Find reaching
            // inactive objects, as ViewShown does too.
            Group()->gameObject()->SetActive(true);
            break;
    }
    // A load asked for within a frame keeps the manager's flag up until the next one, so this
    // frame brings all the cases to the same settled point.
    host.Step();
    ExpectSelected(c.reopens, 3);
    // The memory follows what was reopened: in the cases that fall back to the default, the
    // remembered 2 has given way to 1.
    EXPECT_EQ(OpennedTabSaveLoader::GetOpennedTab(Group()), c.reopens);
}

// The rows come down to one rule. With a manager whose loading flag is down, going away counts as
// being hidden in play and the default 1 opens. With the flag up, or with no manager to ask, tab 2
// comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabMemory,
    ::testing::Values(MemoryCase{"reload through the scene manager keeps tab 2", true, Away::ReloadByManager, 2},
                      MemoryCase{"reload asked for during a frame keeps tab 2", true, Away::ReloadByManagerInFrame, 2},
                      MemoryCase{"hidden during play reopens the default", true, Away::HideAndShow, 1},
                      // The runtime's own load does not raise the flag: it looks like play.
                      MemoryCase{"reload past the scene manager reopens the default", true, Away::ReloadByRuntime, 1},
                      MemoryCase{"without a scene manager a hidden group keeps tab 2", false, Away::HideAndShow, 2},
                      MemoryCase{"without a scene manager a reload keeps tab 2", false, Away::ReloadByRuntime, 2}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) {
        // googletest allows only letters, digits and underscores in a test name, so "hidden during
        // play reopens the default" becomes "hidden_during_play_reopens_the_default". Two cases
        // must still differ after this change.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast is needed because isalnum is undefined for a negative value, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// --- the scene manager --------------------------------------------------------------------------

TEST_F(TabsTest, SceneManagerIsOneInstanceKeptAcrossLoads) {
    Load([] { BuildManagers(true); });
    // This pointer can be kept across the load only because the manager's object is moved out of
    // the active scene, as the last check here shows.
    AdvancedSceneManager* first = AdvancedSceneManager::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AdvancedSceneManager::GetActiveSceneName(), "Tabs");

    // The second scene builds managers too, so that a copy really comes into being; without it,
    // finding no SceneManager in the active scene would prove nothing.
    host.runtime().RegisterScene("Other", [] { BuildManagers(true); });
    first->LoadScene("Other");
    EXPECT_EQ(AdvancedSceneManager::instance, first);
    EXPECT_EQ(AdvancedSceneManager::GetActiveSceneName(), "Other");
    // The copy the new scene built is gone; only the kept one remains.
    EXPECT_EQ(host.runtime().activeScene()->Find("SceneManager"), nullptr);
    EXPECT_NE(host.runtime().dontDestroyScene()->Find("SceneManager"), nullptr);
}

struct LoadFlagCase {
    const char* name;
    friend void PrintTo(const LoadFlagCase& c, std::ostream* os) { *os << c.name; }
    bool inFrame;
    const char* scene;
    // False for a name that was never registered: the current scene then stays, and one error is
    // logged.
    bool loads;
};

class SceneLoadFlag : public TabsTest, public ::testing::WithParamInterface<LoadFlagCase> {};

// Set while the old scene is torn down, clear once the load is over, and never left set
// by a load that does not happen.
TEST_P(SceneLoadFlag, CoversTheTearDownOnly) {
    const LoadFlagCase& c = GetParam();
    Load([] {
        BuildManagers(true);
        GameObject::Create("Probe")->AddComponent<LoadProbe>();
    });
    LogCapture log;
    // Stays valid through a reload of "Tabs", since the first manager is kept and the copy built
    // by the reload removes itself.
    AdvancedSceneManager* manager = AdvancedSceneManager::instance;
    if (c.inFrame) {
        bool asked = false;
        const int hook = host.runtime().AddHook(FramePhase::Input, [&] {
            if (asked) return;
            asked = true;
            manager->LoadScene(c.scene);
        });
        host.Step();
        host.runtime().RemoveHook(hook);
    } else {
        manager->LoadScene(c.scene);
    }
    // After a load asked for in a frame the flag is still up when that frame ends, so one more
    // frame has to pass before it can be expected down.
    host.Step();
    EXPECT_FALSE(manager->isLoadingScene);
    // A load gives exactly one entry: the old scene's probe, torn down with the flag up. The probe
    // built by the reload is still enabled and has recorded nothing. For an unknown scene nothing
    // is torn down, so the list stays empty.
    EXPECT_EQ(LoadProbe::loadingSeen, c.loads ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(log.Count(LogLevel::Error, "No scene named"), c.loads ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoadFlag,
                         ::testing::Values(LoadFlagCase{"at once", false, "Tabs", true},
                                           LoadFlagCase{"at the end of a frame", true, "Tabs", true},
                                           LoadFlagCase{"unknown scene", false, "Nowhere", false},
                                           LoadFlagCase{"unknown scene in a frame", true, "Nowhere", false}),
                         [](const ::testing::TestParamInfo<LoadFlagCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST_F(TabsTest, LoadAskedForInAFrameStaysFlaggedUntilTheNextFrame) {
    Load([] { BuildManagers(true); });
    AdvancedSceneManager* manager = AdvancedSceneManager::instance;
    bool asked = false;
    const int hook = host.runtime().AddHook(FramePhase::Input, [&] {
        if (asked) return;
        asked = true;
        manager->LoadScene("Tabs");
    });
    // The hook asks early in this frame and the load is carried out at its end, so the step
    // returns with the new scene in place.
    host.Step();
    host.runtime().RemoveHook(hook);
    // The new scene is built, but nothing has run a frame in it yet.
    EXPECT_TRUE(manager->isLoadingScene);
    host.Step();
    EXPECT_FALSE(manager->isLoadingScene);
}

// --- selection ---------------------------------------------------------------------------------

TEST_F(TabsTest, SetUpTellsEveryButtonFalseAndHidesEveryView) {
    Load([] {
        BuildManagers(true);
        // With no default tab, only what the set-up itself sends is recorded: a single false to
        // each button.
        BuildGroup(Canvas(), 3, -1);
    });
    ExpectSelected(-1, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ButtonOf(i)->statuses, std::vector<bool>{false}) << "button " << i;
        EXPECT_EQ(ButtonOf(i)->targetTabGroup.get(), Group());
    }
    host.Press("Canvas/Tabs/Button1");
    ExpectSelected(1, 3);
    // Selecting the selected tab again tells it false, then true.
    host.Press("Canvas/Tabs/Button1");
    // In order: false from the set-up, true from the first press, then false and true from the
    // second.
    EXPECT_EQ(ButtonOf(1)->statuses, (std::vector<bool>{false, true, false, true}));
    // Button 0 was never selected, so choosing tab 1 sends it nothing: a selection tells the
    // button being left and the button being chosen, not the whole row.
    EXPECT_EQ(ButtonOf(0)->statuses, std::vector<bool>{false});
    ExpectSelected(1, 3);
}

TEST_F(TabsTest, RefusedPressRunsOnlyTheRefusal) {
    Load([] {
        BuildManagers(true);
        TabGroup* group = BuildGroup(Canvas(), 2, 0);
        // The list holds the buttons by their base type; the cast down is valid because BuildGroup
        // puts only RecordingButtons in it.
        auto* locked = static_cast<RecordingButton*>(group->tabButtonViewList[1].tabButtons[0].get());
        locked->open = false;
        GameObject* lock = GameObject::CreateUI("Lock", locked->transform());
        locked->lockedImage = lock->AddComponent<Image>();
        // Starts hidden, so finding it shown after the load proves that the group switched it on
        // for the locked button.
        lock->SetActive(false);
    });
    GameObject* lock = host.Find("Canvas/Tabs/Button1/Lock");
    EXPECT_TRUE(lock->activeSelf());  // the group's switch-on brings the locks up to date
    RecordingButton* locked = ButtonOf(1);
    // Copies, not references: they have to keep the state from before the press for the comparison
    // after it.
    const std::vector<bool> before0 = ButtonOf(0)->statuses;
    const std::vector<bool> before1 = locked->statuses;

    host.Press("Canvas/Tabs/Button1");
    EXPECT_EQ(locked->presses, 1);  // the press reached the subclass's own SelectTab
    EXPECT_EQ(locked->refusals, 1);
    EXPECT_EQ(ButtonOf(0)->statuses, before0);
    EXPECT_EQ(locked->statuses, before1);
    ExpectSelected(0, 2);
    EXPECT_EQ(OpennedTabSaveLoader::GetOpennedTab(Group()), 0);

    // Unlocked, the picture waits for the group's refresh; the press works at once.
    locked->open = true;
    EXPECT_TRUE(lock->activeSelf());
    // Changing the condition alone leaves the picture as it was; this call asks the buttons again
    // and hides the lock now that open is true.
    Group()->UpdateButtonLockStatus();
    EXPECT_FALSE(lock->activeSelf());
    host.Press("Canvas/Tabs/Button1");
    EXPECT_EQ(locked->refusals, 1);
    ExpectSelected(1, 2);
}

struct DeselectCase {
    const char* name;
    friend void PrintTo(const DeselectCase& c, std::ostream* os) { *os << c.name; }
    // Makes one call on the group that should leave no tab selected; stray is a button that is in
    // no group's list.
    std::function<void(TabGroup&, const TabSelectButton& stray)> select;
    // How many "there is no tab" warnings the call should log: one for an index that is out of
    // range, none for a plain request to deselect.
    int warnings;
};

class Deselects : public TabsTest, public ::testing::WithParamInterface<DeselectCase> {};

TEST_P(Deselects, FromTabOne) {
    Load([] {
        BuildManagers(true);
        // Starts from a selected tab, so that deselecting is a change that can be seen in the
        // views, the button and the memory.
        BuildGroup(Canvas(), 3, 1);
        GameObject* stray = GameObject::CreateUI("Stray");
        stray->AddComponent<Button>();
        stray->AddComponent<RecordingButton>();
    });
    const TabSelectButton* stray = host.Find("Stray")->GetComponent<RecordingButton>();
    ExpectSelected(1, 3);
    LogCapture log;
    GetParam().select(*Group(), *stray);
    ExpectSelected(-1, 3);
    // back() needs a filled list, and it has one: the set-up and the default selection have both
    // reported to this button by now.
    EXPECT_EQ(ButtonOf(1)->statuses.back(), false);
    // Having nothing selected is remembered like any other choice, as -1.
    EXPECT_EQ(OpennedTabSaveLoader::GetOpennedTab(Group()), -1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "there is no tab"), GetParam().warnings);
}

// With three tabs the valid indices are 0 to 2, and -1 means none, so it is silent. 3 is the first
// past the end and -2 the first below -1; both warn and still end with nothing selected. A button
// that is unlisted or null deselects without a warning from the group.
INSTANTIATE_TEST_SUITE_P(
    Cases, Deselects,
    ::testing::Values(
        DeselectCase{"none", [](TabGroup& g, const TabSelectButton&) { g.SelectTab(-1); }, 0},
        DeselectCase{"unlisted_button", [](TabGroup& g, const TabSelectButton& s) { g.SelectTab(&s); }, 0},
        DeselectCase{
            "no_button",
            [](TabGroup& g, const TabSelectButton&) { g.SelectTab(static_cast<const TabSelectButton*>(nullptr)); }, 0},
        DeselectCase{"index_past_the_end", [](TabGroup& g, const TabSelectButton&) { g.SelectTab(3); }, 1},
        DeselectCase{"negative_index", [](TabGroup& g, const TabSelectButton&) { g.SelectTab(-2); }, 1}),
    [](const ::testing::TestParamInfo<DeselectCase>& info) { return std::string(info.param.name); });

// A press on a stray button (in no group's list) selects nothing and says why.
TEST_F(TabsTest, ButtonOfNoGroupSelectsNothing) {
    Load([] {
        BuildManagers(true);
        GameObject* stray = GameObject::CreateUI("Stray");
        stray->AddComponent<Button>();
        stray->AddComponent<RecordingButton>();
    });
    LogCapture log;
    host.Press("Stray");
    EXPECT_EQ(log.Count(LogLevel::Warning, "in no tab group's list"), 1);
}

// --- linked views ------------------------------------------------------------------------------

// Tab 0's view links A, A links B; tab 1 has a view of its own.
TEST_F(TabsTest, LinkedViewsChainThreeDeep) {
    Load([] {
        BuildManagers(true);
        Transform* canvas = Canvas();
        TabGroup* group = BuildGroup(canvas, 2, -1);
        auto* a = GameObject::CreateUI("LinkA", canvas)->AddComponent<RecordingView>();
        auto* b = GameObject::CreateUI("LinkB", canvas)->AddComponent<RecordingView>();
        // The linked views are in no tab of the group, so they are hidden by hand; otherwise
        // seeing them after the press would not show that the link worked.
        a->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
        group->tabButtonViewList[0].tabView->linking = {a};
        a->linking = {b};
    });
    GameObject* a = host.Find("Canvas/LinkA");
    GameObject* b = host.Find("Canvas/LinkB");
    host.Press("Canvas/Tabs/Button0");
    EXPECT_TRUE(ViewShown(0));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    host.Press("Canvas/Tabs/Button1");
    ExpectSelected(1, 2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Views, unlike buttons, are not told false at set-up, so the list opens with the true from
    // Button0's press. B is two links away and still hears each change once.
    EXPECT_EQ(b->GetComponent<RecordingView>()->statuses, (std::vector<bool>{true, false}));
}

struct LinkShape {
    const char* name;
    friend void PrintTo(const LinkShape& s, std::ostream* os) { *os << s.name; }
    int views;
    // Indices into the views the test builds, so {2, 0} makes View2 link back to View0.
    std::vector<std::pair<int, int>> links;  // from -> to
    bool cycle;
};

class LinkCycles : public TabsTest, public ::testing::WithParamInterface<LinkShape> {};

// View 0 is the tab's view; the others hang off it through the links.
TEST_P(LinkCycles, CheckFindsTheCycleAndAChangeReachesEachViewOnce) {
    const LinkShape& shape = GetParam();
    Load([&shape] {
        BuildManagers(true);
        GameObject* go = GameObject::CreateUI("Tabs", Canvas());
        auto* group = go->AddComponent<TabGroup>();
        std::vector<RecordingView*> views;
        for (int i = 0; i < shape.views; ++i) {
            views.push_back(
                GameObject::CreateUI("View" + std::to_string(i), go->transform())->AddComponent<RecordingView>());
            // View 0 belongs to the tab; the rest are reached only through links and start hidden
            // by hand.
            if (i > 0) views.back()->gameObject()->SetActive(false);
        }
        // Links are added once all the views exist, since they can point forward, as 0 to 1 does,
        // or back, as 2 to 0 does.
        for (auto [from, to] : shape.links) views[from]->linking.emplace_back(views[to]);
        // The tab has no button at all, so the test selects it by index.
        group->tabButtonViewList.push_back({{}, views[0]});
    });
    const auto* first = host.Find("Canvas/Tabs/View0")->GetComponent<RecordingView>();
    EXPECT_EQ(TabViewItem::HasLinkCycle(*first), shape.cycle);

    // On the shapes with a cycle this also shows that following the links comes to an end, since a
    // view already told of the change is not told again.
    Group()->SelectTab(0);
    Group()->SelectTab(-1);
    for (int i = 0; i < shape.views; ++i) {
        const auto* view = host.Find("Canvas/Tabs/View" + std::to_string(i))->GetComponent<RecordingView>();
        EXPECT_EQ(view->statuses, (std::vector<bool>{true, false})) << "view " << i;
        EXPECT_FALSE(view->gameObject()->activeSelf()) << "view " << i;
    }
}

// The diamond reaches view 3 by two routes without ever coming round, so meeting a view twice is
// not enough to call it a cycle. In loop_further_down the links run 0, 1, 2, 1 and never return to
// view 0, so watching for the starting view alone would not find it.
INSTANTIATE_TEST_SUITE_P(Shapes, LinkCycles,
                         ::testing::Values(LinkShape{"chain", 3, {{0, 1}, {1, 2}}, false},
                                           LinkShape{"diamond", 4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, false},
                                           LinkShape{"self", 1, {{0, 0}}, true},
                                           LinkShape{"back_to_the_start", 3, {{0, 1}, {1, 2}, {2, 0}}, true},
                                           LinkShape{"loop_further_down", 3, {{0, 1}, {1, 2}, {2, 1}}, true}),
                         [](const ::testing::TestParamInfo<LinkShape>& info) { return std::string(info.param.name); });

TEST_F(TabsTest, GroupWarnsOfALinkCycleAtSetUp) {
    // Set before the load, because the warning comes out while the scene is being set up.
    LogCapture log;
    Load([] {
        BuildManagers(true);
        Transform* canvas = Canvas();
        TabGroup* group = BuildGroup(canvas, 1, -1);
        auto* a = GameObject::CreateUI("LinkA", canvas)->AddComponent<TabViewItem>();
        TabViewItem* view = group->tabButtonViewList[0].tabView.get();
        // The tab's view links to LinkA and LinkA links back, the shortest loop between two views;
        // it has to give one warning for the group, not one for each view in it.
        view->linking = {a};
        a->linking = {view};
    });
    EXPECT_EQ(log.Count(LogLevel::Warning, "come back to a view"), 1);
}

// --- under tabs --------------------------------------------------------------------------------

// "Canvas/Panel" (a CountingTab) hidden at hideLocalY, with its shade "Canvas/Shade", a
// button bound to the tab as a scene binds it.
CountingTab* BuildUnderTab(Transform* canvas, const std::string& name) {
    // The paths follow from the name: "Panel" gives "Canvas/Panel" and "Canvas/PanelShade".
    GameObject* shade = GameObject::CreateUI(name + "Shade", canvas);
    auto* shadeButton = shade->AddComponent<Button>();
    shade->SetActive(false);
    GameObject* panel = GameObject::CreateUI(name, canvas);
    auto* tab = panel->AddComponent<CountingTab>();
    tab->backPanel = shade;
    // Placed at the hidden height, so that the first rise covers the full way from -100 to 880,
    // the 980 units that the easing checks work with.
    panel->transform()->set_localPosition({0.0f, tab->hideLocalY, 0.0f});
    panel->SetActive(false);
    // The cast gives the object the same type as the class in the member pointer, UnderTab, and
    // not the derived CountingTab.
    shadeButton->onClick.AddListener(static_cast<UnderTab*>(tab), &UnderTab::TouchBackPanel);
    return tab;
}

enum class Slide { Show, Hide };

struct SlideCase {
    const char* name;
    friend void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::pair<Slide, int>> steps;  // each followed by that many frames
    bool shown;
    float y;
};

class UnderTabSlides : public TabsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(UnderTabSlides, EndsWhereTheLastCallSends) {
    Load([] {
        BuildManagers(true);
        BuildUnderTab(Canvas(), "Panel");
    });
    auto* tab = host.Find("Canvas/Panel")->GetComponent<CountingTab>();
    int shows = 0;
    for (auto [slide, frames] : GetParam().steps) {
        if (slide == Slide::Show) {
            tab->ShowTab();
            ++shows;
        } else {
            tab->HideTab();
        }
        // A count of 6 stops partway through a slide, so the next call interrupts it; kSlideFrames
        // lets it finish first.
        host.Step(frames);
    }
    const SlideCase& c = GetParam();
    EXPECT_EQ(tab->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(host.Find("Canvas/PanelShade")->activeSelf(), c.shown);
    EXPECT_FLOAT_EQ(tab->transform()->localPosition().y, c.y);
    // A shown tab is the open one and a hidden tab leaves none open, even when the hide came in
    // the middle of the rise.
    EXPECT_EQ(UnderTab::openedTab.get(), c.shown ? tab : nullptr);
    // Each ShowTab refreshes the contents once, including one that turns a fall around; HideTab
    // adds none.
    EXPECT_EQ(tab->updates, shows);
}

// kSlideFrames is a little over the 0.3 s of a slide; 6 frames are a third of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnderTabSlides,
    ::testing::Values(
        SlideCase{"shown", {{Slide::Show, kSlideFrames}}, true, 880.0f},
        SlideCase{"shown_then_hidden", {{Slide::Show, kSlideFrames}, {Slide::Hide, kSlideFrames}}, false, -100.0f},
        SlideCase{"hidden_within_the_rise", {{Slide::Show, 6}, {Slide::Hide, kSlideFrames}}, false, -100.0f},
        SlideCase{"shown_within_the_fall",
                  {{Slide::Show, kSlideFrames}, {Slide::Hide, 6}, {Slide::Show, kSlideFrames}},
                  true,
                  880.0f}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

// The rise overshoots and settles (out-back); the fall eases out (out-quart); only the
// hide pops.
TEST_F(TabsTest, UnderTabEasesAndPops) {
    Load([] {
        BuildManagers(true);
        BuildUnderTab(Canvas(), "Panel");
    });
    auto* tab = host.Find("Canvas/Panel")->GetComponent<CountingTab>();
    tab->ShowTab();
    // Six frames are 0.1 s, a third of the slide. The rise starts at -100, so the height is -100 +
    // 0.9558 * 980, about 836.7.
    host.Step(6);
    // Out-back at a third: 1 + 2.70158 (-2/3)^3 + 1.70158 (-2/3)^2 = 0.9558 of the 980.
    EXPECT_NEAR(tab->transform()->localPosition().y, 836.7f, 0.5f);
    float highest = 0.0f;
    // Stepped one frame at a time, because the peak falls within the slide and is gone by its last
    // frame. Six frames have already run, so the count goes on from there.
    for (int i = 6; i < kSlideFrames; ++i) {
        host.Step();
        highest = std::max(highest, tab->transform()->localPosition().y);
    }
    // Out-back goes about a tenth of the way past its end: 98 of the 980, so close to 978. A curve
    // without an overshoot would stay at or below 880.
    EXPECT_GT(highest, 960.0f);
    EXPECT_FLOAT_EQ(tab->transform()->localPosition().y, 880.0f);
    EXPECT_EQ(Plays(kPop), 0);

    tab->HideTab();
    // Checked before any frame has run: the pop belongs to the call itself, not to the end of the
    // slide.
    EXPECT_EQ(Plays(kPop), 1);
    // The fall starts at 880, so after a third of it the height is 880 - 0.8025 * 980, about 93.6.
    host.Step(6);
    // Out-quart at a third: 1 - (2/3)^4 = 0.8025 of the way down.
    EXPECT_NEAR(tab->transform()->localPosition().y, 93.5f, 0.5f);
}

TEST_F(TabsTest, TouchOnTheShadeHidesTheShownTab) {
    Load([] {
        BuildManagers(true);
        BuildUnderTab(Canvas(), "Panel");
    });
    auto* tab = host.Find("Canvas/Panel")->GetComponent<CountingTab>();
    tab->ShowTab();
    host.Step(kSlideFrames);
    host.Press("Canvas/PanelShade");
    // The shade and the open tab are cleared at once, while the panel stays active until its slide
    // is over, so it is checked only after the frames below.
    EXPECT_FALSE(host.Find("Canvas/PanelShade")->activeSelf());
    EXPECT_EQ(UnderTab::openedTab.get(), nullptr);
    host.Step(kSlideFrames);
    EXPECT_FALSE(tab->gameObject()->activeSelf());
    EXPECT_EQ(Plays(kPop), 1);
}

// Two under tabs up at once. Hiding the lower one leaves the upper one the one the shades
// close; hiding the upper one leaves the lower shade up with no open tab, and it closes its
// own tab.
TEST_F(TabsTest, ShadeWithNoOpenTabHidesItsOwnTab) {
    Load([] {
        BuildManagers(true);
        Transform* canvas = Canvas();
        BuildUnderTab(canvas, "Lower");
        BuildUnderTab(canvas, "Upper");
    });
    auto* lower = host.Find("Canvas/Lower")->GetComponent<CountingTab>();
    auto* upper = host.Find("Canvas/Upper")->GetComponent<CountingTab>();
    lower->ShowTab();
    upper->ShowTab();
    host.Step(kSlideFrames);
    // Upper was shown last and is the open tab, so hiding Lower must leave openedTab alone. No
    // frame runs before the next press, and the two falls share the frames that follow it.
    lower->HideTab();
    EXPECT_EQ(UnderTab::openedTab.get(), upper);
    host.Press("Canvas/UpperShade");
    host.Step(kSlideFrames);
    EXPECT_FALSE(lower->gameObject()->activeSelf());
    EXPECT_FALSE(upper->gameObject()->activeSelf());

    lower->ShowTab();
    upper->ShowTab();
    host.Step(kSlideFrames);
    upper->HideTab();
    host.Step(kSlideFrames);
    // Hiding the open tab does not hand the role back to Lower, although Lower is still up.
    EXPECT_EQ(UnderTab::openedTab.get(), nullptr);
    // An assertion that stops the test: if this shade were already hidden, pressing it would say
    // nothing about how it closes its own tab.
    ASSERT_TRUE(host.Find("Canvas/LowerShade")->activeSelf());
    host.Press("Canvas/LowerShade");
    host.Step(kSlideFrames);
    EXPECT_FALSE(lower->gameObject()->activeSelf());
    EXPECT_FALSE(host.Find("Canvas/LowerShade")->activeSelf());
    EXPECT_FLOAT_EQ(lower->transform()->localPosition().y, -100.0f);
}

// --- category buttons --------------------------------------------------------------------------

// Three category buttons "Canvas/Tabs/Category<i>" with an icon each, nothing selected.
void BuildCategories() {
    BuildManagers(true);
    GameObject* go = GameObject::CreateUI("Tabs", Canvas());
    auto* group = go->AddComponent<TabGroup>();
    for (int i = 0; i < 3; ++i) {
        GameObject* buttonObject = GameObject::CreateUI("Category" + std::to_string(i), go->transform());
        // A known resting size to measure from: selection raises the height from 100 to 150 and
        // leaves the width at 200.
        buttonObject->rectTransform()->set_sizeDelta({200.0f, 100.0f});
        buttonObject->AddComponent<Image>();
        buttonObject->AddComponent<Button>();
        auto* button = buttonObject->AddComponent<UnderTabCategoryButton>();
        button->iconImage = GameObject::CreateUI("Icon", buttonObject->transform());
        // These tabs have no view, so the group has to accept an empty one when it selects them.
        group->tabButtonViewList.push_back({{button}, {}});
    }
}

struct CategoryCase {
    const char* name;
    friend void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.name; }
    std::vector<int> selections;  // each given 0.25 s
    int selected;                 // the one styled as selected at the end; -1 none
    // One for each time a button is told it is selected; being told false makes no sound.
    int clicks;
};

class CategoryStyling : public TabsTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryStyling, SelectedGrowsLightensAndClicks) {
    const CategoryCase& c = GetParam();
    Load(BuildCategories);
    // Lets the styling from the set-up settle, so that any click it caused would be counted here
    // and not put down to the first selection.
    host.StepSeconds(0.25);
    EXPECT_EQ(Plays(kClick), 0);  // the set-up tells every button false: no click
    for (int index : c.selections) {
        // Rewound clicks restart the one live source; releasing it makes each click a new one.
        SoundManager::instance->StopAllByClipPath(kClick);
        Group()->SelectTab(index);
        // Gives the styling time to reach its final size, scale and colour before the next
        // selection or the checks.
        host.StepSeconds(0.25);
    }
    EXPECT_EQ(Plays(kClick), c.clicks);
    for (int i = 0; i < 3; ++i) {
        GameObject* button = host.Find("Canvas/Tabs/Category" + std::to_string(i));
        // With c.selected at -1 no index matches, so all three buttons are held to the resting
        // style.
        const bool selected = i == c.selected;
        const Vector2 size = button->rectTransform()->sizeDelta();
        EXPECT_NEAR(size.x, 200.0f, 1e-3f) << i;
        EXPECT_NEAR(size.y, selected ? 150.0f : 100.0f, 1e-3f) << i;
        const Vector3 scale = button->transform()->Find("Icon")->localScale();
        // The icon grows by the same factor as the button's height, 1.5, but on all its axes.
        for (float axis : {scale.x, scale.y, scale.z}) EXPECT_NEAR(axis, selected ? 1.5f : 1.0f, 1e-4f) << i;
        const Color colour = button->GetComponent<Image>()->color();
        const Color expected = selected ? Color{0.76f, 0.696f, 0.594f, 1.0f} : Color{0.311f, 0.294f, 0.268f, 1.0f};
        EXPECT_NEAR(colour.r, expected.r, 1e-4f) << i;
        EXPECT_NEAR(colour.g, expected.g, 1e-4f) << i;
        EXPECT_NEAR(colour.b, expected.b, 1e-4f) << i;
        EXPECT_NEAR(colour.a, 1.0f, 1e-4f) << i;
    }
}

// Reselecting tab 1 clicks twice because the group tells the button false and then true again. In
// {1, -1} only the first step selects a button, so there is one click, and the button must return
// to its resting style.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryStyling,
    ::testing::Values(CategoryCase{"nothing_selected", {}, -1, 0}, CategoryCase{"tab_2", {2}, 2, 1},
                      CategoryCase{"tab_1_then_tab_2", {1, 2}, 2, 2}, CategoryCase{"reselected", {1, 1}, 1, 2},
                      CategoryCase{"deselected", {1, -1}, -1, 1}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

}  // namespace
