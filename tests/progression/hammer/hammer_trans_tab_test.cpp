// The hammer transcendence view and its tab button, in a scene of their own: the view as
// the scene builds it, inside a small tab group, with the sound manager and the dialogs.
#include "progression/hammer/hammer_trans_tab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "assist/sound_manager.h"
#include "base/random.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "effects/effect_text.h"
#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "progression/hammer/hammer_trans_tab_button.h"
#include "rules/transcendence_rules.h"
#include "scene/game_scene.h"
#include "scene/scene_builders.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "support/view_scene.h"
#include "ui/alert_popup.h"
#include "ui/popup_manager.h"
#include "ui/tabs/tab_group.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using Brannoc::Reflection::UI::TabGroup;

namespace {

constexpr const char* kView = "Canvas/Ascension/Views/HammerTransView";
constexpr const char* kTransButton = "Canvas/Ascension/Buttons/HammerTransButton";
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// What the view needs of the game scene: the sounds, the dialogs, and the ascension panel's
// tab group of two views (a default one and the transcendence view) with a button each.
void BuildViewScene() {
    ViewScene::BuildAscensionTabScene<HammerTransTab_Button>("HammerTransView", BuildHammerTransView,
                                                             "HammerTransButton");
}

class HammerTransViewTest : public ::testing::Test {
protected:
    // The generated art and sounds, loaded as the game loads them; no sound device.
    struct Fresh : FreshGameState {
        Fresh()
            : FreshGameState({.quietAudio = true,
                              .gameTerms = true,
                              .language = "English",
                              .usLocale = true,
                              .noOpenedTabs = true}) {
            SaveManager::data.altagraShopItemBought.Add(HammerTransTab_Button::kUnlockItem);
        }
    } fresh;
    GameHost host{BuildViewScene, 11};
    PlayerDataClass& data = SaveManager::data;

    // Opens the transcendence view as the player does, after the record is set.
    HammerTransTab* Open() {
        host.Step(1);
        host.Press(kTransButton);
        host.Step(1);
        return host.Find(kView)->GetComponent<HammerTransTab>();
    }
    GameObject* At(const std::string& child) { return host.Find(std::string(kView) + "/" + child); }
    Text* TextAt(const std::string& child) { return At(child)->GetComponent<Text>(); }
    Transform* Hammer() { return At("HammerImage")->transform(); }
    EffectText* Result() { return At("ResultEffectText/Text")->GetComponent<EffectText>(); }
    ParticleSystem* Particles(const char* name) { return At(name)->GetComponent<ParticleSystem>(); }

    static int Plays(const std::string& clip) { return GameChecks::Plays(clip); }
    static PlayerDataClass Saved() { return GameChecks::Saved(); }
    // The draw the next attempt will make, read from a copy of the game's source.
    static float NextRoll() {
        std::mt19937 copy = Random::engine();
        return Random::Range(copy, 0.0f, 100.0f);
    }
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST_F(HammerTransViewTest, ShowsTheRecordWhenOpened) {
    data.hammerTransLevel = 60;
    data.hammerLevel = 25;
    data.altagra = kInt32Max - 1;
    data.gem = 400;
    Open();

    EXPECT_EQ(TextAt("LevelText")->text(), "Transcendence Lv.60");
    EXPECT_EQ(Hammer()->gameObject()->GetComponent<Image>()->sprite(), Resources::Load<Sprite>("Sprites/Hammer/2"));
    // 0.150 % with altagra (three decimals below 1), 1.50 % with gems (two below 10),
    // each in the forging screen's chance colours.
    EXPECT_EQ(TextAt("AltagraButton/RateText")->text(), "0.150%");
    ExpectColor(TextAt("AltagraButton/RateText")->color(), {1.0f, 0.0030046f, 0.0f, 1.0f});
    EXPECT_EQ(TextAt("GemButton/RateText")->text(), "1.50%");
    // The altagra price is saturated at the int32 limit from level 51: 2.1 billion, one
    // more than the player holds.
    EXPECT_EQ(TextAt("AltagraButton/PriceText")->text(), "2.1C");
    EXPECT_FALSE(At("AltagraButton")->GetComponent<Button>()->interactable());
    EXPECT_EQ(TextAt("GemButton/PriceText")->text(), "400");
    EXPECT_TRUE(At("GemButton")->GetComponent<Button>()->interactable());
}

TEST_F(HammerTransViewTest, HammerCostumeShowsInsteadOfTheTier) {
    data.hammerLevel = 25;
    data.hammerCostumeIndex = 7;
    Open();
    EXPECT_EQ(Hammer()->gameObject()->GetComponent<Image>()->sprite(), Resources::Load<Sprite>("Sprites/Hammer/7"));
}

TEST_F(HammerTransViewTest, SuccessWithAltagra) {
    data.altagra = 130;
    Open();
    EXPECT_EQ(TextAt("AltagraButton/RateText")->text(), "100.0%");
    EXPECT_EQ(TextAt("AltagraButton/PriceText")->text(), "100");
    EXPECT_EQ(TextAt("FactorText")->text(), "Forging chance +0.0% → +5.0%");
    ASSERT_LT(NextRoll(), 100.0f);  // level 0 is sure unless the draw is 100 itself
    SoundManager::instance->StopAll();

    host.Press(std::string(kView) + "/AltagraButton");

    // Paid, raised and saved at once; the presentation starts.
    EXPECT_EQ(data.altagra, 30);
    EXPECT_EQ(data.hammerTransLevel, 1);
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.altagra, 30);
    EXPECT_EQ(saved.hammerTransLevel, 1);
    EXPECT_EQ(Plays(HammerTransTab::kUpgradeSound), 1);
    for (const char* name : {"UpgradeGlow", "UpgradeSparks"}) {
        ParticleSystem* particle = Particles(name);
        EXPECT_TRUE(particle->gameObject()->activeSelf()) << name;
        EXPECT_TRUE(particle->isPlaying()) << name;
        const Vector3 tilt = particle->transform()->localEulerAngles();
        EXPECT_LE(std::abs(tilt.x), 25.0f) << name;
        EXPECT_LE(std::abs(tilt.y), 25.0f) << name;
        EXPECT_EQ(tilt.z, 0.0f) << name;
    }
    EXPECT_EQ(Plays(HammerTransTab::kLevelUpSound), 0);
    EXPECT_FALSE(Particles("SuccessParticle")->gameObject()->activeSelf());

    // The result one real second later.
    host.StepSeconds(1.05);
    EXPECT_EQ(Plays(HammerTransTab::kLevelUpSound), 1);
    EXPECT_EQ(Plays(HammerTransTab::kFailedSound), 0);
    EXPECT_TRUE(Particles("SuccessParticle")->isPlaying());
    EXPECT_FALSE(Particles("FailedParticle")->gameObject()->activeSelf());
    EXPECT_EQ(Result()->targetText->text(), "Transcendence Up!");
    ExpectColor(Result()->targetText->color(), {0.0f, 1.0f, 1.0f, 1.0f});
    // The view shows level 1: 95 % at 140 altagra, which the player no longer holds.
    EXPECT_EQ(TextAt("LevelText")->text(), "Transcendence Lv.1");
    EXPECT_EQ(TextAt("FactorText")->text(), "Forging chance +5.0% → +10.2%");
    EXPECT_EQ(TextAt("AltagraButton/RateText")->text(), "95.0%");
    ExpectColor(TextAt("AltagraButton/RateText")->color(), {0.1f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(TextAt("AltagraButton/PriceText")->text(), "140");
    EXPECT_FALSE(At("AltagraButton")->GetComponent<Button>()->interactable());

    // The particles shrink to nothing; the next attempt starts them at their size again.
    host.StepSeconds(0.5);
    for (const char* name : {"UpgradeGlow", "UpgradeSparks"}) {
        EXPECT_EQ(Particles(name)->transform()->localScale(), Vector3::Zero()) << name;
    }
}

// Level 10 is sure with gems (598.7 %, shown as 100.0 %); it costs 150 gems.
TEST_F(HammerTransViewTest, SuccessWithGems) {
    data.hammerTransLevel = 10;
    data.gem = 150;
    Open();
    EXPECT_EQ(TextAt("GemButton/RateText")->text(), "100.0%");
    EXPECT_EQ(TextAt("GemButton/PriceText")->text(), "150");

    host.Press(std::string(kView) + "/GemButton");

    EXPECT_EQ(data.gem, 0);
    EXPECT_EQ(data.hammerTransLevel, 11);
    EXPECT_EQ(Saved().gem, 0);
    host.StepSeconds(1.05);
    EXPECT_EQ(Result()->targetText->text(), "Transcendence Up!");
    EXPECT_EQ(TextAt("GemButton/PriceText")->text(), "150");
}

// Level 60 with altagra: 0.15 %, at the saturated price of the int32 limit.
TEST_F(HammerTransViewTest, FailureSpendsThePriceAndKeepsTheLevel) {
    data.hammerTransLevel = 60;
    data.altagra = kInt32Max;
    HammerTransTab* tab = Open();
    ASSERT_FALSE(Rules::TranscendenceAttemptSucceeds(60, true, NextRoll()));
    SoundManager::instance->StopAll();

    tab->Upgrade(true);

    EXPECT_EQ(data.altagra, 0);
    EXPECT_EQ(data.hammerTransLevel, 60);
    const PlayerDataClass saved = Saved();
    EXPECT_EQ(saved.altagra, 0);
    EXPECT_EQ(saved.hammerTransLevel, 60);
    EXPECT_EQ(Plays(HammerTransTab::kUpgradeSound), 1);

    host.StepSeconds(1.05);
    EXPECT_EQ(Plays(HammerTransTab::kFailedSound), 1);
    EXPECT_EQ(Plays(HammerTransTab::kLevelUpSound), 0);
    EXPECT_TRUE(Particles("FailedParticle")->isPlaying());
    EXPECT_FALSE(Particles("SuccessParticle")->gameObject()->activeSelf());
    EXPECT_EQ(Result()->targetText->text(), "Transcendence Failed");
    ExpectColor(Result()->targetText->color(), {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(TextAt("LevelText")->text(), "Transcendence Lv.60");

    // The failure's stronger shake ends where the hammer rests.
    host.StepSeconds(1.1);
    EXPECT_EQ(Hammer()->localPosition(), tab->hammerRestPosition());
}

// Attempts are not blocked while one plays; each shake starts from the rest position, so
// rapid taps never walk the picture away.
TEST_F(HammerTransViewTest, EveryShakeStartsFromTheRestPosition) {
    data.hammerTransLevel = 200;  // no chance worth the name: every attempt fails
    data.gem = 1100 * 3;
    HammerTransTab* tab = Open();
    const Vector3 rest = tab->hammerRestPosition();

    for (int attempt = 0; attempt < 3; ++attempt) {
        tab->Upgrade(false);
        EXPECT_EQ(Hammer()->localPosition(), rest) << attempt;
        host.Step(7);
        EXPECT_NE(Hammer()->localPosition(), rest) << attempt;
    }
    EXPECT_EQ(data.gem, 0);
    // The failures' stronger shakes too, once their results have come and gone.
    host.StepSeconds(2.2);
    EXPECT_EQ(Hammer()->localPosition(), rest);
}

TEST_F(HammerTransViewTest, TooLittleCurrencyDoesNothing) {
    data.altagra = 99;
    data.gem = 99;
    HammerTransTab* tab = Open();
    EXPECT_FALSE(At("AltagraButton")->GetComponent<Button>()->interactable());
    EXPECT_FALSE(At("GemButton")->GetComponent<Button>()->interactable());
    SoundManager::instance->StopAll();
    const int before = Plays(HammerTransTab::kUpgradeSound);

    host.Press(std::string(kView) + "/AltagraButton");
    tab->Upgrade(true);
    tab->Upgrade(false);
    host.StepSeconds(1.1);

    EXPECT_EQ(data.altagra, 99);
    EXPECT_EQ(data.gem, 99);
    EXPECT_EQ(data.hammerTransLevel, 0);
    EXPECT_EQ(Plays(HammerTransTab::kUpgradeSound), before);
    EXPECT_FALSE(Particles("UpgradeSparks")->gameObject()->activeSelf());
    SaveManager::Flush();
    EXPECT_FALSE(std::filesystem::exists(SaveManager::SavePath()));
}

// The particles' tilt and shrink are decoration: they leave the game's rolls alone.
TEST_F(HammerTransViewTest, ParticlesDoNotDrawFromTheGamesRandomSource) {
    HammerTransTab* tab = Open();
    const std::mt19937 before = Random::engine();
    tab->PlayUpgradeParticles();
    EXPECT_TRUE(Random::engine() == before);
}

TEST_F(HammerTransViewTest, LockedButtonShowsTheAlertAndKeepsTheTab) {
    data.altagraShopItemBought.Clear();
    host.Step(1);
    auto* group = host.Find("Canvas/Ascension")->GetComponent<TabGroup>();
    ASSERT_EQ(group->prevSelectedTabIndex, 0);

    host.Press(kTransButton);
    host.Step(1);

    EXPECT_EQ(group->prevSelectedTabIndex, 0);
    EXPECT_FALSE(host.Find(kView)->activeSelf());
    ASSERT_TRUE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    auto* alert = host.Find("PopupCanvas/Popups/Alert_Popup")->GetComponent<Alert_Popup>();
    EXPECT_EQ(alert->titleText->term(), "HammerTransLockedTitle");
    EXPECT_EQ(alert->contentText->term(), "HammerTransLockedContext");
}

TEST_F(HammerTransViewTest, OwnedRubyOpensTheView) {
    data.hammerTransLevel = 3;
    Open();
    auto* group = host.Find("Canvas/Ascension")->GetComponent<TabGroup>();
    EXPECT_EQ(group->prevSelectedTabIndex, 1);
    EXPECT_TRUE(host.Find(kView)->activeSelf());
    EXPECT_FALSE(PopupManager::instance->IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_EQ(TextAt("LevelText")->text(), "Transcendence Lv.3");
}

// The particles are part of the canvas: a burst at an attempt shows over the panel around
// the hammer (a particle system alone would be drawn with the world, under every canvas).
TEST_F(HammerTransViewTest, TheAttemptsParticlesShowAroundTheHammer) {
    data.hammerTransLevel = 10;
    data.gem = 150;
    auto video = Video::Create({.headless = true, .width = 540, .height = 960});
    ASSERT_TRUE(video);
    Open();
    // Bright pixels in a box around the hammer, over a dark background.
    auto brightAroundHammer = [&] {
        DrawList list;
        SceneRenderer().Build(list);
        video->Draw(list, Color{0.2f, 0.15f, 0.1f, 1.0f});
        const std::vector<Color> frame = video->ReadFrame();
        const Vector3 centre = Hammer()->position();  // canvas units, y up from the bottom
        const int cx = static_cast<int>(centre.x / 2.0f);
        const int cy = 960 - static_cast<int>(centre.y / 2.0f);
        int bright = 0;
        for (int y = cy - 130; y < cy + 130; ++y) {
            for (int x = cx - 130; x < cx + 130; ++x) {
                const Color c = frame.at(static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x));
                if (c.r + c.g + c.b > 1.5f) ++bright;
            }
        }
        return bright;
    };
    const int atRest = brightAroundHammer();
    EXPECT_GT(atRest, 400);  // the hammer itself

    host.Press(std::string(kView) + "/GemButton");
    host.Step(12);
    const int during = brightAroundHammer();
    EXPECT_GT(during, atRest * 3) << during;
}

}  // namespace
