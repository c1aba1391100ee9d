// The star chart as the player sees it at 540 x 960: a dark night sky, the first star of
// a constellation with points shining gold over the dim stars behind it, the lines between
// them, and the select button of the open chart lit while the other is greyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/graphic.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/text/localization.h"
#include "scene/game_scene.h"
#include "scene/scene_builders.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"
#include "support/view_scene.h"

using namespace Engine;
using namespace ScenePicture;

namespace {

constexpr const char* kGroup = "Canvas/Collection/ConstellationView/ConstellationTabGroup";

// The charts in a view of the collection's size, in the middle of the screen.
void BuildChartScene() {
    GameSceneContext ctx;
    ViewScene::BuildCanvas(ctx, false);
    GameObject* holder = ViewScene::BuildHolder(ctx, "Collection", {900.0f, 1100.0f});
    BuildConstellationView(ctx, ViewScene::BuildStretched("ConstellationView", holder->transform())->transform());
}

// The chart's terms, in case the game's table does not hold them yet.
constexpr const char* kChartTerms[][3] = {
    {"ConstellationPoint", "Star points", "별자리 포인트"},
    {"ConstellationName_Lamb", "The Ram", "양자리"},
    {"ConstellationName_BigBear", "The Great Bear", "큰곰자리"},
};

// The game's table with the chart's terms it lacks added.
void LoadTermsWithCharts() {
    Localization::Load();
    const auto field = [](std::string_view text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"') out += '"';
            out += c;
        }
        return out + "\"";
    };
    std::string csv = "Key,English,Korean\n";
    for (const std::string& key : Localization::terms()) {
        csv += field(key) + "," + field(Localization::GetTranslation(key, "English")) + "," +
               field(Localization::GetTranslation(key, "Korean")) + "\n";
    }
    for (const auto& row : kChartTerms) {
        if (!Localization::HasTerm(row[0])) csv += field(row[0]) + "," + field(row[1]) + "," + field(row[2]) + "\n";
    }
    ASSERT_TRUE(Localization::LoadFromCsv(csv, "chart picture terms"));
    ASSERT_TRUE(Localization::SetLanguage("English"));
}

class ChartPicture : public ::testing::Test {
protected:
    struct Fresh : FreshGameState {
        Fresh() : FreshGameState({.unloadTerms = true, .noOpenedTabs = true}) {
            SaveManager::data.AddConstellationPoint("Lamb", 1);
            LoadTermsWithCharts();
        }
    } fresh;
    GameHost host{BuildChartScene, 7};
    FrameGrabber pictures;

    void SetUp() override { host.Step(2); }

    Frame Draw() { return pictures.Draw(); }
    GameObject& Object(const std::string& path) { return *host.Find(std::string(kGroup) + "/" + path); }

    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }
    // How strongly a pixel shines in its own colour.
    static float Peak(Color c) { return std::max({c.r, c.g, c.b}); }

    // The brightest pixel of a box.
    static Color Brightest(const Frame& pixels, PixelBox box) {
        Color best{0.0f, 0.0f, 0.0f, 1.0f};
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                if (Brightness(At(pixels, x, y)) > Brightness(best)) best = At(pixels, x, y);
            }
        }
        return best;
    }

    void Keep(const char* name) { ASSERT_TRUE(pictures.Keep(host.dataDir(), name)); }
};

TEST_F(ChartPicture, TheRamsFirstStarShinesGoldInANightSkyOverItsDimStars) {
    ASSERT_TRUE(pictures.ok());
    const Frame screen = Draw();
    Keep("constellation_chart");

    // Deep blue night over the whole view.
    const PixelBox sky = BoxOf(*host.Find("Canvas/Collection/ConstellationView"));
    const Color night = Median(screen, sky);
    EXPECT_LT(Brightness(night), 0.2f);
    EXPECT_GT(night.b, night.r + 0.05f);

    // The star that can open is bright and gold; the ones behind it are faint and cool.
    const Color first = Brightest(screen, BoxOf(Object("Charts/LambView/Chart/Items/Lamb_0")));
    EXPECT_GT(first.r, 0.85f);
    EXPECT_GT(first.r, first.b + 0.3f) << "not gold";
    for (const char* id : {"Lamb_1", "Lamb_2", "Lamb_3"}) {
        const Color dim = Brightest(screen, BoxOf(Object(std::string("Charts/LambView/Chart/Items/") + id)));
        EXPECT_LT(Peak(dim), Peak(first) - 0.3f) << id;
        EXPECT_GE(dim.b, dim.r) << id << " is not cool";
    }

    // The lines show between the stars.
    GameObject& lines = Object("Charts/LambView/Chart/Lines");
    lines.SetActive(false);
    const Frame bare = Draw();
    lines.SetActive(true);
    EXPECT_GT(ChangedShare(screen, bare, BoxOf(Object("Charts/LambView/Chart"))), 0.002);

    // The open chart's button: its star white; the other's greyed.
    const Color open = Brightest(screen, BoxOf(Object("SelectButtons/LambSelectButton/Icon")));
    const Color other = Brightest(screen, BoxOf(Object("SelectButtons/BigBearSelectButton/Icon")));
    EXPECT_GT(Brightness(open), 0.9f);
    EXPECT_LT(Brightness(other), Brightness(open) - 0.2f);
}

TEST_F(ChartPicture, TheDipperWithoutPointsShowsItsFirstStarPaleNotGold) {
    ASSERT_TRUE(pictures.ok());
    host.Press(std::string(kGroup) + "/SelectButtons/BigBearSelectButton");
    host.Step(1);
    const Frame screen = Draw();
    Keep("constellation_chart_bigbear");
    const Color first = Brightest(screen, BoxOf(Object("Charts/BigBearView/Chart/Items/BigBear_0")));
    EXPECT_GT(Brightness(first), 0.6f);
    EXPECT_LT(first.r, first.b + 0.1f) << "a star without points must not look buyable";
    const Color locked = Brightest(screen, BoxOf(Object("Charts/BigBearView/Chart/Items/BigBear_6")));
    EXPECT_LT(Peak(locked), Peak(first) - 0.2f);
}

}  // namespace
