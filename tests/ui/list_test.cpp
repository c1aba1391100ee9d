/*
 * Drives a list that shows many entries through a small pool of recycled objects, and compares its
 * state with hand-worked numbers. The fixture builds a scroll view in a simulated game and
 * registers an entry factory, but leaves the list unbuilt, so a test can change sizes, margins or
 * alignment before calling Init. Init lays out the pool; moving the content and stepping the host
 * then lets the list carry rows from one end to the other and rebind them. Position, id and
 * bind-count helpers read the pool in list order, where place n stands for entry topId + n. With
 * the default 600 x 1000 window and 180 x 200 entries the pool is 7 rows of 3, and a fresh build
 * has topId -3.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/widgets/scroll_rect.h"
#include "support/game_host.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/list/list_item_parent_script.h"

using namespace Engine;

namespace {

constexpr const char* kEntryTemplate = "Prefabs/ListTestEntry";
// Expected for each refused build in the ListRefusal table, even when the real cause is a negative
// pitch, a bad template size or an empty window; a second, more exact line is checked separately
// where there is one.
constexpr const char* kZeroMargin = "You cannot set margin '0'";
// INT_MIN cannot be mistaken for an entry index, nor for the small negative ids such as -3 that
// the spare row above the first entry stands for.
constexpr int kHidden = INT_MIN;  // in Shown(): an object scaled to nothing

// An entry that counts its binds, as the game's entries redraw on each.
class CountingEntry : public ListItemParentScript {
public:
    int calls = 0;
    std::int32_t seenId = -1;  // what the base had stored when the override went on

    void SetId(std::int32_t _myId, ListItemManagerScript* _listManager) override {
        // The base must run first: seenId then reads the stored myId rather than the argument, so
        // a base that failed to store the id would show up as a mismatch.
        ListItemParentScript::SetId(_myId, _listManager);
        seenId = myId;
        ++calls;
    }
};

// A scroll view of viewSize holding the list, a viewport over it with its pivot on its top
// edge and a content hanging from that edge (or standing on the bottom one, bottom-up), and
// an entry template of templateSize that counts the objects it makes.
class ListTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the constructor body calls Make and destroyed
    // after the other members.
    GameHost host;
    // The factory reads this through its captured this pointer on each call, so a test that
    // changes it before Init gets entries of the new size without registering again.
    Vector2 templateSize{180, 200};
    // Runs on across builds and is not reset, so two builds of 21 objects leave it at 42.
    int created = 0;
    ScrollRect* scroll = nullptr;
    ListItemManagerScript* list = nullptr;
    RectTransform* content = nullptr;

    ListTest() { Make({600, 1000}); }

    // May be called again in a test: scroll, list and content then point at the new view, while
    // the first one stays in the host. The new list still needs Init.
    void Make(Vector2 viewSize, bool bottomUp = false) {
        Resources::RegisterTemplate(kEntryTemplate, [this](Transform* parent) {
            ++created;
            GameObject* go = GameObject::CreateUI("Entry", parent);
            go->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, 0}, templateSize);
            go->AddComponent<CountingEntry>();
            return go;
        });
        GameObject* view = GameObject::CreateUI("List");
        view->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, viewSize);
        scroll = view->AddComponent<ScrollRect>();
        list = view->AddComponent<ListItemManagerScript>();
        list->itemEntryTemplate = kEntryTemplate;
        GameObject* viewport = GameObject::CreateUI("Viewport", view->transform());
        viewport->rectTransform()->Stretch();
        // The positions expected here are measured down from the viewport's top edge: a content at
        // rest at the top has a local y of 0, and scrolling down by 200 makes it 200. A pivot
        // elsewhere shifts that origin, and the list warns about it.
        viewport->rectTransform()->set_pivot({0.5f, 1.0f});
        content = GameObject::CreateUI("Content", viewport->transform())->rectTransform();
        const float edge = bottomUp ? 0.0f : 1.0f;
        // Anchors at 0 and 1 across make the width follow the viewport, while equal vertical
        // anchors leave the height to sizeDelta. A pivot on the same edge keeps that edge in place
        // when the height changes.
        content->set_anchorMin({0, edge});
        content->set_anchorMax({1, edge});
        content->set_pivot({0.5f, edge});
        // The 1000 is only a starting height, which a successful Init replaces with one worked out
        // from the entry count.
        content->set_sizeDelta({0, 1000});
        scroll->set_viewport(viewport->rectTransform());
        scroll->set_content(content);
    }

    // Moves the content as a drag would and runs the frame that recycles for it.
    void ScrollTo(float y) {
        // The position is set directly, with no velocity, and the pool does not react until the
        // Step below, so a jump of many rows arrives as a single frame's movement.
        content->set_anchoredPosition({0, y});
        host.Step();
    }
    float ContentY() const { return content->localPosition().y; }
    float ContentHeight() const { return content->rect().height; }

    static CountingEntry* Item(const ListItemManagerScript::Entry& e) {
        // The cast is unchecked and valid only while the factory makes CountingEntry. A test that
        // registers another entry type must keep away from this and from Shown, Calls,
        // CallsPerObject and ResetCalls, which go through it.
        return static_cast<CountingEntry*>(e.item.get());
    }
    std::vector<ListItemManagerScript::Entry> Entries() const {
        // Returns a copy, so a test can hold the order from before a scroll or rebuild and compare
        // it with the order afterwards.
        return {list->myScrollContents.begin(), list->myScrollContents.end()};
    }
    // The index each object shows, in list order; kHidden for objects scaled away.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (const auto& e : list->myScrollContents) {
            // The scale tells whether an object is shown; a hidden one may never have been bound
            // or may hold an old id, so its myId is not read. A shown object has scale (1, 1, 0),
            // with z at 0 too, so x and y make the difference.
            const Vector3 s = e.rect->localScale();
            if (s == Vector3{0, 0, 0}) {
                out.push_back(kHidden);
            } else {
                // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
                // function returning void.
                EXPECT_EQ(s, (Vector3{1, 1, 0}));
                out.push_back(Item(e)->myId);
            }
        }
        return out;
    }
    int Calls() const {
        int n = 0;
        for (const auto& e : list->myScrollContents) n += Item(e)->calls;
        return n;
    }
    // Kept apart from the total, which could look right with one object bound twice and another
    // missed.
    std::vector<int> CallsPerObject() const {
        std::vector<int> out;
        for (const auto& e : list->myScrollContents) out.push_back(Item(e)->calls);
        return out;
    }
    void ResetCalls() {
        for (const auto& e : list->myScrollContents) Item(e)->calls = 0;
    }
    Vector2 PositionOf(int object) const {
        // The argument is a place in list order, not an entry index. After a fresh build with 3
        // columns, place 3 holds entry 0, because places 0 to 2 are the spare row above.
        return Entries()[static_cast<std::size_t>(object)].rect->localPosition().xy();
    }
    int ObjectsUnderContent() const { return content->childCount(); }
};

// Indices first..last, with those outside 0..count-1 hidden.
std::vector<int> Range(int first, int last, int count) {
    std::vector<int> out;
    // Range(-3, 17, 10) gives three hidden, then 0 to 9, then eight hidden: 21 values, one for
    // each object of the default pool.
    for (int k = first; k <= last; ++k) out.push_back(k >= 0 && k < count ? k : kHidden);
    return out;
}

// --- Build ---------------------------------------------------------------------------------

struct PitchCase {
    const char* name;
    Vector2 view;
    Vector2 entry;
    bool autoMargin;
    Vector2 inputMargin;
    int fixedColumns;  // 0: not fixed
    // Known answers.
    Vector2 pitch;
    int columns;
    int rows;
    float contentHeight;  // for 100 entries
    Vector2 firstRow[2];  // the first and the last object of grid row 1 (entries 0 and columns-1)
    friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }
};

class ListPitch : public ListTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(ListPitch, GivesTheGridAndEnoughObjectsForTheWindowAndTwoSpareRows) {
    const PitchCase& c = GetParam();
    // The viewport is stretched over the view, so resizing the view resizes the window that Init
    // measures.
    list->gameObject()->rectTransform()->set_sizeDelta(c.view);
    templateSize = c.entry;
    list->autoMargin = c.autoMargin;
    list->inputMargin = c.inputMargin;
    list->useFixedWidthCount = c.fixedColumns != 0;
    // A negative fixedColumns in the table means fixed mode is on with a count of 0, a case that 0
    // cannot express because it already means not fixed.
    list->fixedWidthCount = c.fixedColumns < 0 ? 0 : c.fixedColumns;

    ASSERT_TRUE(list->Init(100));
    EXPECT_TRUE(list->isInit);
    EXPECT_EQ(list->margin, c.pitch);
    // A successful build writes the pitch it used back into inputMargin, also when autoMargin
    // worked it out. A refused build leaves inputMargin alone.
    EXPECT_EQ(list->inputMargin, c.pitch);
    EXPECT_EQ(list->widthCount, c.columns);
    EXPECT_EQ(list->heightCount, c.rows);
    // Two rows more than the window holds: (5 + 2) x 3 = 21 by default. One starts above the first
    // entry and one below the window, so a row is ready on either side when scrolling starts.
    const int objects = (c.rows + 2) * c.columns;
    EXPECT_EQ(list->myScrollContents.Count(), objects);
    EXPECT_EQ(created, objects) << "the object that measured the template is one of them";
    EXPECT_EQ(ObjectsUnderContent(), objects);
    EXPECT_FLOAT_EQ(ContentHeight(), c.contentHeight);
    // Place c.columns starts grid row 1, the first row with real entries, and 2 x columns - 1 ends
    // it. With 3 columns these are places 3 and 5, holding entries 0 and 2.
    EXPECT_EQ(PositionOf(c.columns), c.firstRow[0]);
    EXPECT_EQ(PositionOf(2 * c.columns - 1), c.firstRow[1]);
    // The ids start one row before entry 0. With 3 columns and 5 rows they run from -3 to 6 x 3 -
    // 1 = 17, and the three negative ones are hidden.
    EXPECT_EQ(list->topId, -c.columns);
    EXPECT_EQ(list->botId, (c.rows + 1) * c.columns - 1);
    EXPECT_EQ(Shown(), Range(-c.columns, objects - c.columns - 1, 100));
    EXPECT_EQ(content->pivot(), (Vector2{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
}

// The y of the first row is the pitch less half an entry, downwards: OwnPitch gives -(300 - 100) =
// -200 and WindowBelowOneEntry -(175 - 100) = -75. The first x is minus the column count halved in
// whole numbers, times the pitch, so even counts sit off centre: 4 columns start at -2 x 196 =
// -392 and end at 196.
INSTANTIATE_TEST_SUITE_P(
    List, ListPitch,
    ::testing::Values(
        // 3 columns, 5 rows: 195 = 180 + (600 - 540) / 4, 200 = 200 + (1000 - 1000) / 6; 200 x 35 - 200.
        PitchCase{"Window600x1000",
                  {600, 1000},
                  {180, 200},
                  true,
                  {},
                  0,
                  {195, 200},
                  3,
                  5,
                  6800,
                  {{-195, -100}, {195, -100}}},
        // 260 = 180 + (600 - 360) / 3; 50 rows: 200 x 51 - 200; the two columns at -pitch and 0.
        PitchCase{"TwoFixedColumns",
                  {600, 1000},
                  {180, 200},
                  true,
                  {},
                  2,
                  {260, 200},
                  2,
                  5,
                  10000,
                  {{-260, -100}, {0, -100}}},
        // A fixed count of 0 is one column: 390 = 180 + 420 / 2.
        PitchCase{
            "FixedZeroColumns", {600, 1000}, {180, 200}, true, {}, -1, {390, 200}, 1, 5, 20000, {{0, -100}, {0, -100}}},
        // Smaller than one entry: 1 x 1, 140 = 180 + (100 - 180) / 2, 175 = 200 + (150 - 200) / 2.
        PitchCase{
            "WindowBelowOneEntry", {100, 150}, {180, 200}, true, {}, 0, {140, 175}, 1, 1, 17475, {{0, -75}, {0, -75}}},
        // 4 columns: 196 = 180 + (800 - 720) / 5, the first at -2 pitches.
        PitchCase{
            "FourColumns", {800, 1000}, {180, 200}, true, {}, 0, {196, 200}, 4, 5, 5000, {{-392, -100}, {196, -100}}},
        // The scene's pitch, with the counts of the sizes.
        PitchCase{"OwnPitch",
                  {600, 1000},
                  {180, 200},
                  false,
                  {250, 300},
                  0,
                  {250, 300},
                  3,
                  5,
                  10300,
                  {{-250, -200}, {250, -200}}}));

struct HeightCase {
    int count;
    float startMargin;
    float endMargin;
    float height;
    float firstRowY;  // entry 0's y
    friend void PrintTo(const HeightCase& c, std::ostream* os) {
        *os << c.count << " entries, margins " << c.startMargin << " / " << c.endMargin;
    }
};

class ListContentHeight : public ListTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(ListContentHeight, HoldsEveryRowAndTheMargins) {
    list->startMargin = GetParam().startMargin;
    list->endMargin = GetParam().endMargin;
    ASSERT_TRUE(list->Init(GetParam().count));
    EXPECT_FLOAT_EQ(ContentHeight(), GetParam().height);
    // Place 3 begins the first real row. It is positioned even when the count is 0 and the object
    // is hidden, so the empty cases can check it too.
    EXPECT_FLOAT_EQ(PositionOf(3).y, GetParam().firstRowY);
}

// Height is both margins plus pitch x (rows + 1) less the entry height, with rows rounded up. Four
// entries take 2 rows: 200 x 3 - 200 = 400. Three still fit one row, 200. With no entries the
// formula leaves just the margins, 30 + 20 = 50. The start margin also pushes the first row down,
// from -100 to -130.
INSTANTIATE_TEST_SUITE_P(List, ListContentHeight,
                         ::testing::Values(HeightCase{100, 0, 0, 6800, -100}, HeightCase{100, 30, 20, 6850, -130},
                                           HeightCase{1, 0, 0, 200, -100}, HeightCase{3, 0, 0, 200, -100},
                                           HeightCase{4, 0, 0, 400, -100}, HeightCase{0, 0, 0, 0, -100},
                                           HeightCase{0, 30, 20, 50, -130}));

TEST_F(ListTest, EveryShownEntryIsBoundOnceThroughTheBase) {
    ASSERT_TRUE(list->Init(100));
    const auto entries = Entries();
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const CountingEntry* item = Item(entries[n]);
        // Place n holds entry n - 3, so the first three objects are the hidden spare row and must
        // have had no bind at all.
        const int k = static_cast<int>(n) - 3;
        EXPECT_EQ(item->calls, k >= 0 ? 1 : 0) << "object " << n;
        if (k < 0) continue;
        EXPECT_EQ(item->seenId, k);
        EXPECT_EQ(item->listManager.get(), list);
    }
}

TEST_F(ListTest, NoEntriesHidesEveryObjectAndBindsNone) {
    list->startMargin = 30;
    list->endMargin = 20;
    ASSERT_TRUE(list->Init(0));
    EXPECT_EQ(list->myScrollContents.Count(), 21);
    EXPECT_EQ(Shown(), std::vector<int>(21, kHidden));
    EXPECT_EQ(Calls(), 0);
    EXPECT_FLOAT_EQ(ContentHeight(), 50.0f);  // 30 + 20 + 200 - 200
    // Later frames must leave the empty list alone as well: a recycling step that moved or bound a
    // row here would show up in the two checks below.
    host.Step(10);
    EXPECT_EQ(Shown(), std::vector<int>(21, kHidden));
    EXPECT_EQ(Calls(), 0);
}

TEST_F(ListTest, ANegativeCountShowsNoEntriesWithAWarning) {
    LogCapture log;
    ASSERT_TRUE(list->Init(-5));
    EXPECT_EQ(log.Count(LogLevel::Warning, "-5 entries asked for; showing none"), 1);
    EXPECT_EQ(list->itemCount, 0);
    EXPECT_EQ(Shown(), std::vector<int>(21, kHidden));
    EXPECT_FLOAT_EQ(ContentHeight(), 0.0f);
}

TEST_F(ListTest, ABuildDestroysThePreviousObjectsAtOnce) {
    ASSERT_TRUE(list->Init(100));
    const auto old = Entries();
    ASSERT_TRUE(list->Init(10));
    // The saved copies hold handles that turn false once their object is gone. No frame runs
    // between Init and this check, so destruction put off to the end of a frame would fail it.
    for (const auto& e : old) EXPECT_FALSE(e.rect) << "destroyed before the new build";
    EXPECT_EQ(ObjectsUnderContent(), 21);
    EXPECT_EQ(Shown(), Range(-3, 17, 10));
}

TEST_F(ListTest, StartingAtTheBottomBindsTheLastRowsOnTheNextFrame) {
    list->alignType = ListItemManagerScript::StartPosition::down;
    ASSERT_TRUE(list->Init(100));
    EXPECT_FLOAT_EQ(ContentY(), 5800.0f);  // 6800 tall in a 1000 window
    // Init has already bound the top rows, although the content stands at the bottom. Clearing the
    // counts leaves just the binds made by the recycling frame.
    ResetCalls();
    host.Step();
    // 29 rows moved: the objects hold 84..104, of which 100..104 are past the end.
    EXPECT_EQ(list->topId, 84);
    // At 5800 the 29th row moves because 5800 is beyond 29 x 200 - 100 = 5700, while a 30th would
    // need more than 5900. That gives topId = -3 + 29 x 3 = 84. Entries 84 to 99 are the 16 binds,
    // and the last five objects are hidden unbound.
    EXPECT_EQ(Shown(), Range(84, 104, 100));
    EXPECT_EQ(Calls(), 16) << "each object bound once, for where it ended";
}

TEST_F(ListTest, AViewportPivotedOffItsTopEdgeIsReportedOnce) {
    // The content's parent is the viewport, whose pivot Make had put on the top edge.
    content->parent()->gameObject()->rectTransform()->set_pivot({0.5f, 0.5f});
    LogCapture log;
    ASSERT_TRUE(list->Init(100));
    // A second build with the same wrong pivot must not repeat the warning, so the count below
    // covers both builds.
    list->ReInit(100);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the viewport Viewport should have its pivot on its top edge"), 1);
}

// --- Refusals ------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    Vector2 view;
    Vector2 entry;
    bool autoMargin;
    Vector2 inputMargin;
    const char* detail;  // a second line saying what was wrong, or null
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class ListRefusal : public ListTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ListRefusal, FailsTheBuildLeavingNoObjectsAndAnIdleList) {
    const RefusalCase& c = GetParam();
    // Starting from a working list means the refused Init has 21 live objects to remove and isInit
    // to turn back to false; a list that was never built would pass those checks too easily.
    ASSERT_TRUE(list->Init(100));  // a list that was built before
    list->gameObject()->rectTransform()->set_sizeDelta(c.view);
    templateSize = c.entry;
    list->autoMargin = c.autoMargin;
    list->inputMargin = c.inputMargin;
    // Created after the good build, so the counts cover the refused one.
    LogCapture log;
    EXPECT_FALSE(list->Init(100));
    EXPECT_FALSE(list->isInit);
    EXPECT_EQ(log.Count(LogLevel::Error, kZeroMargin), 1);
    if (c.detail != nullptr) {
        EXPECT_EQ(log.Count(LogLevel::Error, c.detail), 1);
    }
    EXPECT_EQ(list->myScrollContents.Count(), 0);
    EXPECT_EQ(ObjectsUnderContent(), 0);
    EXPECT_EQ(list->inputMargin, c.inputMargin) << "kept when the build fails";
    // Far beyond any recycling threshold: a list that still tried to move rows with an empty pool
    // or a zero pitch would fail or hang in the frames below.
    content->set_anchoredPosition({0, 3000});
    host.Step(3);  // an idle list: nothing moves, nothing loops
    EXPECT_EQ(list->myScrollContents.Count(), 0);
}

// With autoMargin off the given pitch is what is refused; with it on, the sizes are. The window
// needs its own check: a width of 0 would still give a positive automatic pitch, 180 + (0 - 180) /
// 2 = 90, by the one-column sum used in the pitch table.
INSTANTIATE_TEST_SUITE_P(
    List, ListRefusal,
    ::testing::Values(RefusalCase{"ZeroPitchX", {600, 1000}, {180, 200}, false, {0, 200}, nullptr},
                      RefusalCase{"ZeroPitchY", {600, 1000}, {180, 200}, false, {195, 0}, nullptr},
                      RefusalCase{"NegativePitchX", {600, 1000}, {180, 200}, false, {-195, 200}, "pitch is -195 x 200"},
                      RefusalCase{"NegativePitchY", {600, 1000}, {180, 200}, false, {195, -200}, "pitch is 195 x -200"},
                      RefusalCase{"ZeroWidthTemplate", {600, 1000}, {0, 200}, true, {}, "is 0 x 200"},
                      RefusalCase{"ZeroHeightTemplate", {600, 1000}, {180, 0}, true, {}, "is 180 x 0"},
                      RefusalCase{"NegativeTemplate", {600, 1000}, {-180, 200}, true, {}, "is -180 x 200"},
                      RefusalCase{"ZeroWidthWindow", {0, 1000}, {180, 200}, true, {}, "the window is 0 x 1000"},
                      RefusalCase{"ZeroHeightWindow", {600, 0}, {180, 200}, true, {}, "the window is 600 x 0"}));

TEST_F(ListTest, AMissingTemplateOrScrollViewFailsWithAnError) {
    LogCapture log;
    list->itemEntryTemplate = "Prefabs/NoSuchEntry";
    EXPECT_FALSE(list->Init(100));
    EXPECT_FALSE(list->isInit);
    EXPECT_EQ(log.Count(LogLevel::Error, "the entry template \"Prefabs/NoSuchEntry\" does not make a UI object"), 1);

    GameObject* bare = GameObject::CreateUI("Bare");
    // This object has no ScrollRect beside the list, so Init must refuse it before it can reach
    // for a content.
    auto* alone = bare->AddComponent<ListItemManagerScript>();
    alone->itemEntryTemplate = kEntryTemplate;
    EXPECT_FALSE(alone->Init(100));
    EXPECT_FALSE(alone->isInit);
    EXPECT_EQ(log.Count(LogLevel::Error, "ListItemManagerScript on Bare needs a ScrollRect with a content"), 1);
    // Both failed lists live through a frame, which shows that updating without a build does no
    // harm.
    host.Step();
}

// --- Recycling -----------------------------------------------------------------------------

TEST_F(ListTest, OneRowDownMovesTheTopRowToTheBottomAndBackUpAgain) {
    ASSERT_TRUE(list->Init(100));
    host.Step();
    EXPECT_EQ(list->topId, -3) << "at rest at the start nothing moves";
    // Taken before the scroll, so that the objects themselves can be followed, not just the ids
    // they show.
    const auto start = Entries();
    ResetCalls();

    ScrollTo(200);
    EXPECT_EQ(list->topId, 0);
    EXPECT_EQ(list->botId, 20);
    // The bounds are the window's edges in the content's coordinates: scrolled by 200, the 1000
    // high window spans -200 to -1200.
    EXPECT_FLOAT_EQ(list->topBound, -200.0f);
    EXPECT_FLOAT_EQ(list->botBound, -1200.0f);
    EXPECT_EQ(Shown(), Range(0, 20, 100));
    const auto down = Entries();
    for (int n = 0; n < 3; ++n) {
        // The first three objects must reappear in the last three places in the same left-to-right
        // order. Entry 18 is in row 6, so its y is 100 - 200 x 7 = -1300.
        EXPECT_EQ(down[static_cast<std::size_t>(18 + n)].rect, start[static_cast<std::size_t>(n)].rect)
            << "the top row went to the bottom";
        EXPECT_EQ(Item(down[static_cast<std::size_t>(18 + n)])->calls, 1);
        EXPECT_EQ(PositionOf(18 + n), (Vector2{-195.0f + 195.0f * static_cast<float>(n), -1300.0f}));
    }
    EXPECT_EQ(Calls(), 3) << "only the moved objects are bound";

    ScrollTo(0);
    EXPECT_EQ(list->topId, -3);
    EXPECT_EQ(list->botId, 17);
    EXPECT_EQ(Shown(), Range(-3, 17, 100));
    const auto back = Entries();
    for (std::size_t n = 0; n < back.size(); ++n) EXPECT_EQ(back[n].rect, start[n].rect) << "object " << n;
    // The counts are not reset between the two scrolls, so a total still at 3 means the way back
    // added none: the returning objects stand for -3 to -1, which are not entries.
    EXPECT_EQ(Calls(), 3) << "the spare row above is hidden, not bound";
}

struct ThresholdCase {
    float startMargin;
    float y;
    int topId;
    friend void PrintTo(const ThresholdCase& c, std::ostream* os) {
        *os << "margin " << c.startMargin << ", y " << c.y << " -> " << c.topId;
    }
};

class ListThreshold : public ListTest, public ::testing::WithParamInterface<ThresholdCase> {};

// A row moves once the window is more than half a row past it; whole pixels count.
TEST_P(ListThreshold, ARowMovesPastHalfARowBeyondTheStartMargin) {
    list->startMargin = GetParam().startMargin;
    ASSERT_TRUE(list->Init(100));
    ScrollTo(GetParam().y);
    EXPECT_EQ(list->topId, GetParam().topId);
    EXPECT_EQ(Shown(), Range(GetParam().topId, GetParam().topId + 20, 100));
}

// Half a row is 100, and the fraction is dropped before comparing: 100.9 counts as 100 and does
// not move, 101 does. Each further row needs 200 more, so 300 is still one row and 301 is two. A
// start margin of 50 moves the first step from 101 to 151. Pulling the content above its start, at
// -50, moves nothing.
INSTANTIATE_TEST_SUITE_P(List, ListThreshold,
                         ::testing::Values(ThresholdCase{0, 100, -3}, ThresholdCase{0, 100.9f, -3},
                                           ThresholdCase{0, 101, 0}, ThresholdCase{0, 300, 0}, ThresholdCase{0, 301, 3},
                                           ThresholdCase{50, 150, -3}, ThresholdCase{50, 151, 0},
                                           ThresholdCase{0, -50, -3}));

struct FlingCase {
    int rows;   // rows the content jumps in one frame
    int binds;  // known answer: SetId calls that frame
    friend void PrintTo(const FlingCase& c, std::ostream* os) { *os << c.rows << " rows"; }
};

class ListFling : public ListTest, public ::testing::WithParamInterface<FlingCase> {};

// The 21 objects are 7 rows: past 7 rows in one frame every object travels more than once,
// and is still bound once, for the place it ends at.
TEST_P(ListFling, EachMovedObjectIsBoundOnceForWhereItEnds) {
    ASSERT_TRUE(list->Init(100));
    ResetCalls();
    const int k = GetParam().rows;
    ScrollTo(200.0f * static_cast<float>(k));
    EXPECT_EQ(list->topId, 3 * k - 3);
    EXPECT_EQ(Shown(), Range(3 * k - 3, 3 * k + 17, 100));
    EXPECT_EQ(Calls(), GetParam().binds);
    for (int calls : CallsPerObject()) EXPECT_LE(calls, 1);
    const auto entries = Entries();
    for (std::size_t n = 0; n < entries.size(); ++n) {
        // For a jump of k rows the pool starts at entry 3k - 3, which is not negative for k of 1
        // or more, so the whole-number division below gives the right row. The column is then
        // index - 3 x row, and taking 1 off centres it: -195, 0 or 195.
        const int index = 3 * k - 3 + static_cast<int>(n);
        const int row = index / 3;
        EXPECT_EQ(PositionOf(static_cast<int>(n)), (Vector2{195.0f * static_cast<float>(index - 3 * row - 1),
                                                            100.0f - 200.0f * static_cast<float>(row + 1)}))
            << "object " << n;
    }
}

// Binds are 3 for each row jumped, capped by the pool of 21: 6 rows give 18, while 7, 10 and 25
// give 21. Even 25 rows end at entry 3 x 25 + 17 = 92, still below 100, so no object is hidden and
// left unbound.
INSTANTIATE_TEST_SUITE_P(List, ListFling,
                         ::testing::Values(FlingCase{1, 3}, FlingCase{3, 9}, FlingCase{6, 18}, FlingCase{7, 21},
                                           FlingCase{10, 21}, FlingCase{25, 21}));

TEST_F(ListTest, AFlingThroughTheScrollViewKeepsEveryObjectOnItsIndex) {
    ASSERT_TRUE(list->Init(100));
    // Here the ScrollRect moves the content by itself, so each frame's distance is uneven, unlike
    // the exact row multiples of ScrollTo.
    scroll->set_velocity({0, 30000});
    int framesWithMoves = 0;
    for (int frame = 0; frame < 240; ++frame) {
        ResetCalls();
        const int before = list->topId;
        host.Step();
        if (list->topId != before) ++framesWithMoves;
        for (int calls : CallsPerObject()) ASSERT_LE(calls, 1) << "frame " << frame;
        const auto entries = Entries();
        for (std::size_t n = 0; n < entries.size(); ++n) {
            const int index = list->topId + static_cast<int>(n);
            // Objects outside the entries may keep an old id. Skipping them also avoids dividing a
            // negative index, which rounds towards zero: -1 / 3 is 0, not row -1.
            if (index < 0 || index >= 100) continue;
            ASSERT_EQ(Item(entries[n])->myId, index) << "frame " << frame << ", object " << n;
            const int row = index / 3;
            EXPECT_FLOAT_EQ(PositionOf(static_cast<int>(n)).y, 100.0f - 200.0f * static_cast<float>(row + 1));
        }
    }
    // Guards the loop itself: had the list hardly moved, the checks in it would have passed
    // without testing recycling.
    EXPECT_GT(framesWithMoves, 5);
    EXPECT_EQ(Shown(), Range(list->topId, list->topId + 20, 100));
    EXPECT_GT(list->topId, 60) << "the fling reached far down the list";
    EXPECT_EQ(created, 21) << "scrolling makes no objects";
}

TEST_F(ListTest, BottomUpRowsKeepOnePitchAcrossBuildAndRecycling) {
    // A second scroll view, laid out from its bottom edge.
    Make({600, 1000}, true);
    // The margin now lies below the first row, since entry 0 is at the foot and rows grow upwards.
    // Its centre is 30 + 100 = 130 above the content's bottom edge.
    list->startMargin = 30;
    list->alignType = ListItemManagerScript::StartPosition::down;
    // The second argument selects the bottom-up layout, with the content's pivot on its lower
    // edge.
    ASSERT_TRUE(list->Init(100, false));
    EXPECT_EQ(content->pivot(), (Vector2{0.5f, 0.0f}));
    // The content's foot is at the window's bottom, 1000 below the viewport's pivot, so this
    // negative value is the resting position and not a scroll.
    EXPECT_FLOAT_EQ(ContentY(), -1000.0f);
    EXPECT_FLOAT_EQ(PositionOf(3).y, 130.0f);  // the first row 30 above the content's foot
    host.Step();
    EXPECT_EQ(list->topId, -3);

    // Bottom-up, scrolling on means moving the content down. The first row moves past the margin
    // plus half a row, 30 + 100 = 130, so 131 is the first whole pixel that does it.
    content->set_anchoredPosition({0, -131});
    host.Step();
    EXPECT_EQ(list->topId, 0);
    EXPECT_EQ(Shown(), Range(0, 20, 100));
    for (int n = 0; n < 21; ++n) {
        // With topId at 0, place n is entry n. The row just carried to the far end must continue
        // the same 200 spacing as the rows placed by the build, which is why the whole pool is
        // checked.
        const int row = n / 3;
        EXPECT_FLOAT_EQ(PositionOf(n).y, 130.0f + 200.0f * static_cast<float>(row)) << "object " << n;
    }
    content->set_anchoredPosition({0, 0});
    host.Step();
    EXPECT_EQ(list->topId, -3);
}

// --- Rebuild -------------------------------------------------------------------------------

TEST_F(ListTest, ReInitKeepsTheScrollAndRedrawsTheRowsThere) {
    ASSERT_TRUE(list->Init(100));
    ScrollTo(650);
    // 650 is beyond the third step at 500 but short of the fourth at 700, so three rows have
    // moved: -3 + 9 = 6.
    ASSERT_EQ(list->topId, 6);
    list->ReInit(100);
    EXPECT_TRUE(list->isInit);
    EXPECT_FLOAT_EQ(ContentY(), 650.0f);
    EXPECT_EQ(created, 42);
    // ReInit keeps the scroll offset but lays the new pool out from the first entry, so pool and
    // window disagree until the next frame recycles.
    EXPECT_EQ(list->topId, -3) << "the new objects start at the top";
    ResetCalls();
    host.Step();
    EXPECT_FLOAT_EQ(ContentY(), 650.0f);
    EXPECT_EQ(list->topId, 6);
    EXPECT_EQ(Shown(), Range(6, 26, 100));
    // The rebuild had already bound entries 0 to 17. The frame takes the first three rows to 18 to
    // 26 and binds those nine, while 6 to 17 stay as drawn.
    EXPECT_EQ(Calls(), 9) << "the three rows moved below are drawn, once each";
    for (int calls : CallsPerObject()) EXPECT_LE(calls, 1);
    host.Step(5);
    EXPECT_FLOAT_EQ(ContentY(), 650.0f);
}

struct ReInitCase {
    float y;
    Vector2 controlPos;
    float expectedY;
    friend void PrintTo(const ReInitCase& c, std::ostream* os) {
        *os << "y " << c.y << " + (" << c.controlPos.x << ", " << c.controlPos.y << ")";
    }
};

class ListReInit : public ListTest, public ::testing::WithParamInterface<ReInitCase> {};

// The shift applies only more than 10 away from one window down; the content always
// spans the viewport's width again.
TEST_P(ListReInit, ShiftsByControlPosAwayFromOneWindowDown) {
    ASSERT_TRUE(list->Init(100));
    // The sideways offset and the narrower width are set wrong on purpose, so the checks below
    // show that ReInit restores both and keeps the 6800 height.
    content->set_anchoredPosition({30, GetParam().y});
    content->set_sizeDelta({-40, content->sizeDelta().y});
    list->ReInit(100, true, GetParam().controlPos);
    EXPECT_FLOAT_EQ(ContentY(), GetParam().expectedY);
    EXPECT_FLOAT_EQ(content->offsetMin().x, 0.0f);
    EXPECT_FLOAT_EQ(content->offsetMax().x, 0.0f);
    EXPECT_FLOAT_EQ(content->rect().width, 600.0f);
    EXPECT_FLOAT_EQ(ContentHeight(), 6800.0f);
}

// One window down is y = 1000. 1005 is 5 away and 990 exactly 10, so neither shifts; 1011 is 11
// away and becomes 1051. Only the y of controlPos counts: (25, 40) turns 650 into 690 and leaves
// the sides flush.
INSTANTIATE_TEST_SUITE_P(List, ListReInit,
                         ::testing::Values(ReInitCase{650, {0, 0}, 650}, ReInitCase{650, {25, 40}, 690},
                                           ReInitCase{1005, {0, 40}, 1005}, ReInitCase{990, {0, 40}, 990},
                                           ReInitCase{1011, {0, 40}, 1051}, ReInitCase{0, {0, 40}, 40}));

TEST_F(ListTest, ReInitWithFewerEntriesHidesThePastTheEnd) {
    ASSERT_TRUE(list->Init(100));
    ScrollTo(650);
    list->ReInit(20);
    host.Step();
    // Twenty entries fill 7 rows, 1400 high, so 650 lies past the 400 at which the window meets
    // the content's end. After one frame the pool stands at 6 to 26: entries 6 to 19 are shown and
    // the other seven objects are hidden.
    EXPECT_EQ(Shown(), Range(6, 26, 20));
}

// An entry whose drawing rebuilds the list (a screen refreshing on a bind) ends the old
// build's loop instead of walking destroyed objects.
class RebuildingEntry : public ListItemParentScript {
public:
    // Static because the factory makes the objects during a build, when a test cannot reach a
    // single one to arm it. The value -1 is off, since bound ids start at 0.
    static inline int rebuildAt = -1;
    void SetId(std::int32_t _myId, ListItemManagerScript* _listManager) override {
        ListItemParentScript::SetId(_myId, _listManager);
        if (_myId == rebuildAt) {
            // Must be cleared before Init: the nested build binds the same index again and would
            // otherwise rebuild without end.
            rebuildAt = -1;
            // This entry belongs to the pool that Init destroys, so nothing may use its members
            // after the call. The count is read back from the list, which therefore has to store
            // it before it binds entries.
            _listManager->Init(_listManager->itemCount);
        }
    }
};

TEST_F(ListTest, AnEntryThatRebuildsTheListWhileBoundStopsTheOldLoop) {
    // Registered under the same key, so the list makes RebuildingEntry objects from here on. The
    // checks below stay with object counts, because the fixture's id and bind helpers cast to
    // CountingEntry.
    Resources::RegisterTemplate(kEntryTemplate, [this](Transform* parent) {
        ++created;
        GameObject* go = GameObject::CreateUI("Entry", parent);
        go->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, 0}, templateSize);
        go->AddComponent<RebuildingEntry>();
        return go;
    });
    // Entry 5 is among the 0 to 17 bound by a fresh build, so the nested Init starts in the middle
    // of the outer one. A loop that carried on would leave more or fewer than 21 objects.
    RebuildingEntry::rebuildAt = 5;
    ASSERT_TRUE(list->Init(100));
    EXPECT_EQ(list->myScrollContents.Count(), 21);
    EXPECT_EQ(ObjectsUnderContent(), 21);
    // Entry 19 is not bound by the build but by the recycling of one row, which brings in 18 to
    // 20. The rebuild therefore interrupts the scrolling loop this time, with one moved object
    // still waiting.
    RebuildingEntry::rebuildAt = 19;
    ScrollTo(200);
    EXPECT_EQ(list->myScrollContents.Count(), 21);
    EXPECT_EQ(ObjectsUnderContent(), 21);
}

}  // namespace
