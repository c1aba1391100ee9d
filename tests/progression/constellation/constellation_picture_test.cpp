// The star chart as the player sees it at 540 x 960: a dark night sky, the first star of
// a constellation with points shining gold over the dim stars behind it, the lines between
// them, and the select button of the open chart lit while the other is greyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "scene/game_scene.h"
#include "scene/scene_builders.h"
#include "support/built_assets.h"
#include "support/game_host.h"
#include "ui/tabs/openned_tab_save_loader.h"

using namespace Engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr const char* kGroup = "Canvas/Collection/ConstellationView/ConstellationTabGroup";

// The charts in a view of the collection's size, in the middle of the screen.
void BuildChartScene() {
    GameSceneContext ctx;
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->rectTransform()->Stretch();
    ctx.canvas = canvas->transform();
    GameObject* holder = GameObject::CreateUI("Collection", ctx.canvas);
    holder->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -100.0f}, {900.0f, 1100.0f});
    GameObject* view = GameObject::CreateUI("ConstellationView", holder->transform());
    view->rectTransform()->Stretch();
    BuildConstellationView(ctx, view->transform());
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

struct Box {
    int x0, y0, x1, y1;  // pixels, y down
};

class ChartPicture : public ::testing::Test {
protected:
    struct Fresh {
        Fresh() {
            SaveManager::data = PlayerDataClass{};
            SaveManager::data.AddConstellationPoint("Lamb", 1);
            Brannoc::Reflection::UI::OpennedTabSaveLoader::opennedTabs.clear();
            UseBuiltAssets();
            LoadTermsWithCharts();
        }
        ~Fresh() {
            Brannoc::Reflection::UI::OpennedTabSaveLoader::opennedTabs.clear();
            Localization::Unload();
            Resources::Clear(true);
        }
    };

    Fresh fresh;
    GameHost host{BuildChartScene, 7};
    std::unique_ptr<Video> video = Video::Create({.headless = true, .width = kWidth, .height = kHeight});

    void SetUp() override { host.Step(2); }

    std::vector<Color> Draw() {
        DrawList list;
        SceneRenderer().Build(list);
        video->Draw(list, Color::Black());
        std::vector<Color> pixels = video->ReadFrame();
        EXPECT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
        pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        return pixels;
    }

    static Color At(const std::vector<Color>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }

    // A UI object's rectangle in pixels: the canvas of 1080 x 1920 (origin lower left) is
    // twice the picture.
    GameObject& Object(const std::string& path) { return *host.Find(std::string(kGroup) + "/" + path); }
    static Box PixelBox(const GameObject& go) {
        const RectTransform* rect = go.rectTransform();
        const Rect r = rect->rect();
        const Vector3 a = rect->TransformPoint({r.x, r.y, 0.0f});
        const Vector3 b = rect->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
        auto px = [](float x) { return std::clamp(static_cast<int>(x / 2.0f), 0, kWidth); };
        auto py = [](float y) { return std::clamp(static_cast<int>((1920.0f - y) / 2.0f), 0, kHeight); };
        return {px(std::min(a.x, b.x)), py(std::max(a.y, b.y)), px(std::max(a.x, b.x)), py(std::min(a.y, b.y))};
    }

    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }
    // How strongly a pixel shines in its own colour.
    static float Peak(Color c) { return std::max({c.r, c.g, c.b}); }

    // The brightest pixel of a box.
    static Color Brightest(const std::vector<Color>& pixels, Box box) {
        Color best{0.0f, 0.0f, 0.0f, 1.0f};
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                if (Brightness(At(pixels, x, y)) > Brightness(best)) best = At(pixels, x, y);
            }
        }
        return best;
    }

    // The colour most of a box shows: the median of each channel.
    static Color Median(const std::vector<Color>& pixels, Box box) {
        std::vector<float> r, g, b;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const Color p = At(pixels, x, y);
                r.push_back(p.r);
                g.push_back(p.g);
                b.push_back(p.b);
            }
        }
        auto mid = [](std::vector<float>& v) {
            if (v.empty()) return 0.0f;
            std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        return {mid(r), mid(g), mid(b), 1.0f};
    }

    // The share of a box's pixels that differ clearly between two frames.
    static double Changed(const std::vector<Color>& a, const std::vector<Color>& b, Box box) {
        int changed = 0;
        int all = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const Color p = At(a, x, y);
                const Color q = At(b, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.15f) ++changed;
                ++all;
            }
        }
        return all > 0 ? static_cast<double>(changed) / all : 0.0;
    }

    void Keep(const char* name) {
        const std::filesystem::path file = host.dataDir() / (std::string(name) + ".png");
        ASSERT_TRUE(video->SaveScreenshot(file));
        if (const char* keep = std::getenv("FERROWIN_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0') {
            std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
};

TEST_F(ChartPicture, TheRamsFirstStarShinesGoldInANightSkyOverItsDimStars) {
    ASSERT_TRUE(video);
    const std::vector<Color> screen = Draw();
    Keep("constellation_chart");

    // Deep blue night over the whole view.
    const Box sky = PixelBox(*host.Find("Canvas/Collection/ConstellationView"));
    const Color night = Median(screen, sky);
    EXPECT_LT(Brightness(night), 0.2f);
    EXPECT_GT(night.b, night.r + 0.05f);

    // The star that can open is bright and gold; the ones behind it are faint and cool.
    const Color first = Brightest(screen, PixelBox(Object("Charts/LambView/Chart/Items/Lamb_0")));
    EXPECT_GT(first.r, 0.85f);
    EXPECT_GT(first.r, first.b + 0.3f) << "not gold";
    for (const char* id : {"Lamb_1", "Lamb_2", "Lamb_3"}) {
        const Color dim = Brightest(screen, PixelBox(Object(std::string("Charts/LambView/Chart/Items/") + id)));
        EXPECT_LT(Peak(dim), Peak(first) - 0.3f) << id;
        EXPECT_GE(dim.b, dim.r) << id << " is not cool";
    }

    // The lines show between the stars.
    GameObject& lines = Object("Charts/LambView/Chart/Lines");
    lines.SetActive(false);
    const std::vector<Color> bare = Draw();
    lines.SetActive(true);
    EXPECT_GT(Changed(screen, bare, PixelBox(Object("Charts/LambView/Chart"))), 0.002);

    // The open chart's button: its star white; the other's greyed.
    const Color open = Brightest(screen, PixelBox(Object("SelectButtons/LambSelectButton/Icon")));
    const Color other = Brightest(screen, PixelBox(Object("SelectButtons/BigBearSelectButton/Icon")));
    EXPECT_GT(Brightness(open), 0.9f);
    EXPECT_LT(Brightness(other), Brightness(open) - 0.2f);
}

TEST_F(ChartPicture, TheDipperWithoutPointsShowsItsFirstStarPaleNotGold) {
    ASSERT_TRUE(video);
    host.Press(std::string(kGroup) + "/SelectButtons/BigBearSelectButton");
    host.Step(1);
    const std::vector<Color> screen = Draw();
    Keep("constellation_chart_bigbear");
    const Color first = Brightest(screen, PixelBox(Object("Charts/BigBearView/Chart/Items/BigBear_0")));
    EXPECT_GT(Brightness(first), 0.6f);
    EXPECT_LT(first.r, first.b + 0.1f) << "a star without points must not look buyable";
    const Color locked = Brightest(screen, PixelBox(Object("Charts/BigBearView/Chart/Items/BigBear_6")));
    EXPECT_LT(Peak(locked), Peak(first) - 0.2f);
}

}  // namespace
