#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_scene_popup_index.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "scene/game_scene.h"
#include "services/hotkeys/hotkeys.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/temp_folder.h"
#include "ui/popup_manager.h"
#include "ui/toast_notice.h"

using namespace Engine;

namespace {

struct KeyCase {
    KeyCode key;
    std::string_view button;
};

// Each key and the button it stands for.
constexpr KeyCase kKeys[] = {
    {KeyCode::S, "Canvas/ForgeScreen/SellButton"},  // first: a sale hides the button for a while
    {KeyCode::G, "Canvas/ForgeScreen/DailyGemButton"},     {KeyCode::A, "Canvas/ForgeScreen/AutoUpgradeButton"},
    {KeyCode::Digit1, "Canvas/TabBar/HammerTabButton"},    {KeyCode::Digit2, "Canvas/TabBar/AscensionTabButton"},
    {KeyCode::Digit3, "Canvas/TabBar/CollectionButton"},   {KeyCode::Digit4, "Canvas/TabBar/ShopTabButton"},
    {KeyCode::Digit5, "Canvas/TabBar/EventShopTabButton"},
};

class HotkeysTest : public ::testing::Test {
protected:
    FreshGameState fresh{{.language = "English", .usLocale = true, .questIndex = 1}};
    GameHost host{GameScene::Build, 20261225};

    // A weapon on the anvil, so that there is something to sell.
    void SetUp() override {
        SaveManager::data.swordLevel = 3;
        host.Step(2);
    }

    // One press of the key, seen by the next frame, and its release.
    void Key(KeyCode key) {
        Input::BeginFrame();
        Input::PressKey(key);
        host.Step(1);
        Input::ReleaseKey(key);
        Input::BeginFrame();
        host.Step(1);
    }
    // Counts the button's answered presses (its onClick), whoever made them.
    int* Count(std::string_view path) {
        auto* counter = new int(0);
        counters_.emplace_back(counter);
        GameObject* go = host.Find(path);
        if (go == nullptr) return counter;
        auto* button = go->GetComponent<Button>();
        EXPECT_NE(button, nullptr) << path;
        if (button != nullptr) button->onClick.AddListener([counter] { ++*counter; });
        return counter;
    }
    Hotkeys* keys() { return host.Find("Hotkeys")->GetComponent<Hotkeys>(); }
    void CloseAll() {
        PopupManager::instance->HidePopup(false);
        host.Step(2);
    }

private:
    std::vector<std::unique_ptr<int>> counters_;
};

// A key answers as a click on its button does: both, or (a locked, disabled button)
// neither; and never more than one press per key.
TEST_F(HotkeysTest, EachKeyPressesItsButtonAsAClickWould) {
    // The sell button stays away after a sale; SellKeySellsTheWeapon checks its key.
    for (const KeyCase& c : std::span(kKeys).subspan(1)) {
        SCOPED_TRACE(std::string(c.button));
        int* presses = Count(c.button);
        SaveManager::data.swordLevel = 3;
        host.Step(2);
        Key(c.key);
        const int byKey = *presses;
        if (PopupManager::instance->PopupActiveCount() > 0) CloseAll();
        SaveManager::data.swordLevel = 3;
        host.Step(2);
        *presses = 0;
        host.Press(c.button);
        host.Step(2);
        EXPECT_EQ(byKey, *presses);
        EXPECT_EQ(byKey, 1) << "every one of these buttons takes a click here";
        if (PopupManager::instance->PopupActiveCount() > 0) CloseAll();
    }
}

TEST_F(HotkeysTest, SellKeySellsTheWeapon) {
    Key(KeyCode::S);
    EXPECT_EQ(SaveManager::data.swordLevel, 0);
}

TEST_F(HotkeysTest, KeysDoNothingWhileADialogIsOpenOrTextIsTyped) {
    std::vector<int*> presses;
    for (const KeyCase& c : kKeys) presses.push_back(Count(c.button));

    PopupManager::instance->Popup(GameScenePopupIndex::Setting_Popup);
    host.Step(2);
    ASSERT_GT(PopupManager::instance->PopupActiveCount(), 0);
    for (const KeyCase& c : kKeys) Key(c.key);
    CloseAll();

    Input::StartTextInput();
    for (const KeyCase& c : kKeys) Key(c.key);
    Input::StopTextInput();

    for (std::size_t i = 0; i < presses.size(); ++i) EXPECT_EQ(*presses[i], 0) << kKeys[i].button;
}

// F12 reserves a new PNG name in <Pictures>/Ferrowin (the XDG folder from HOME), hands it to
// the presenter, and tells where it went; a second one never replaces the first.
TEST_F(HotkeysTest, F12SavesAScreenshotIntoPicturesWithANotice) {
    TempFolder home("ferrowin-hotkeys");
    std::filesystem::create_directories(home.path() / ".config");
    std::ofstream(home.path() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");

    std::vector<std::filesystem::path> asked;
    Hotkeys::requestScreenshot = [&asked](const std::filesystem::path& file, const std::function<void(bool)>& done) {
        asked.push_back(file);
        std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n";  // what the presenter writes
        done(true);
    };
    // A dialog does not stop a screenshot.
    PopupManager::instance->Popup(GameScenePopupIndex::Setting_Popup);
    host.Step(2);
    Key(KeyCode::F12);
    Key(KeyCode::F12);
    Hotkeys::requestScreenshot = {};
    if (oldHome != nullptr) ::setenv("HOME", savedHome.c_str(), 1);

    const std::filesystem::path folder = home.path() / "Bilder" / "Ferrowin";
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], folder / "Ferrowin-screenshot.png");
    EXPECT_EQ(asked[1], folder / "Ferrowin-screenshot-2.png");
    EXPECT_EQ(std::filesystem::file_size(asked[0]), 8u);
    auto* notice = keys()->notice;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->showing());
    EXPECT_EQ(notice->label->text(),
              Localization::GetTermWithParams("HotkeyScreenshotSaved", {{"path", asked[1].string()}}));
}

TEST(HotkeysReserve, EachShotGetsANameOfItsOwnAndAnUnusableFolderIsAnError) {
    TempFolder folder("ferrowin-shots");
    std::string error;
    const auto first = Hotkeys::ReserveFile(folder.path(), &error);
    ASSERT_TRUE(first.has_value()) << error;
    EXPECT_TRUE(std::filesystem::exists(*first));
    const auto second = Hotkeys::ReserveFile(folder.path(), &error);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);

    std::ofstream(folder.path() / "file") << "x";
    EXPECT_FALSE(Hotkeys::ReserveFile(folder.path() / "file" / "below", &error).has_value());
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// The shape beside a chance, band by band (the colour's leading channel changes at 25 and 75).
TEST(ChanceSign, EachBandHasItsShape) {
    struct Case {
        float percent;
        std::string_view sign;
    };
    const Case cases[] = {
        {0.0f, "\u25BC"},  {10.5f, "\u25BC"}, {24.9f, "\u25BC"}, {25.0f, "\u25CF"},  {50.0f, "\u25CF"},
        {75.0f, "\u25CF"}, {75.1f, "\u25B2"}, {95.0f, "\u25B2"}, {380.0f, "\u25B2"}, {-3.0f, "\u25BC"},
    };
    for (const Case& c : cases) EXPECT_EQ(UpgradeTabManager::GetSignByPercent(c.percent), c.sign) << c.percent;
}

TEST_F(HotkeysTest, TheChanceTextsCarryTheirShapeInTheirColour) {
    auto* tab = UpgradeTabManager::instance;
    ASSERT_NE(tab, nullptr);
    Text* sign = tab->minSignText.get();
    ASSERT_NE(sign, nullptr);
    // A weapon of level 3: about 60 %, the yellow middle band; the higher chance too.
    EXPECT_EQ(tab->minPercentText->text().substr(0, 1), "6") << tab->minPercentText->text();
    EXPECT_EQ(sign->text(), "\u25CF");
    EXPECT_EQ(sign->color(), tab->minPercentText->color());
    ASSERT_NE(tab->maxSignText.get(), nullptr);
    EXPECT_EQ(tab->maxSignText->text(), "\u25CF");
    EXPECT_EQ(tab->maxSignText->color(), tab->maxPercentText->color());
}

}  // namespace
