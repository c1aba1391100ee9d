// The tree chart widget: line geometry, the single-chain authoring, which nodes draw and
// colour lines, the panel of each node state, and the refresh when the chart is enabled.
// Each test lays out a small canvas of nodes under an item group beside a line group.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/math.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "support/game_host.h"
#include "ui/tree/tree_line_item.h"
#include "ui/tree/tree_line_line.h"
#include "ui/tree/tree_line_manager.h"

using namespace Engine;

namespace {

// The key joins two places: the constructor registers a factory under it, and Wire gives it to a
// manager as its line template. One test swaps in an unregistered name to provoke the lookup
// error.
constexpr const char* kLineTemplate = "Prefabs/TestTreeLine";
constexpr Color kLit{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kDim{0.3f, 0.3f, 0.3f, 1.0f};
// Half-transparent white. It serves both as the colour expected on the panel and icon of a locked
// node and as the stale colour a node starts with before Init.
constexpr Color kLocked{1.0f, 1.0f, 1.0f, 0.5f};

// A node whose answers the test sets.
class TestItem : public TreeLineItem {
public:
    bool bought = false;
    bool canBuy = false;
    bool GetIsBought() const override { return bought; }
    bool GetCanBuy() const override { return canBuy; }
};

// A chart with one manager instance that its nodes reach without their own field, and whose
// refresh is counted.
class InstanceManager : public TreeLineManager {
public:
    // Being static, the pointer outlives the test that sets it, so a test has to put it back to
    // null before its canvas goes away. While it is null, InstanceItem reports no line manager.
    static inline InstanceManager* instance = nullptr;
    int refreshed = 0;
    // Counts the call and then does the panel update itself, so a test can tell how many nodes one
    // refresh reached.
    void RefreshItem(TreeLineItem& item) override {
        ++refreshed;
        item.UpdatePanelImage();
    }
};

class InstanceItem : public TestItem {
public:
    TreeLineManager* GetLineManager() const override { return InstanceManager::instance; }
};

// Builds a fresh canvas with a line group, an item group and a wired manager for each test. A test
// adds nodes, links them through prevItems, calls a draw method on the manager and then inspects
// the lines found under the line group.
class TreeTest : public ::testing::Test {
protected:
    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    GameHost host;
    // Read by the template lambda at the moment a line is made, so changing it affects lines drawn
    // afterwards.
    Vector2 linePivot{0.0f, 0.5f};  // the starting end, as line pictures are drawn
    GameObject* canvas = nullptr;
    RectTransform* lineGroup = nullptr;
    RectTransform* itemGroup = nullptr;
    TreeLineManager* manager = nullptr;

    TreeTest() {
        // The lambda captures the fixture itself, so the registered template must not be used once
        // this fixture is gone.
        Resources::RegisterTemplate(kLineTemplate, [this](Transform* parent) {
            GameObject* go = GameObject::CreateUI("Line", parent);
            // The 10 by 8 size is a starting shape. Drawing replaces the width with the distance
            // between the nodes, while the geometry tests expect the height of 8 to survive.
            go->rectTransform()->Place({0.5f, 0.5f}, linePivot, {0, 0}, {10, 8});
            go->AddComponent<Image>();
            auto* line = go->AddComponent<TreeLineLine>();
            line->activatedColor = kLit;
            line->unactivatedColor = kDim;
            return go;
        });
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800});
        lineGroup = GameObject::CreateUI("Lines", canvas->transform())->rectTransform();
        itemGroup = GameObject::CreateUI("Items", canvas->transform())->rectTransform();
        manager = canvas->AddComponent<TreeLineManager>();
        Wire(*manager);
    }
    // The body runs before the members are destroyed, so resources are cleared while the host is
    // still alive.
    ~TreeTest() override { Resources::Clear(true); }

    // Kept apart from the constructor so that a second manager on the same canvas can be pointed
    // at the same groups and template.
    void Wire(TreeLineManager& m) const {
        m.lineGroup = lineGroup;
        m.itemGroup = itemGroup;
        m.lineTemplate = kLineTemplate;
    }

    // Creates a node under the item group with its panel on the node and its icon on a child
    // object. Sibling order follows the order of the calls, which the chain test relies on for
    // numbering. An empty id still leaves itemId empty; just the object's name falls back to
    // "Node".
    template <class Item = TestItem>
    Item* AddNode(Vector2 at, const std::string& id = {}, Vector2 size = {100, 100}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::CreateUI(id.empty() ? "Node" : id, itemGroup);
        go->rectTransform()->Place({0.5f, 0.5f}, pivot, at, size);
        auto* item = go->AddComponent<Item>();
        item->itemId = id;
        item->panelImage = go->AddComponent<Image>();
        item->iconImage = GameObject::CreateUI("Icon", go->transform())->AddComponent<Image>();
        return item;
    }

    // Searches the scene rather than the manager's own list, so a line that the manager has
    // forgotten but left under the group would still be counted.
    std::vector<TreeLineLine*> AllLines() const {
        std::vector<TreeLineLine*> out;
        lineGroup->gameObject()->GetComponentsInChildren(out, true);
        return out;
    }
};

// --- Geometry -------------------------------------------------------------------------

struct GeometryCase {
    // Used as the test's suffix as well as in failure output, so it must be unique within the
    // suite and made of characters googletest accepts in a name.
    const char* name;
    Vector2 from, to;
    Vector2 linePivot;
    Vector2 lineGroupOffset;  // the lines' parent need not sit where the nodes' does
    // The expected width is the distance between the node centres. The angle is that of the
    // direction from `from` to `to`, within -180 to 180 degrees.
    float width, degrees;
    Vector2 middle;  // in the canvas
    friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
};

class TreeLineGeometry : public TreeTest, public ::testing::WithParamInterface<GeometryCase> {};

// The node holding the prerequisite is where the bar starts, and the prerequisite is where it
// ends. Length, angle, middle and both ends are checked separately, because a bar can have the
// right length and angle and still sit in the wrong place.
TEST_P(TreeLineGeometry, StretchesFromCentreToCentre) {
    const GeometryCase& c = GetParam();
    // Must be set before drawing, since the template reads it when the line is created.
    linePivot = c.linePivot;
    lineGroup->set_anchoredPosition(c.lineGroupOffset);
    TestItem* from = AddNode(c.from, "A");
    TestItem* to = AddNode(c.to, "B");
    from->prevItems.emplace_back(to);

    ASSERT_EQ(manager->DrawLinesAndSetManager(), 1);
    ASSERT_EQ(AllLines().size(), 1u);
    const RectTransform& rect = *AllLines()[0]->gameObject()->rectTransform();
    const Rect r = rect.rect();
    EXPECT_NEAR(r.width, c.width, 1e-3f);
    EXPECT_FLOAT_EQ(r.height, 8.0f);
    EXPECT_NEAR(rect.localEulerAngles().z, c.degrees, 1e-3f);

    const Transform& canvasT = *canvas->transform();
    // Goes from the line's local space to world space and back into the canvas, so the expected
    // points stay the same whatever the line's pivot or the offset of its parent.
    auto inCanvas = [&](Vector2 local) {
        return canvasT.InverseTransformPoint(rect.TransformPoint(Vector3{local})).xy();
    };
    const Vector2 middle = inCanvas(r.center());
    EXPECT_NEAR(middle.x, c.middle.x, 1e-3f);
    EXPECT_NEAR(middle.y, c.middle.y, 1e-3f);
    // The bar's two ends touch the two node centres.
    const Vector2 start = inCanvas({r.x, r.center().y});
    const Vector2 end = inCanvas({r.x + r.width, r.center().y});
    EXPECT_NEAR(start.x, c.from.x, 1e-2f);
    EXPECT_NEAR(start.y, c.from.y, 1e-2f);
    EXPECT_NEAR(end.x, c.to.x, 1e-2f);
    EXPECT_NEAR(end.y, c.to.y, 1e-2f);
}

// The offset (300, 400) gives sqrt(90000 + 160000) = 500 and atan2(400, 300) = 53.1301 degrees.
// Swapping the ends turns it by half a circle to -126.8699. The pivot and line group cases keep
// the same nodes, so their expected bar is identical. Leftwards expects +180, and -180 would fail
// because the angles are compared as plain numbers.
INSTANTIATE_TEST_SUITE_P(
    Lines, TreeLineGeometry,
    ::testing::Values(
        GeometryCase{"PivotAtStart", {0, 0}, {300, 400}, {0.0f, 0.5f}, {0, 0}, 500.0f, 53.1301f, {150, 200}},
        GeometryCase{"PivotAtCentre", {0, 0}, {300, 400}, {0.5f, 0.5f}, {0, 0}, 500.0f, 53.1301f, {150, 200}},
        GeometryCase{"PivotOffTheBar", {0, 0}, {300, 400}, {1.0f, 0.0f}, {0, 0}, 500.0f, 53.1301f, {150, 200}},
        GeometryCase{"Backwards", {300, 400}, {0, 0}, {0.0f, 0.5f}, {0, 0}, 500.0f, -126.8699f, {150, 200}},
        GeometryCase{"Leftwards", {0, 0}, {-120, 0}, {0.0f, 0.5f}, {0, 0}, 120.0f, 180.0f, {-60, 0}},
        GeometryCase{"LineGroupElsewhere", {0, 0}, {300, 400}, {0.0f, 0.5f}, {-70, 25}, 500.0f, 53.1301f, {150, 200}}),
    [](const auto& info) { return std::string{info.param.name}; });

// The first node's pivot is its lower left corner, so its centre is (50, 30) and the offset to
// (350, 430) is (300, 400), which is 500 long. Measuring between the pivots would give about 554
// instead.
TEST_F(TreeTest, LinesJoinNodeCentresNotTheirPivots) {
    TestItem* from = AddNode({0, 0}, "A", {100, 60}, {0.0f, 0.0f});  // centre (50, 30)
    TestItem* to = AddNode({350, 430}, "B", {100, 60}, {0.5f, 0.5f});
    from->prevItems.emplace_back(to);
    ASSERT_EQ(manager->DrawLinesAndSetManager(), 1);
    EXPECT_NEAR(AllLines()[0]->gameObject()->rectTransform()->rect().width, 500.0f, 1e-3f);
}

// --- Authoring ------------------------------------------------------------------------

TEST_F(TreeTest, SingleOrderedLineChainsTheActiveNodesInOrder) {
    std::vector<TestItem*> nodes;
    // All five share one id, so the distinct ids checked later can come only from the chaining.
    for (float x : {0.0f, 120.0f, 240.0f, 360.0f, 480.0f}) nodes.push_back(AddNode({x, 0}, "old"));
    nodes[0]->prevItems.emplace_back(nodes[4]);     // replaced, not kept
    GameObject::CreateUI("Decoration", itemGroup);  // not a node: takes no number
    nodes[2]->gameObject()->SetActive(false);       // left out of the chain

    // Both prefixes must give ids such as Lamb_0, so the underscore is added when missing and not
    // doubled when present. The second pass also runs over an already chained and drawn chart and
    // must end with the same result.
    for (const char* prefix : {"Lamb", "Lamb_"}) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(manager->AttachPrevItemsBySingleOrderedLine(prefix), 4);
        // The inactive node uses up no number: nodes[3] becomes Lamb_2 and is linked straight to
        // nodes[1].
        const std::vector<TestItem*> chain{nodes[0], nodes[1], nodes[3], nodes[4]};
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i]->itemId, "Lamb_" + std::to_string(i));
            // The head of the chain ends with no prerequisite, which shows that its earlier link
            // to nodes[4] was cleared.
            ASSERT_EQ(chain[i]->prevItems.size(), i == 0 ? 0u : 1u);
            if (i > 0) {
                EXPECT_EQ(chain[i]->prevItems[0].get(), chain[i - 1]);
            }
        }
        EXPECT_EQ(nodes[2]->itemId, "old");

        // Four chained nodes have three links. Redrawing on the second pass must replace the
        // lines, or the scene would hold six.
        EXPECT_EQ(manager->DrawLinesAndSetManager(), 3);
        EXPECT_EQ(AllLines().size(), 3u);
        EXPECT_EQ(manager->lines.size(), 3u);
        // Lines are looked up by the id of the prerequisite, not of the node that owns the link.
        // The last node is nobody's prerequisite and so has none, and an unknown id gives an empty
        // result.
        for (const char* id : {"Lamb_0", "Lamb_1", "Lamb_2"}) {
            EXPECT_EQ(manager->GetNextLines(id).size(), 1u) << id;
        }
        EXPECT_TRUE(manager->GetNextLines("Lamb_3").empty());
        EXPECT_TRUE(manager->GetNextLines("NoSuchNode").empty());
    }
}

// Refusal means a result of 0, one logged error and no node renamed.
TEST_F(TreeTest, EmptyChainPrefixIsRefused) {
    TestItem* node = AddNode({0, 0}, "Keep");
    LogCapture log;
    EXPECT_EQ(manager->AttachPrevItemsBySingleOrderedLine(""), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "needs an id prefix"), 1);
    EXPECT_EQ(node->itemId, "Keep");
}

TEST_F(TreeTest, MovedNodeGetsItsLinesRedrawn) {
    TestItem* a = AddNode({0, 0}, "A");
    TestItem* b = AddNode({300, 400}, "B");
    TestItem* c = AddNode({600, 0}, "C");
    b->prevItems.emplace_back(a);
    c->prevItems.emplace_back(b);
    ASSERT_EQ(manager->DrawLinesAndSetManager(), 2);
    // Kept just to compare addresses after the redraw. It must not be dereferenced then, because
    // the old line has been removed.
    TreeLineLine* before = manager->GetNextLines("A").at(0);

    b->gameObject()->rectTransform()->set_anchoredPosition({0, 200});
    ASSERT_EQ(manager->DrawLinesAndSetManager(), 2);
    EXPECT_EQ(AllLines().size(), 2u) << "the old lines are gone at once";
    EXPECT_EQ(manager->GetNextLines("A").size(), 1u);
    EXPECT_NE(manager->GetNextLines("A").at(0), before);
    // B -> A is now straight down, C -> B runs from (600, 0) to (0, 200).
    const RectTransform& ba = *manager->GetNextLines("A").at(0)->gameObject()->rectTransform();
    EXPECT_NEAR(ba.rect().width, 200.0f, 1e-3f);
    EXPECT_NEAR(ba.localEulerAngles().z, -90.0f, 1e-3f);
    const RectTransform& cb = *manager->GetNextLines("B").at(0)->gameObject()->rectTransform();
    EXPECT_NEAR(cb.rect().width, std::sqrt(600.0f * 600.0f + 200.0f * 200.0f), 1e-2f);
}

// A link is drawn when the node that owns it is active. Hidden is inactive, so its link to Root is
// skipped, but After is active and its link to Hidden is drawn although that end is hidden.
TEST_F(TreeTest, InactiveNodeGetsNoManagerAndColoursNoLines) {
    TestItem* root = AddNode({0, 0}, "Root");
    TestItem* hidden = AddNode({200, 0}, "Hidden");
    TestItem* after = AddNode({400, 0}, "After");
    hidden->prevItems.emplace_back(root);
    after->prevItems.emplace_back(hidden);
    hidden->gameObject()->SetActive(false);

    ASSERT_EQ(manager->DrawLinesAndSetManager(), 1);  // only After -> Hidden
    EXPECT_EQ(root->treeLineManager.get(), manager);
    EXPECT_EQ(hidden->treeLineManager.get(), nullptr);
    EXPECT_TRUE(manager->GetNextLines("Root").empty());
    ASSERT_EQ(manager->GetNextLines("Hidden").size(), 1u);

    // Bought and shown again, it still has no manager: its line stays dark, and nothing breaks.
    hidden->gameObject()->SetActive(true);
    hidden->bought = true;
    // Colouring goes through the source node's manager field, which was left null when Hidden was
    // skipped. The panel does not depend on that field, so it is still updated.
    manager->UpdateItemStatus();
    EXPECT_FALSE(manager->GetNextLines("Hidden")[0]->isActivated());
    EXPECT_EQ(hidden->panelImage->sprite(), hidden->boughtPanel);
}

TEST_F(TreeTest, BadLayoutIsReportedAndSkipped) {
    TestItem* a = AddNode({0, 0}, "A");
    TestItem* b = AddNode({100, 0}, "B");
    b->prevItems.emplace_back(a);
    {
        TestItem* gone = AddNode({50, 50}, "Gone");
        b->prevItems.emplace_back(gone);
        // Destroyed at once, so by the time of drawing b holds one link to a live node and one to
        // a vanished one. The live link must still be drawn.
        DestroyImmediate(gone->gameObject());
    }
    LogCapture log;
    EXPECT_EQ(manager->DrawLinesAndSetManager(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "prerequisite that does not exist"), 1);
    EXPECT_FALSE(b->GetIsPrevBought()) << "a vanished prerequisite never counts as bought";

    manager->lineTemplate = "Prefabs/NoSuchLine";
    // A draw without a usable template makes no lines, reports one error and returns 0 instead of
    // failing.
    EXPECT_EQ(manager->DrawLinesAndSetManager(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "no line template 'Prefabs/NoSuchLine'"), 1);

    // A factory whose object is not a line: refused, nothing left behind.
    manager->lineFactory = [](Transform* parent) { return GameObject::CreateUI("NotALine", parent); };
    // The template name is still the unregistered one, so getting the factory's own error here
    // shows that a factory takes precedence over the template.
    EXPECT_EQ(manager->DrawLinesAndSetManager(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no TreeLineLine"), 1);
    // Covers both the refused object and the line left from the first draw.
    EXPECT_EQ(lineGroup->childCount(), 0);
}

TEST_F(TreeTest, SceneFactoryMakesTheLines) {
    int made = 0;
    // With no template name, the factory is the one source of lines left.
    manager->lineTemplate.clear();
    manager->lineFactory = [&made](Transform* parent) {
        ++made;
        GameObject* go = GameObject::CreateUI("Line", parent);
        go->AddComponent<Image>();
        go->AddComponent<TreeLineLine>();
        return go;
    };
    TestItem* a = AddNode({0, 0}, "A");
    TestItem* b = AddNode({0, 300}, "B");
    b->prevItems.emplace_back(a);
    EXPECT_EQ(manager->DrawLinesAndSetManager(), 1);
    EXPECT_EQ(made, 1);
    // This factory sets no size or pivot, so the length of 300 comes entirely from the drawing
    // code.
    EXPECT_NEAR(AllLines().at(0)->gameObject()->rectTransform()->rect().width, 300.0f, 1e-3f);
}

// --- Display --------------------------------------------------------------------------

TEST_F(TreeTest, LinesFollowTheirSourceNode) {
    TestItem* a = AddNode({0, 0}, "A");
    TestItem* b = AddNode({200, 0}, "B");
    TestItem* c = AddNode({400, 0}, "C");
    b->prevItems.emplace_back(a);
    c->prevItems.emplace_back(b);
    ASSERT_EQ(manager->DrawLinesAndSetManager(), 2);

    a->bought = true;  // B, at the far end of A's line, is not
    // Setting `bought` on a node does not recolour anything by itself; the lines and panels change
    // when the manager updates.
    manager->UpdateItemStatus();
    TreeLineLine* fromA = manager->GetNextLines("A").at(0);
    TreeLineLine* fromB = manager->GetNextLines("B").at(0);
    EXPECT_TRUE(fromA->isActivated());
    EXPECT_EQ(fromA->GetComponent<Image>()->color(), kLit);
    EXPECT_FALSE(fromB->isActivated());
    EXPECT_EQ(fromB->GetComponent<Image>()->color(), kDim);
}

// Lit by a hook of its own, reached through one manager instance instead of the node's field.
class HookedItem : public InstanceItem {
public:
    bool lit = false;
    // Replaces the default rule, so the line lights up here without the node being bought.
    bool GetLinesActivated() const override { return lit; }
};

TEST_F(TreeTest, LineManagerInstanceAndColourHook) {
    // The canvas now carries two managers. This one draws its own lines, and the fixture's manager
    // draws none in this test.
    auto* shop = canvas->AddComponent<InstanceManager>();
    Wire(*shop);
    InstanceManager::instance = shop;
    auto* a = AddNode<HookedItem>({0, 0}, "A");
    auto* b = AddNode<HookedItem>({200, 0}, "B");
    b->prevItems.emplace_back(a);
    ASSERT_EQ(shop->DrawLines(), 1);
    EXPECT_EQ(a->treeLineManager.get(), nullptr) << "DrawLines leaves the nodes' field alone";

    a->lit = true;
    shop->UpdateItemStatus();
    // One refresh for each of the two nodes.
    EXPECT_EQ(shop->refreshed, 2);
    EXPECT_TRUE(shop->GetNextLines("A").at(0)->isActivated());

    InstanceManager::instance = nullptr;  // no manager: no lines
    a->lit = false;
    shop->UpdateItemStatus();
    // With no manager to reach, the update leaves the line untouched. It stays lit from the
    // earlier update even though the node's hook now answers false.
    EXPECT_TRUE(shop->GetNextLines("A").at(0)->isActivated());
}

struct StateCase {
    const char* name;
    bool bought, prevBought, canBuy;
    TreeLineItem::PanelState state;
    bool dimmed;
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

class TreeNodeState : public TreeTest, public ::testing::WithParamInterface<StateCase> {};

// Init alone must bring the panel sprite and both colours to the node's state; no lines are drawn
// and no manager is set.
TEST_P(TreeNodeState, ShowsThePanelOfItsState) {
    const StateCase& c = GetParam();
    TestItem* prev = AddNode({0, 0}, "Prev");
    TestItem* node = AddNode({200, 0}, "Node");
    node->prevItems.emplace_back(prev);
    // Four separate sprites, so comparing pointers tells exactly which panel was chosen.
    node->cannotBuyPrevLockedPanel = std::make_shared<Sprite>(nullptr, "locked");
    node->cannotBuyPrevUnlockedPanel = std::make_shared<Sprite>(nullptr, "unlocked");
    node->canBuyPanel = std::make_shared<Sprite>(nullptr, "canBuy");
    node->boughtPanel = std::make_shared<Sprite>(nullptr, "bought");
    prev->bought = c.prevBought;
    node->bought = c.bought;
    node->canBuy = c.canBuy;
    // A previous locked display must not linger in the colours.
    node->panelImage->set_color(kLocked);
    node->iconImage->set_color(kLocked);

    node->Init();
    EXPECT_EQ(node->GetPanelState(), c.state);
    // Indexed by the numeric value of PanelState, so the order here must match the enum:
    // prevLocked, prevUnlocked, canBuy, bought. Reordering the enum without this array would break
    // the lookup.
    const std::shared_ptr<Sprite> expected[] = {node->cannotBuyPrevLockedPanel, node->cannotBuyPrevUnlockedPanel,
                                                node->canBuyPanel, node->boughtPanel};
    EXPECT_EQ(node->panelImage->sprite(), expected[static_cast<int>(c.state)]);
    // White is checked as strictly as the dimmed colour, because both images start out locked and
    // Init has to reset them.
    const Color colour = c.dimmed ? kLocked : Color::White();
    EXPECT_EQ(node->panelImage->color(), colour);
    EXPECT_EQ(node->iconImage->color(), colour);
}

// The first and last cases fix the precedence. A missing prerequisite locks the node even when it
// could be bought, yet a node already bought shows as bought whether or not its prerequisite is.
INSTANTIATE_TEST_SUITE_P(
    States, TreeNodeState,
    ::testing::Values(StateCase{"PrerequisiteMissing", false, false, true, TreeLineItem::PanelState::prevLocked, true},
                      StateCase{"CannotBuy", false, true, false, TreeLineItem::PanelState::prevUnlocked, false},
                      StateCase{"CanBuy", false, true, true, TreeLineItem::PanelState::canBuy, false},
                      StateCase{"Bought", true, true, false, TreeLineItem::PanelState::bought, false},
                      StateCase{"BoughtBeforeItsPrerequisite", true, false, false, TreeLineItem::PanelState::bought,
                                false}),
    [](const auto& info) { return std::string{info.param.name}; });

// A missing icon is tolerated and the panel is still coloured. A missing panel is reported with a
// single error, and Init returns normally.
TEST_F(TreeTest, NodeWithoutIconOrPanelDoesNotBreak) {
    TestItem* node = AddNode({0, 0}, "Bare");
    node->iconImage = nullptr;
    node->Init();
    EXPECT_EQ(node->panelImage->color(), Color::White());  // a root is never locked
    node->panelImage = nullptr;
    LogCapture log;
    node->Init();
    EXPECT_EQ(log.Count(LogLevel::Error, "panelImage"), 1);
}

TEST_F(TreeTest, EnablingTheChartRefreshesEveryNodeShownOrNot) {
    auto* chart = canvas->AddComponent<InstanceManager>();
    Wire(*chart);
    AddNode({0, 0}, "A");
    AddNode({200, 0}, "B")->gameObject()->SetActive(false);
    // Lets the new chart go through a frame first. The counter is then reset, so the total
    // reflects only the switch off and on.
    host.Step();
    chart->refreshed = 0;
    chart->set_enabled(false);
    chart->set_enabled(true);
    // Two refreshes mean the inactive node B was reached as well as A.
    EXPECT_EQ(chart->refreshed, 2);
}

}  // namespace
