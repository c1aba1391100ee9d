// The game scene at the UI scales the settings offer: the canvas shrinks as the scale
// grows, and every control of the forging screen, the counters, the tab bar, a sliding
// tab and the settings dialog stay inside it, the bar's buttons take a press at their
// centres, and the crowded right column of the forging screen does not run together.
// A scale chosen in the dialog applies at once and is remembered.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/widgets/event_system.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"
#include "scene/game_scene.h"
#include "services/settings/setting_popup.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using Brannoc::Reflection::UI::UnderTab;

namespace {

constexpr const char* kDialog = "PopupCanvas/Popups/Setting_Popup";

// The canvas of a scale for the test's length; the reference canvas again afterwards.
struct CanvasAtScale {
    explicit CanvasAtScale(int percent) { Setting_Popup::ApplyUiScale(percent); }
    ~CanvasAtScale() {
        RectTransform::SetRootSize({1080.0f, 1920.0f});
        Setting_Popup::commandLineUiScale = 0;
    }
    CanvasAtScale(const CanvasAtScale&) = delete;
    CanvasAtScale& operator=(const CanvasAtScale&) = delete;
};

// A mid-game record: the sell button and the daily gems show.
struct MidGameRecord {
    MidGameRecord() {
        PlayerDataClass& data = SaveManager::data;
        data.money = 2.5e9;
        data.swordLevel = 18;
        data.highestSwordLevel = 25;
        data.preservedHighestSwordLevel = 25;
        data.isSellTry = true;
    }
};

// Canvas units, top left, y down.
Rect CanvasBox(GameObject& go) {
    const RectTransform* rect = go.rectTransform();
    return RectTransform::TopDownBoundsOf(rect->localToWorldMatrix(), rect->rect());
}

std::string Describe(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Inside the canvas, allowing for rounding.
void ExpectInsideCanvas(GameObject& go, const std::string& name) {
    const Rect r = CanvasBox(go);
    const Vector2 canvas = RectTransform::RootSize();
    constexpr float kSlack = 0.5f;
    EXPECT_GE(r.x, -kSlack) << name << " " << Describe(r);
    EXPECT_GE(r.y, -kSlack) << name << " " << Describe(r);
    EXPECT_LE(r.x + r.width, canvas.x + kSlack) << name << " " << Describe(r);
    EXPECT_LE(r.y + r.height, canvas.y + kSlack) << name << " " << Describe(r);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool IsOrIsInside(GameObject* hit, GameObject* target) {
    for (Transform* t = hit != nullptr ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (t->gameObject() == target) return true;
    }
    return false;
}

class UiScale : public ::testing::TestWithParam<int> {
protected:
    CanvasAtScale canvas{GetParam()};
    FreshGameState fresh{QuietGameAfterTheFirstQuest("English")};
    MidGameRecord record;
    GameHost host{GameScene::Build, 20261225};
};

TEST_P(UiScale, TheCanvasIsTheReferenceDividedByTheScale) {
    const Vector2 size = RectTransform::RootSize();
    const float scale = static_cast<float>(GetParam()) / 100.0f;
    EXPECT_NEAR(size.x * scale, 1080.0f, 0.01f);
    EXPECT_NEAR(size.y * scale, 1920.0f, 0.01f);
}

TEST_P(UiScale, TheForgingScreenTheCountersAndTheTabBarStayInsideTheCanvas) {
    host.Step(3);
    const std::vector<std::string> controls{"Canvas/TopBar/GoldUIText",
                                            "Canvas/TopBar/GemUIText",
                                            "Canvas/TopBar/AltagraUIText",
                                            "Canvas/TopBar/WeaponPieceUIText",
                                            "Canvas/ForgeScreen/NamePlate",
                                            "Canvas/ForgeScreen/SettingsButton",
                                            "Canvas/ForgeScreen/AttemptInfo",
                                            "Canvas/ForgeScreen/GuideQuestPanel",
                                            "Canvas/ForgeScreen/DailyGemButton",
                                            "Canvas/ForgeScreen/SellButton",
                                            "Canvas/ForgeScreen/SellButton/SalePrice",
                                            "Canvas/ForgeScreen/Gauge",
                                            "Canvas/ForgeScreen/UpgradeButton",
                                            "Canvas/ForgeScreen/SkipDirectionToggle",
                                            "Canvas/ForgeScreen/AutoUpgradeButton",
                                            "Canvas/TabBar/HammerTabButton",
                                            "Canvas/TabBar/AscensionTabButton",
                                            "Canvas/TabBar/CollectionButton",
                                            "Canvas/TabBar/ShopTabButton",
                                            "Canvas/TabBar/EventShopTabButton"};
    for (const std::string& path : controls) {
        GameObject* go = host.Find(path);
        ASSERT_NE(go, nullptr) << path;
        EXPECT_TRUE(go->activeInHierarchy()) << path;
        ExpectInsideCanvas(*go, path);
    }

    // The right column and the plate's row hold several controls one above the other.
    const struct {
        const char* a;
        const char* b;
    } neighbours[] = {
        {"Canvas/ForgeScreen/NamePlate", "Canvas/ForgeScreen/SettingsButton"},
        {"Canvas/ForgeScreen/AttemptInfo", "Canvas/ForgeScreen/DailyGemButton"},
        {"Canvas/ForgeScreen/DailyGemButton", "Canvas/ForgeScreen/SellButton/SalePrice"},
        {"Canvas/ForgeScreen/SellButton", "Canvas/ForgeScreen/Gauge"},
        {"Canvas/ForgeScreen/SkipDirectionToggle", "Canvas/ForgeScreen/UpgradeButton"},
        {"Canvas/ForgeScreen/UpgradeButton", "Canvas/ForgeScreen/AutoUpgradeButton"},
        {"Canvas/ForgeScreen/UpgradeButton", "Canvas/TabBar"},
        {"Canvas/TopBar/AltagraUIText", "Canvas/TopBar/WeaponPieceUIText"},
    };
    for (const auto& n : neighbours) {
        const Rect a = CanvasBox(*host.Find(n.a));
        const Rect b = CanvasBox(*host.Find(n.b));
        EXPECT_FALSE(Overlap(a, b)) << n.a << " " << Describe(a) << " runs into " << n.b << " " << Describe(b);
    }
}

TEST_P(UiScale, EachTabBarButtonTakesAPressAtItsCentre) {
    host.Step(3);
    EventSystem events;
    for (const char* name :
         {"HammerTabButton", "AscensionTabButton", "CollectionButton", "ShopTabButton", "EventShopTabButton"}) {
        GameObject* button = host.Find(std::string("Canvas/TabBar/") + name);
        const Vector2 centre = button->transform()->position().xy();
        EXPECT_TRUE(IsOrIsInside(events.Raycast(centre), button)) << name;
    }
    // A whole press at the outer button's centre opens its tab.
    const Vector2 hammer = host.Find("Canvas/TabBar/HammerTabButton")->transform()->position().xy();
    events.PointerDown(hammer);
    events.PointerUp(hammer);
    GameObject* panel = host.Find("Canvas/UnderTabs/HammerTab/Panel");
    EXPECT_TRUE(panel->activeSelf());
    host.StepSeconds(0.5);
    ExpectInsideCanvas(*panel, "the hammer tab's panel");
}

TEST_P(UiScale, TheSettingsDialogAndItsKeysListFitTheCanvas) {
    host.Step(2);
    host.Press("Canvas/ForgeScreen/SettingsButton");
    host.StepSeconds(0.5);
    GameObject* dialog = host.Find(kDialog);
    ExpectInsideCanvas(*dialog, "the settings dialog");
    host.Press(std::string(kDialog) + "/KeysButton");
    host.Step(2);
    GameObject* keys = host.Find(std::string(kDialog) + "/KeysPanel/Panel");
    ASSERT_TRUE(keys->activeInHierarchy());
    ExpectInsideCanvas(*keys, "the keys list");
    // At the reference size the dialog is drawn at its size; on a shorter canvas smaller.
    const float drawnHeight = CanvasBox(*dialog).height;
    const float ownHeight = dialog->rectTransform()->rect().height;
    if (RectTransform::RootSize().y >= ownHeight + 88.0f) {
        EXPECT_NEAR(drawnHeight, ownHeight, 0.5f);
    } else {
        EXPECT_LT(drawnHeight, ownHeight);
    }

    // Closing shrinks it from the size it is drawn at: the first frame of the shrink is
    // still about that size (a fit applied a second time made it jump smaller).
    host.Press(std::string(kDialog) + "/KeysPanel/Panel/CloseButton");
    host.Step(2);
    host.Press(std::string(kDialog) + "/CloseButton");
    host.Step(1);
    EXPECT_GT(CanvasBox(*dialog).height, 0.95f * drawnHeight);
    host.StepSeconds(0.5);
    EXPECT_FALSE(dialog->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Scales, UiScale, ::testing::Values(90, 100, 110, 120, 130),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Percent" + std::to_string(info.param);
                         });

class UiScaleChoice : public ::testing::Test {
protected:
    CanvasAtScale canvas{100};
    FreshGameState fresh{QuietGameAfterTheFirstQuest("English")};
    MidGameRecord record;
    GameHost host{GameScene::Build, 20261225};
};

TEST_F(UiScaleChoice, AScaleChosenInTheDialogAppliesAtOnceAndIsRemembered) {
    host.Step(2);
    host.Press("Canvas/ForgeScreen/SettingsButton");
    host.StepSeconds(0.5);
    auto brightness = [this](int percent) {
        const Color c = host.Find(std::string(kDialog) + "/UiScaleButton" + std::to_string(percent))
                            ->GetComponent<Image>()
                            ->color();
        return c.r + c.g + c.b;
    };
    EXPECT_GT(brightness(100), brightness(130));

    host.Press(std::string(kDialog) + "/UiScaleButton130");
    EXPECT_NEAR(RectTransform::RootSize().x, 1080.0f / 1.3f, 0.01f);
    EXPECT_NEAR(RectTransform::RootSize().y, 1920.0f / 1.3f, 0.01f);
    EXPECT_GT(brightness(130), brightness(100));
    EXPECT_EQ(DesktopSettings::Load(Application::persistentDataPath()).uiScale, 130);
    EXPECT_EQ(Setting_Popup::StartUiScale(), 130);

    // The next frame lays every screen out for the new canvas.
    host.Step(2);
    ExpectInsideCanvas(*host.Find(kDialog), "the settings dialog");
    for (const char* name : {"HammerTabButton", "EventShopTabButton"}) {
        ExpectInsideCanvas(*host.Find(std::string("Canvas/TabBar/") + name), name);
    }
    ExpectInsideCanvas(*host.Find("Canvas/ForgeScreen/AutoUpgradeButton"), "the auto button");
    ExpectInsideCanvas(*host.Find("Canvas/ForgeScreen/SkipDirectionToggle"), "the skip switch");

    // And back: the dialog is drawn at its own size again.
    host.Press(std::string(kDialog) + "/UiScaleButton100");
    host.Step(2);
    EXPECT_FLOAT_EQ(RectTransform::RootSize().x, 1080.0f);
    GameObject* dialog = host.Find(kDialog);
    EXPECT_NEAR(CanvasBox(*dialog).height, dialog->rectTransform()->rect().height, 0.5f);
    EXPECT_EQ(DesktopSettings::Load(Application::persistentDataPath()).uiScale, 100);
}

}  // namespace
