// The star charts in a scene of their own, built from the shipped table as the game builds
// them: the stars, their ids and lines, the counter and the star states by points, the
// select buttons, a touch that does nothing, and a table that does not read.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "assist/sound_manager.h"
#include "base/log.h"
#include "base/math.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "progression/constellation/constellation_select_button.h"
#include "progression/constellation/constellation_tab_item.h"
#include "progression/constellation/constellation_tab_line.h"
#include "progression/constellation/constellation_tab_manager.h"
#include "rules/constellation_chart_table.h"
#include "scene/game_scene.h"
#include "scene/scene_builders.h"
#include "support/built_assets.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "support/temp_folder.h"
#include "support/view_scene.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using PanelState = TreeLineItem::PanelState;

namespace {

constexpr const char* kHost = "Canvas/Collection/ConstellationView";
constexpr const char* kGroup = "Canvas/Collection/ConstellationView/ConstellationTabGroup";
constexpr Vector2 kHostSize{900.0f, 1100.0f};
constexpr const char* kTerms =
    "Key,English,Korean\n"
    "ConstellationPoint,Star points,별자리 포인트\n";

// The view the collection gives the charts, under a canvas with the sounds.
void BuildChartScene() {
    GameSceneContext ctx;
    ViewScene::BuildCanvas(ctx, true);
    GameObject* holder = ViewScene::BuildHolder(ctx, "Collection", kHostSize);
    BuildConstellationView(ctx, ViewScene::BuildStretched("ConstellationView", holder->transform())->transform());
}

// The generated art and sounds, loaded as the game loads them, with an optional root of
// the test's own in front (a table of its own), the test's terms and no sound device.
struct ChartAssets : FreshGameState {
    explicit ChartAssets(const std::filesystem::path& front = {})
        : FreshGameState({.quietAudio = true,
                          .frontRoot = front,
                          .unloadTerms = true,
                          // Each test's charts open on their default, whatever an earlier test selected.
                          .noOpenedTabs = true}) {
        Localization::LoadFromCsv(kTerms);
        Localization::SetLanguage("English");
    }
};

Rules::ConstellationChartTable ShippedTable() {
    return Rules::ParseConstellationChartTable(ReadBuiltAsset(Rules::kConstellationChartTablePath));
}

using GameChecks::AllPlays;
using GameChecks::ExpectColor;

const char* Name(PanelState state) {
    switch (state) {
        case PanelState::prevLocked:
            return "prevLocked";
        case PanelState::prevUnlocked:
            return "prevUnlocked";
        case PanelState::canBuy:
            return "canBuy";
        case PanelState::bought:
            return "bought";
    }
    return "?";
}

class ChartTest : public ::testing::Test {
protected:
    ChartAssets assets;
    GameHost host{BuildChartScene, 21};
    PlayerDataClass& data = SaveManager::data;

    void SetUp() override { host.Step(1); }

    static std::string View(std::string_view id) { return std::string(kGroup) + "/Charts/" + std::string(id) + "View"; }
    static std::string Button(std::string_view id) {
        return std::string(kGroup) + "/SelectButtons/" + std::string(id) + "SelectButton";
    }
    ConstellationTabManager* Chart(std::string_view id) {
        return host.Find(View(id))->GetComponent<ConstellationTabManager>();
    }
    std::vector<ConstellationTabItem*> Stars(std::string_view id) {
        std::vector<ConstellationTabItem*> out;
        Transform* items = host.Find(View(id) + "/Chart/Items")->transform();
        out.reserve(static_cast<std::size_t>(items->childCount()));
        for (int i = 0; i < items->childCount(); ++i)
            out.push_back(items->GetChild(i)->gameObject()->GetComponent<ConstellationTabItem>());
        return out;
    }
    std::string Counter(std::string_view id) {
        return host.Find(View(id) + "/PointText")->GetComponent<Text>()->text();
    }
    // Shows the chart of id, as its button does; a chart shown already is shown afresh.
    void Show(std::string_view id) {
        GameObject* view = host.Find(View(id));
        view->SetActive(false);
        host.Press(Button(id));
        host.Step(1);
        ASSERT_TRUE(view->activeSelf());
    }
    std::vector<PanelState> States(std::string_view id) {
        std::vector<PanelState> out;
        for (ConstellationTabItem* star : Stars(id)) out.push_back(star->GetPanelState());
        return out;
    }
};

// --- The charts as built from the table ------------------------------------------------

TEST_F(ChartTest, EachChartHasTheTablesStarsInOrderChainedByOneLinePerLink) {
    const Rules::ConstellationChartTable table = ShippedTable();
    ASSERT_TRUE(table.ok());
    for (const char* id : {"Lamb", "BigBear"}) {
        SCOPED_TRACE(id);
        const Rules::ConstellationChart* chart = table.Find(id);
        ASSERT_NE(chart, nullptr);
        const std::vector<ConstellationTabItem*> stars = Stars(id);
        ASSERT_EQ(stars.size(), chart->nodes.size());
        ConstellationTabManager* manager = Chart(id);
        EXPECT_EQ(manager->constellationId, id);
        for (std::size_t i = 0; i < stars.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string starId = std::string(id) + "_" + std::to_string(i);
            EXPECT_EQ(stars[i]->itemId, starId);
            EXPECT_EQ(stars[i]->gameObject()->name(), starId);
            EXPECT_EQ(stars[i]->treeLineManager.get(), manager);
            // Placed from the canvas's top-left corner, y down in the table.
            const Vector2 at = stars[i]->gameObject()->rectTransform()->anchoredPosition();
            EXPECT_FLOAT_EQ(at.x, chart->nodes[i].x);
            EXPECT_FLOAT_EQ(at.y, -chart->nodes[i].y);
            ASSERT_EQ(stars[i]->prevItems.size(), i == 0 ? 0u : 1u);
            if (i > 0) {
                EXPECT_EQ(stars[i]->prevItems[0].get(), stars[i - 1]);
            }
            // One line leaves each star toward the next; none leaves the last.
            EXPECT_EQ(manager->GetNextLines(starId).size(), i + 1 < stars.size() ? 1u : 0u);
        }
        EXPECT_EQ(host.Find(View(id) + "/Chart/Lines")->transform()->childCount(),
                  static_cast<int>(chart->nodes.size()) - 1);
        for (TreeLineLine* line : manager->GetNextLines(std::string(id) + "_0")) {
            EXPECT_NE(dynamic_cast<ConstellationTabLine*>(line), nullptr);
        }
    }
}

// A line runs from a star to the star before it: its length is their distance on the
// canvas. Known answers from the table: Lamb_0 (315, 240) and Lamb_1 (640, 725).
TEST_F(ChartTest, TheFirstLineOfTheRamSpansItsTwoStars) {
    const std::vector<TreeLineLine*> lines = Chart("Lamb")->GetNextLines("Lamb_0");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->gameObject()->rectTransform()->rect().width, 583.8236f, 1e-2f);  // hypot(325, 485)
    EXPECT_NEAR(lines[0]->transform()->localEulerAngles().z, 123.8244f, 1e-2f);            // from Lamb_1 up and left
}

TEST_F(ChartTest, TheChartFitsInsideTheViewItIsGiven) {
    const RectTransform* view = host.Find(kHost)->rectTransform();
    const Rect hostRect = view->rect();
    const Vector3 low = view->TransformPoint({hostRect.x, hostRect.y, 0.0f});
    const Vector3 high = view->TransformPoint({hostRect.x + hostRect.width, hostRect.y + hostRect.height, 0.0f});
    for (const char* id : {"Lamb", "BigBear"}) {
        const RectTransform* chart = host.Find(View(id) + "/Chart")->rectTransform();
        const Rect r = chart->rect();
        for (Vector2 corner : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y + r.height}}) {
            const Vector3 at = chart->TransformPoint({corner.x, corner.y, 0.0f});
            EXPECT_GE(at.x, low.x - 0.01f) << id;
            EXPECT_LE(at.x, high.x + 0.01f) << id;
            EXPECT_GE(at.y, low.y - 0.01f) << id;
            EXPECT_LE(at.y, high.y + 0.01f) << id;
        }
    }
}

// --- Points, the counter and the star states ---------------------------------------------

struct PointsCase {
    const char* name;
    std::optional<std::int32_t> lamb;  // no entry when empty
    std::optional<std::int32_t> bigBear;
    const char* lambCounter;
    const char* bigBearCounter;
    PanelState lambFirst;
    PanelState bigBearFirst;
    friend void PrintTo(const PointsCase& c, std::ostream* os) { *os << c.name; }
};

class ChartPoints : public ChartTest, public ::testing::WithParamInterface<PointsCase> {};

// With points the first star can be bought, without them it stays unlocked but not
// buyable; the stars behind it stay locked either way, since nothing is ever bought.
TEST_P(ChartPoints, TheCounterAndTheStarsFollowTheConstellationsPoints) {
    const PointsCase& c = GetParam();
    if (c.lamb) data.AddConstellationPoint("Lamb", *c.lamb);
    if (c.bigBear) data.AddConstellationPoint("BigBear", *c.bigBear);
    for (const char* id : {"Lamb", "BigBear"}) {
        SCOPED_TRACE(id);
        Show(id);
        const bool lamb = std::string_view(id) == "Lamb";
        EXPECT_EQ(Counter(id), lamb ? c.lambCounter : c.bigBearCounter);
        const std::vector<PanelState> states = States(id);
        ASSERT_GE(states.size(), 2u);
        const PanelState first = lamb ? c.lambFirst : c.bigBearFirst;
        EXPECT_STREQ(Name(states[0]), Name(first));
        for (std::size_t i = 1; i < states.size(); ++i) EXPECT_STREQ(Name(states[i]), "prevLocked") << i;
        // The panel shows the state the node says it is in.
        const std::vector<ConstellationTabItem*> stars = Stars(id);
        ExpectColor(stars[0]->panelImage->color(),
                    first == PanelState::canBuy ? stars[0]->canBuyColor : stars[0]->prevUnlockedColor);
        EXPECT_TRUE(stars[0]->glowImage->gameObject()->activeSelf());
        ExpectColor(stars[1]->panelImage->color(), stars[1]->unactivatedColor);
        EXPECT_FALSE(stars[1]->glowImage->gameObject()->activeSelf());
        // Nothing is bought, so no line is lit.
        for (std::size_t i = 0; i + 1 < stars.size(); ++i) {
            for (TreeLineLine* line : Chart(id)->GetNextLines(stars[i]->itemId)) EXPECT_FALSE(line->isActivated());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Constellations, ChartPoints,
    ::testing::Values(PointsCase{"NoEntries", std::nullopt, std::nullopt, "Star points : 0", "Star points : 0",
                                 PanelState::prevUnlocked, PanelState::prevUnlocked},
                      PointsCase{"ZeroPoints", 0, 0, "Star points : 0", "Star points : 0", PanelState::prevUnlocked,
                                 PanelState::prevUnlocked},
                      PointsCase{"OnePointOfTheRam", 1, std::nullopt, "Star points : 1", "Star points : 0",
                                 PanelState::canBuy, PanelState::prevUnlocked},
                      PointsCase{"OnePointOfTheBear", std::nullopt, 1, "Star points : 0", "Star points : 1",
                                 PanelState::prevUnlocked, PanelState::canBuy},
                      PointsCase{"ManyPoints", 12, 5, "Star points : 12", "Star points : 5", PanelState::canBuy,
                                 PanelState::canBuy},
                      // An edited save may hold a negative count; it shows as it is and opens nothing.
                      PointsCase{"NegativePoints", -3, 2, "Star points : -3", "Star points : 2",
                                 PanelState::prevUnlocked, PanelState::canBuy}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST_F(ChartTest, ShowingAChartRefreshesItAndTheCounterFollowsTheLanguage) {
    EXPECT_EQ(Counter("Lamb"), "Star points : 0");
    data.AddConstellationPoint("Lamb", 2);
    EXPECT_EQ(Counter("Lamb"), "Star points : 0") << "a chart does not change while it is shown";
    Show("BigBear");
    Show("Lamb");
    EXPECT_EQ(Counter("Lamb"), "Star points : 2");
    EXPECT_EQ(Stars("Lamb")[0]->GetPanelState(), PanelState::canBuy);
    Localization::SetLanguage("Korean");
    EXPECT_EQ(Counter("Lamb"), "별자리 포인트 : 2");
}

// A star bought in the record (nothing in the game buys one) lights the line toward the
// next star, which then opens with points.
TEST_F(ChartTest, ABoughtStarLightsItsLineAndOpensTheNext) {
    data.constellationBought.Add("BigBear_0");
    data.AddConstellationPoint("BigBear", 1);
    Show("BigBear");
    const std::vector<ConstellationTabItem*> stars = Stars("BigBear");
    EXPECT_EQ(stars[0]->GetPanelState(), PanelState::bought);
    EXPECT_EQ(stars[1]->GetPanelState(), PanelState::canBuy);
    EXPECT_EQ(stars[2]->GetPanelState(), PanelState::prevLocked);
    const std::vector<TreeLineLine*> lit = Chart("BigBear")->GetNextLines("BigBear_0");
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_TRUE(lit[0]->isActivated());
    ExpectColor(lit[0]->GetComponent<Image>()->color(), lit[0]->activatedColor);
    EXPECT_FALSE(Chart("BigBear")->GetNextLines("BigBear_1").at(0)->isActivated());
}

// --- Ids ---------------------------------------------------------------------------------

TEST(ConstellationIdTest, ANodesConstellationIsThePartBeforeItsFirstUnderscore) {
    struct Case {
        std::string_view itemId, constellation;
    };
    const Case cases[] = {
        {"Lamb_0", "Lamb"},
        {"BigBear_6", "BigBear"},
        {"BigBear_12", "BigBear"},
        {"A_B_3", "A"},
        {"Lamb0", "Lamb0"},
        {"Lamb", "Lamb"},
        {"_0", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConstellationTabItem::GetConstellationId(c.itemId), c.constellation) << c.itemId;
}

// A chart and stars of an id no points are kept under read 0, however many points the
// other constellations have; so do stars whose ids lack the '_' (a chain made with the
// prefix "Lamb" and no '_' would read "Lamb0" and never open).
TEST_F(ChartTest, AnUnknownConstellationReadsZeroOnTheCounterAndTheStars) {
    data.AddConstellationPoint("Lamb", 4);
    data.AddConstellationPoint("BigBear", 4);
    ConstellationTabManager* chart = Chart("Lamb");
    chart->constellationId = "Scorpion";
    chart->UpdateUI();
    EXPECT_EQ(Counter("Lamb"), "Star points : 0");

    const std::vector<ConstellationTabItem*> stars = Stars("Lamb");
    for (const char* id : {"Scorpion_0", "Lamb0", "lamb_0"}) {
        stars[0]->itemId = id;
        stars[0]->Init();
        EXPECT_FALSE(stars[0]->GetCanBuy()) << id;
        EXPECT_EQ(stars[0]->GetPanelState(), PanelState::prevUnlocked) << id;
    }
    stars[0]->itemId = "Lamb_0";
    EXPECT_TRUE(stars[0]->GetCanBuy());
}

// --- Touching a star ---------------------------------------------------------------------

TEST_F(ChartTest, TouchingAStarChangesNothingSavesNothingAndMakesNoSound) {
    data.AddConstellationPoint("Lamb", 1);
    data.AddConstellationPoint("BigBear", 3);
    Show("Lamb");
    const PlayerDataClass before = data;
    const std::uint64_t saves = SaveManager::WriterCounts().asked;
    const int plays = AllPlays();
    for (const char* id : {"Lamb", "BigBear"}) {
        Show(id);
        const std::vector<PanelState> states = States(id);
        for (ConstellationTabItem* star : Stars(id)) {
            host.Press(View(id) + "/Chart/Items/" + star->itemId);
            host.Step(1);
        }
        EXPECT_EQ(States(id), states) << id;
    }
    EXPECT_TRUE(data == before);
    EXPECT_EQ(SaveManager::WriterCounts().asked, saves);
    EXPECT_EQ(AllPlays() - plays, 2) << "only the two select buttons' clicks";
}

// --- The select buttons ------------------------------------------------------------------

TEST_F(ChartTest, TheSelectedButtonIsWhiteOnItsPictureAndTheOtherGreyed) {
    const auto selected = Resources::Load<Sprite>("Sprites/UI/TabButtonSelected");
    const auto unselected = Resources::Load<Sprite>("Sprites/UI/TabButton");
    const auto expect = [&](const char* id, bool isSelected) {
        SCOPED_TRACE(std::string(id) + (isSelected ? " selected" : " not selected"));
        auto* button = host.Find(Button(id))->GetComponent<ConstellationSelectButton>();
        ASSERT_NE(button, nullptr);
        ExpectColor(button->iconImage->color(), isSelected ? Color::White() : Color{0.6f, 0.6f, 0.6f, 0.6f});
        EXPECT_EQ(button->buttonImage->sprite(), isSelected ? selected : unselected);
        EXPECT_EQ(host.Find(View(id))->activeSelf(), isSelected);
    };
    // The ram's chart opens first.
    expect("Lamb", true);
    expect("BigBear", false);

    SoundManager::instance->StopAll();
    const int clicks = GameChecks::Plays("Sounds/SFX/ButtonClick");
    host.Press(Button("BigBear"));
    host.Step(1);
    expect("Lamb", false);
    expect("BigBear", true);
    EXPECT_EQ(GameChecks::Plays("Sounds/SFX/ButtonClick") - clicks, 1);

    host.Press(Button("Lamb"));
    host.Step(1);
    expect("Lamb", true);
    expect("BigBear", false);
}

// --- Inactive stars ----------------------------------------------------------------------

// A star switched off when the chart is laid out takes no number, gets no manager and
// draws no line; refreshing it colours nothing.
TEST(ConstellationChartLayoutTest, AnInactiveStarWithoutAManagerDrawsNoLines) {
    ChartAssets assets;
    GameHost host;
    Resources::RegisterTemplate("Prefabs/TestConstellationLine", [](Transform* parent) {
        GameObject* go = GameObject::CreateUI("Line", parent);
        go->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {10, 8});
        go->AddComponent<Image>();
        go->AddComponent<ConstellationTabLine>();
        return go;
    });
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* lines = GameObject::CreateUI("Lines", canvas->transform())->transform();
    Transform* items = GameObject::CreateUI("Items", canvas->transform())->transform();
    auto* chart = canvas->AddComponent<ConstellationTabManager>();
    chart->lineGroup = lines;
    chart->itemGroup = items;
    chart->lineTemplate = "Prefabs/TestConstellationLine";
    std::vector<ConstellationTabItem*> stars;
    for (float x : {0.0f, 200.0f, 400.0f}) {
        GameObject* go = GameObject::CreateUI("Star", items);
        go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {50, 50});
        auto* star = go->AddComponent<ConstellationTabItem>();
        star->panelImage = go->AddComponent<Image>();
        stars.push_back(star);
    }
    stars[1]->gameObject()->SetActive(false);
    EXPECT_EQ(chart->AttachPrevItemsBySingleOrderedLine("Lamb_"), 2);
    EXPECT_EQ(chart->DrawLinesAndSetManager(), 1);
    EXPECT_EQ(stars[0]->itemId, "Lamb_0");
    EXPECT_EQ(stars[2]->itemId, "Lamb_1");
    EXPECT_EQ(stars[1]->itemId, "");
    EXPECT_EQ(stars[1]->treeLineManager.get(), nullptr);
    EXPECT_EQ(lines->childCount(), 1);

    SaveManager::data.constellationBought.Add("Lamb_0");
    stars[1]->itemId = "Lamb_0";  // even under a lit id, a star without a manager colours nothing
    stars[1]->Init();
    EXPECT_FALSE(chart->GetNextLines("Lamb_0").at(0)->isActivated());
    chart->UpdateItemStatus();
    EXPECT_TRUE(chart->GetNextLines("Lamb_0").at(0)->isActivated());
}

// --- Tables that do not serve ------------------------------------------------------------

// A table that does not read leaves both charts without stars; one that lacks a
// constellation leaves that chart empty and draws the other; a chart no points are kept
// for is not shown. Each says where, and the counters go on working.
TEST(ConstellationChartTableFaultTest, ChartsTheTableCannotServeStayEmptyAndTheLogSaysWhere) {
    struct Case {
        const char* name;
        const char* text;
        LogLevel level;
        const char* message;  // a part of one line of the log
        int lambStars, bigBearStars;
    };
    const Case cases[] = {
        {"a bad line", "constellation,x,y\nLamb,10,10\nLamb,2000,10\nBigBear,5,5\n", LogLevel::Error,
         "constellations line 3: x \"2000\" is not a number from 0 to 1000", 0, 0},
        {"no dipper", "constellation,x,y\nLamb,10,10\nLamb,200,10\n", LogLevel::Error,
         "no stars for \"BigBear\"; its chart is empty", 2, 0},
        {"a chart without points", "constellation,x,y\nLamb,10,10\nScorpion,5,5\nBigBear,5,5\n", LogLevel::Warning,
         "constellations line 3: no constellation \"Scorpion\" earns points; not shown", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder front;
        std::filesystem::create_directories(front.path() / "data");
        std::ofstream(front.path() / Rules::kConstellationChartTablePath) << c.text;
        ChartAssets assets(front.path());
        SaveManager::data.AddConstellationPoint("Lamb", 3);
        LogCapture log;
        GameHost host{BuildChartScene, 21};
        host.Step(1);
        EXPECT_EQ(log.Count(c.level, c.message), 1);
        const int stars[] = {c.lambStars, c.bigBearStars};
        int index = 0;
        for (const char* id : {"Lamb", "BigBear"}) {
            const std::string view = std::string(kGroup) + "/Charts/" + id + "View";
            const int expected = stars[index++];
            EXPECT_EQ(host.Find(view + "/Chart/Items")->transform()->childCount(), expected) << id;
            EXPECT_EQ(host.Find(view + "/Chart/Lines")->transform()->childCount(), expected > 0 ? expected - 1 : 0)
                << id;
        }
        EXPECT_EQ(host.Find(std::string(kGroup) + "/Charts/LambView/PointText")->GetComponent<Text>()->text(),
                  "Star points : 3");
    }
}

}  // namespace
