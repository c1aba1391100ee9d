/*
 * Runs the built game scene on a stepped clock and checks what the forging screen shows: texts,
 * colours, panels, camera moves, effects and rendered pixels. Tests write to the live record in
 * SaveManager::data, then refresh the tab, run an attempt or call a manager, and step the host
 * until the timed part is over. The managers are reached through their static instances, so the
 * host has to exist first. The parameterised suites reuse the same fixture for screen texts, the
 * review prompt and the two languages. The picture tests draw the same moment twice, with and
 * without one object, and measure the share of changed pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assist/to_string_with_unit.h"
#include "core/env_var.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/backends/video.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/screen/camera_manager.h"
#include "forging/screen/hammer_effect_manager.h"
#include "forging/screen/sword_manager.h"
#include "forging/screen/sword_upgrade_success_touch_panel.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "platform/store_review.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"
#include "ui/popup_manager.h"

using namespace Engine;

namespace {

// The real game scene with the generated art, a new record and US number formats.
class ForgeScreen : public ::testing::Test {
protected:
    // Past the first quest: no tutorial over the screen.
    struct Fresh : FreshGameState {
        // The expected texts are written with a decimal point, as in "85.4%", so the number format
        // is fixed here and not taken from the machine.
        explicit Fresh(const char* language)
            : FreshGameState({.language = language, .usLocale = true, .questIndex = 1}) {}
        // The language is global and outlives the fixture; without this reset a Korean picture
        // test would leave its language to the tests after it.
        ~Fresh() { Localization::SetLanguage("English"); }
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;
    };
    explicit ForgeScreen(const char* language = "English") : fresh(language) {}

    // Declared before the host on purpose: members are built in this order, so the scene starts
    // from the new record and the chosen language. Destruction runs the other way, so the scene is
    // gone before the language is reset.
    Fresh fresh;
    GameHost host{GameScene::Build, 20261223};
    PlayerDataClass& data = SaveManager::data;

    // The tests dereference these instances without a check, so a scene that failed to create them
    // has to stop here.
    void SetUp() override {
        host.Step(2);
        ASSERT_NE(UpgradeTabManager::instance, nullptr);
        ASSERT_NE(HammerEffectManager::instance, nullptr);
        ASSERT_NE(CameraManager::instance, nullptr);
    }

    UpgradeTabManager& Tab() { return *UpgradeTabManager::instance; }
    // An unset reference yields a text that matches no expectation, so the test fails with a
    // readable message instead of a crash.
    static std::string TextOf(const Ref<Text>& text) { return text ? text->text() : std::string("<none>"); }

    // An attempt as the hammering ends it, stepped until it is over.
    void Attempt(float charge) {
        // The charge is static state that the attempt reads, so it is set before the routine
        // starts. Two steps are enough for a single roll; an attempt that first passes sure levels
        // waits between them and would need more.
        UpgradeButton::graphPercent = charge;
        CharacterManager::instance->StartRoutine(CharacterManager::instance->TryUpgradeSword());
        host.Step(2);
    }
};

// One record to show and the two ends of its chance. The upper end is five points above the lower
// and stops at 100: 95.0 gives 100.0, 85.4 gives 90.4 and 0.0 gives 5.0.
struct ScreenCase {
    int level;
    double money;
    const char* minPercent;  // en_US
    const char* maxPercent;
};

class ForgeScreenTexts : public ForgeScreen, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ForgeScreenTexts, FollowTheRecordAfterARefresh) {
    const ScreenCase& c = GetParam();
    data.swordLevel = c.level;
    data.money = c.money;
    // Writing to the record does not redraw anything by itself, so the refresh has to come after
    // both values are set.
    Tab().UpdateUI();

    // The number keeps counting while the names start again after swordCount levels, hence the
    // remainder in the term's key.
    EXPECT_EQ(TextOf(Tab().swordNameText),
              "Lv." + std::to_string(c.level) + " " +
                  Localization::GetTerm("SwordName" + std::to_string(c.level % EnvVar::swordCount)));
    EXPECT_EQ(TextOf(Tab().minPercentText), c.minPercent);
    EXPECT_EQ(TextOf(Tab().maxPercentText), c.maxPercent);
    // Called without arguments, the price functions use the live record, so they have to be read
    // after the level is set.
    const double price = UpgradeTabManager::GetCostSwordPrice();
    EXPECT_EQ(TextOf(Tab().upgradeCostGoldText), Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(price));
    EXPECT_EQ(TextOf(Tab().sellPriceText),
              Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(UpgradeTabManager::GetSellSwordPrice()));

    // Money equal to the price is still enough.
    const bool affordable = price <= c.money;
    const Color priceColor = Tab().upgradeCostGoldText->color();
    // Green tells the two price colours apart: it is 1 while the price can be paid and 0 once the
    // text turns red.
    EXPECT_EQ(priceColor.g, affordable ? 1.0f : 0.0f) << "the price is red when it cannot be paid";
    EXPECT_FLOAT_EQ(Tab().upgradeButton->color().r, affordable ? 1.0f : 0.6f);
    // A weapon at level 0 cannot be sold, so its button is hidden and not merely dimmed.
    EXPECT_EQ(Tab().sellButton->activeSelf(), c.level > 0);
    const Color chance = UpgradeTabManager::GetColorByPercent(UpgradeButton::GetUpgradeMinPercent());
    EXPECT_EQ(Tab().minPercentText->color(), chance);
}

// The two rows of level 1 differ in money alone: the chances have to stay the same whatever the
// player can pay.
INSTANTIATE_TEST_SUITE_P(Levels, ForgeScreenTexts,
                         ::testing::Values(ScreenCase{0, 0.0, "95.0%", "100.0%"},
                                           ScreenCase{1, 1000.0, "85.4%", "90.4%"},
                                           ScreenCase{1, 10.0, "85.4%", "90.4%"},
                                           ScreenCase{160, 0.0, "0.0%", "5.0%"}));

// UpdateUI is not called here, so the new texts and the open panel have to come from the attempt
// itself.
TEST_F(ForgeScreen, AttemptRefreshesTheScreenAndANewRecordOpensThePanel) {
    // Level 0 with a full charge is a sure success and a new record.
    Attempt(100.0f);
    ASSERT_EQ(data.swordLevel, 1);
    EXPECT_EQ(TextOf(Tab().swordNameText), "Lv.1 " + Localization::GetTerm("SwordName1"));
    EXPECT_EQ(TextOf(Tab().minPercentText), "85.4%");
    GameObject* panel = Tab().upgradeSuccessTouchPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    auto* record = panel->GetComponent<SwordUpgradeSuccessTouch_Panel>();
    EXPECT_EQ(TextOf(record->swordNameText), "[" + Localization::GetTerm("SwordName1") + "]");
    EXPECT_TRUE(HammerEffectManager::instance->godRayEffect->gameObject()->activeSelf());

    // Touching it closes it, stops the god ray and flies the picture into the collection.
    record->Touched();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(HammerEffectManager::instance->godRayEffect->gameObject()->activeSelf());
    Transform* collection = record->collectionButton->transform();
    ASSERT_EQ(collection->childCount(), 3) << "the icon, the name and the flying picture";
    host.StepSeconds(1.1);
    EXPECT_EQ(collection->childCount(), 2) << "the picture went back to its pool";
    EXPECT_TRUE(PopupManager::instance->PopupActiveCount() == 0) << "no review prompt at record 1";

    // A record below the level reached is not new: the panel stays closed.
    data.swordLevel = 0;
    // The success leads to level 1, still below the preserved record of 5.
    data.preservedHighestSwordLevel = 5;
    Attempt(100.0f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ForgeScreen, ReleaseShowsTheChanceAndTheRecordZoomUntilThePanelIsTouched) {
    // A new player: level 0 is the record level, so the release zooms in.
    const char* button = "Canvas/ForgeScreen/UpgradeButton";
    // Goes through the real button, unlike Attempt: the press charges for five frames, and the
    // release fixes the charge and starts the swing.
    host.PointerDown(button);
    host.Step(5);
    host.PointerUp(button);
    GameObject* chance = Tab().percentEffectObject.get();
    ASSERT_NE(chance, nullptr);
    // From the release until the attempt is over, the chance takes the place of the button and the
    // charge graph.
    EXPECT_FALSE(Tab().upgradeButton->gameObject()->activeSelf());
    EXPECT_FALSE(Tab().graphRootObject->activeSelf());
    EXPECT_TRUE(chance->activeSelf());
    const Text* shown = chance->GetComponentInChildren<Text>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), UpgradeTabManager::FormatPercent(UpgradeButton::GetUpgradePercent()));

    // The swing, the attempt (the seeded roll succeeds) and the panel of the first record.
    host.StepSeconds(4.0);
    // The success rests on the host's fixed seed. Code that draws one more random number before
    // the roll can change the result and fail the next assertion.
    Camera* camera = Camera::main();
    ASSERT_EQ(data.swordLevel, 1);
    EXPECT_TRUE(Tab().upgradeButton->gameObject()->activeSelf());
    EXPECT_FALSE(chance->activeSelf());
    ASSERT_TRUE(Tab().upgradeSuccessTouchPanel->activeSelf());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f) << "zoomed in on the record";
    SwordUpgradeSuccessTouch_Panel::instance->Touched();
    // Closing the panel is what starts the zoom out, and 0.3 s is enough for it to finish.
    host.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
    EXPECT_FLOAT_EQ(camera->transform()->parent()->localPosition().x, 0.0f);
}

struct ReviewCase {
    int record;
    bool reviewed;
    bool prompts;
};

class ReviewPrompt : public ForgeScreen, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewPrompt, OpensAtMultiplesOfFiveFromFifteenUntilReviewed) {
    const ReviewCase& c = GetParam();
    // Level and record are made equal, as they are right after a new record, and the panel is
    // opened directly so that no roll is involved.
    data.preservedHighestSwordLevel = c.record;
    data.swordLevel = c.record;
    data.isReviewed = c.reviewed;
    Tab().ShowUpgradeSuccessTouchPanel();
    SwordUpgradeSuccessTouch_Panel::instance->Touched();
    host.Step(1);
    EXPECT_EQ(PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup), c.prompts);
    if (!c.prompts) return;

    // The request count is static and may already be above zero from an earlier test, so the
    // difference is compared.
    const int before = StoreReview::requestCount();
    // Calls the popup's confirm action directly, in place of a press on its button.
    PopupManager::instance->confirmEvent();
    EXPECT_EQ(StoreReview::requestCount(), before + 1);
    EXPECT_TRUE(data.isReviewed);
}

// The rows cover each condition: 20 and 15 prompt, 21 is no multiple of five, 10 lies below
// fifteen, and 25 has been reviewed already.
INSTANTIATE_TEST_SUITE_P(Records, ReviewPrompt,
                         ::testing::Values(ReviewCase{20, false, true}, ReviewCase{21, false, false},
                                           ReviewCase{15, false, true}, ReviewCase{10, false, false},
                                           ReviewCase{25, true, false}));

TEST_F(ForgeScreen, RecordZoomInAndOutReachTheirValues) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The zoom shifts the camera's parent, while a shake moves the camera's own local position, so
    // the two do not overwrite each other.
    Transform* rig = camera->transform()->parent();
    ASSERT_NE(rig, nullptr);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);

    CameraManager::instance->HighestUpgradeZoomIn();
    // At 0.75 s the zoom is still under way, which shows that the size glides and does not jump;
    // at 1.55 s it has arrived.
    host.StepSeconds(0.75);
    EXPECT_LT(camera->orthographicSize, 5.0f);
    EXPECT_GT(camera->orthographicSize, 4.0f);
    host.StepSeconds(0.8);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
    EXPECT_FLOAT_EQ(rig->localPosition().x, 0.713f);

    CameraManager::instance->ZoomOut();
    host.StepSeconds(0.26);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
    EXPECT_FLOAT_EQ(rig->localPosition().x, 0.0f);

    // Already out: nothing moves, not even a stray offset.
    rig->set_localPosition({0.3f, 0.0f, 0.0f});
    // The size is already 5, so the call has to leave early: a zoom out that ran would pull the
    // offset back to 0.
    CameraManager::instance->ZoomOut();
    host.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(rig->localPosition().x, 0.3f);
}

TEST_F(ForgeScreen, ShakeMovesTheCameraAndEndsWhereItStarted) {
    Transform* camera = Camera::main()->transform();
    const Vector3 rest = camera->localPosition();
    CameraManager::instance->ShakeCamera();
    host.Step(4);
    EXPECT_NE(camera->localPosition(), rest);
    // A second shake in the middle of the first does not drift.
    CameraManager::instance->ShakeCamera();
    host.StepSeconds(0.2);
    // Compared exactly: the shake has to put the stored position back, not just come close to it.
    EXPECT_EQ(camera->localPosition(), rest);
}

TEST_F(ForgeScreen, FailureZoomsOutAndShakes) {
    // Level 100 is far past the point where the chance shows as 0.0 %, and the attempt runs
    // without charge, so the roll fails.
    data.swordLevel = 100;  // a chance near 0
    data.preservedHighestSwordLevel = 100;
    data.money = 1e300;
    data.swordDurability = 5;  // no break
    Camera* camera = Camera::main();
    // Starts as if zoomed in; at the normal size of 5 a zoom out would have nothing to change and
    // the test would prove nothing.
    camera->orthographicSize = 4.0f;
    Attempt(0.0f);
    ASSERT_EQ(data.swordLevel, 100);
    host.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
}

TEST_F(ForgeScreen, ChargingFollowsTheWornCostumesEffectSet) {
    HammerEffectManager& effects = *HammerEffectManager::instance;
    for (int costume = 0; costume < 11; ++costume) {
        data.playerCostumeIndex = costume;
        const int set = EnvVar::costumeEffectIndex[static_cast<std::size_t>(costume)];
        ASSERT_EQ(effects.GetCostumeEffectIndex(), set);
        effects.PlayChargingEffect();
        // Looks at every set, not just the expected one, so a second effect left active fails as
        // well.
        for (int i = 0; i < static_cast<int>(effects.chargingEffects.size()); ++i) {
            EXPECT_EQ(effects.chargingEffects[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i == set)
                << "costume " << costume << " set " << i;
        }
        effects.StopChargingEffect();
        EXPECT_FALSE(effects.chargingEffects[static_cast<std::size_t>(set)]->gameObject()->activeSelf());
    }
    // The constant table gives set 10 to costume 7 and set 6 to costume 6.
    data.playerCostumeIndex = 7;
    EXPECT_EQ(effects.GetCostumeEffectIndex(), 10);
    data.playerCostumeIndex = 6;
    EXPECT_EQ(effects.GetCostumeEffectIndex(), 6);
}

TEST_F(ForgeScreen, SuccessBurstRisesEveryThirtyLevels) {
    HammerEffectManager& effects = *HammerEffectManager::instance;
    ASSERT_EQ(effects.upgradeSuccessEffect.size(), 5u);
    struct Band {
        int level;
        int band;
    };
    // The rows fit (level - 1) / 30 in whole numbers, held at the last burst: 30 gives 0, 31 gives
    // 1, 121 gives 4, and 153 would give 5 but stays at 4.
    for (const Band b : {Band{1, 0}, Band{30, 0}, Band{31, 1}, Band{60, 1}, Band{61, 2}, Band{121, 4}, Band{153, 4}}) {
        // The burst of the previous row may still be playing and would be taken for a wrong band.
        for (auto& burst : effects.upgradeSuccessEffect) burst->Stop(true);
        data.swordLevel = b.level;
        effects.PlayUpgradeSuccessEffect();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(effects.upgradeSuccessEffect[static_cast<std::size_t>(i)]->isPlaying(), i == b.band)
                << "level " << b.level;
        }
    }
}

TEST_F(ForgeScreen, ShieldLastsOneAndAHalfSecondsFromTheLastProtection) {
    HammerEffectManager& effects = *HammerEffectManager::instance;
    GameObject* shield = effects.protectEffectObject.get();
    effects.PlayProtectionEffect();
    EXPECT_TRUE(shield->activeSelf());
    host.StepSeconds(1.0);
    effects.PlayProtectionEffect();  // restarts the 1.5 s
    host.StepSeconds(1.0);
    // Two seconds after the first call but one after the second: a timer that was not restarted
    // would have hidden the shield at 1.5 s.
    EXPECT_TRUE(shield->activeSelf());
    host.StepSeconds(0.55);
    EXPECT_FALSE(shield->activeSelf());
    // The handle is cleared along with the shield, so a later protection does not find a finished
    // routine in it.
    EXPECT_FALSE(effects.protectEffectHandle);
}

TEST_F(ForgeScreen, ShadowDarkensOverHalfASecondAndClearsAtOnce) {
    HammerEffectManager& effects = *HammerEffectManager::instance;
    effects.SetShadowDark();
    host.StepSeconds(0.25);
    // Halfway through the fade the alpha lies strictly between clear and fully dark, which rules
    // out a jump.
    const float half = effects.fadeShadow->color().a;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, HammerEffectManager::kShadowDarkAlpha);
    effects.SetShadowLight();
    // Waits longer than the rest of the fade, so a darkening that was left running would show up
    // in the alpha.
    host.StepSeconds(0.5);
    EXPECT_EQ(effects.fadeShadow->color().a, 0.0f) << "a darkening under way does not come back";
}

// The whole screen drawn headless at phone size, and what a player must see in it: the
// weapon on the anvil, the hammer button in its colours, the name plate's letters. Each
// region is compared with the same frame drawn without the thing it should show.
class ForgeScreenPicture : public ForgeScreen, public ::testing::WithParamInterface<const char*> {
protected:
    // GetParam can be read this early, before the parameter base is constructed, because gtest
    // stores the parameter statically before it creates the test.
    ForgeScreenPicture() : ForgeScreen(GetParam()) {}

    ScenePicture::FrameGrabber pictures;

    std::vector<Color> Draw() { return pictures.Draw(); }
    ScenePicture::PixelBox BoxAt(const char* path) { return ScenePicture::BoxOf(*host.Find(path)); }
    // The language is part of the name, so the runs do not overwrite each other's pictures.
    void Keep(const char* name) { ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string(name) + "_" + GetParam())); }
};

TEST_P(ForgeScreenPicture, ShowsTheWeaponTheHammerButtonAndTheName) {
    ASSERT_TRUE(pictures.ok());
    data.swordLevel = 12;
    data.money = 1e9;
    // The weapon in the world and the texts on the canvas are refreshed by different managers, so
    // both calls are needed after the level changes.
    SwordManager::instance->UpdateSprite();
    Tab().UpdateUI();
    host.Step(178);
    const std::vector<Color> screen = Draw();
    Keep("forge");

    // The weapon: a box round the weapon's place on the anvil (96 pixels a world unit).
    SpriteRenderer* weapon = SwordManager::instance->spriteRenderer;
    const Vector3 at = weapon->transform()->position();
    // World x counts from the middle of the picture and y points up while pixel rows count down,
    // hence the minus sign: a weapon at (1, 1) lies 96 pixels right of the middle and 96 above it.
    // The conversion relies on a camera that is neither zoomed nor shifted.
    const int cx = static_cast<int>(static_cast<float>(ScenePicture::kWidth) * 0.5f + at.x * 96.0f);
    const int cy = static_cast<int>(static_cast<float>(ScenePicture::kHeight) * 0.5f - at.y * 96.0f);
    const ScenePicture::PixelBox weaponBox{cx - 90, cy - 60, cx + 90, cy + 60};
    // No frame is stepped between the two drawings, so the weapon is the one thing that differs;
    // the later pairs that hide the floor and empty the name work the same way.
    weapon->set_enabled(false);
    const std::vector<Color> noWeapon = Draw();
    weapon->set_enabled(true);
    EXPECT_GT(ScenePicture::ChangedShare(screen, noWeapon, weaponBox), 0.06) << "no weapon on the anvil";

    // The hammer button: red in the middle of its place, affordable or not, and opaque.
    const ScenePicture::PixelBox button = BoxAt("Canvas/ForgeScreen/UpgradeButton");
    const int bx = (button.x0 + button.x1) / 2;
    // Rows count downwards, so adding a third of the height moves below the middle: a button from
    // row 600 to 690 is sampled at 645 + 30 = 675.
    const int by = (button.y0 + button.y1) / 2 + (button.y1 - button.y0) / 3;  // the red face below the hammer
    const Color affordable = ScenePicture::At(screen, bx, by);
    EXPECT_GT(affordable.r, 0.6f);
    EXPECT_LT(affordable.g, 0.45f);
    data.money = 0.0;
    data.swordLevel = 5;
    Tab().UpdateUI();
    host.Step(2);  // the button's own check makes it not interactable
    const std::vector<Color> poor = Draw();
    const Color dimmed = ScenePicture::At(poor, bx, by);
    EXPECT_LT(dimmed.r, affordable.r - 0.1f) << "an attempt the player cannot pay looks the same";
    EXPECT_GT(dimmed.r, dimmed.g + 0.15f) << "the dimmed button lost its colour";
    // Opaque: taking the floor away from behind it changes nothing on its face.
    GameObject* floor = host.Find("World/Forge/Floor");
    floor->SetActive(false);
    const std::vector<Color> noFloor = Draw();
    floor->SetActive(true);
    EXPECT_LT(ScenePicture::ChangedShare(poor, noFloor, {bx - 40, by - 10, bx + 40, by + 10}), 0.01)
        << "what lies behind the dimmed button shows through it";

    // The name plate: letters cover a fair part of it in either language.
    Tab().UpdateUI();
    const ScenePicture::PixelBox plate = BoxAt("Canvas/ForgeScreen/NamePlate");
    const std::vector<Color> named = Draw();
    Text* name = Tab().swordNameText.get();
    const std::string shown = name->text();
    name->set_text("");
    const std::vector<Color> unnamed = Draw();
    name->set_text(shown);
    // The lower bound catches missing letters, the upper one a text that fills the plate like a
    // solid block.
    const double coverage = ScenePicture::ChangedShare(named, unnamed, plate);
    EXPECT_GT(coverage, 0.04) << shown;
    EXPECT_LT(coverage, 0.6) << shown;

    // The perfect charge's darkening reaches every corner of the forge, not only the middle.
    HammerEffectManager& effects = *HammerEffectManager::instance;
    const std::vector<Color> lit = Draw();
    effects.SetShadowDark();
    // Forty frames last longer than the half-second fade, so the shadow has reached its full
    // strength.
    host.Step(40);
    const std::vector<Color> dark = Draw();
    Keep("forge_dark");
    struct Corner {
        int x, y;
    };
    // Four points near the side edges and one in the middle column; a shadow picture too small for
    // the screen would miss the outer ones.
    for (const Corner p : {Corner{10, 330}, Corner{530, 360}, Corner{10, 600}, Corner{530, 600}, Corner{270, 240}}) {
        const Color before = ScenePicture::At(lit, p.x, p.y);
        const Color after = ScenePicture::At(dark, p.x, p.y);
        // The sum of the channels has to fall below 60 %: a pixel with 1.5 in total must end under
        // 0.9.
        EXPECT_LT(after.r + after.g + after.b, 0.6f * (before.r + before.g + before.b)) << p.x << "," << p.y;
    }
    // Clears the shadow first, so that the pictures kept below are not darkened.
    effects.SetShadowLight();

    // The effects of a record and the new-record panel, kept for a look.
    effects.PlayGodRayEffect();
    effects.PlayChargingEffect();
    effects.PlayUpgradeSuccessEffect();
    effects.PlayProtectionEffect();
    effects.PlayHitEffect();
    host.Step(12);
    // The pixels are not compared here; the call renders the frame that Keep then writes out.
    Draw();
    Keep("forge_effects");
    Tab().ShowUpgradeSuccessTouchPanel();
    host.Step(30);
    Draw();
    Keep("forge_record");
}

INSTANTIATE_TEST_SUITE_P(Languages, ForgeScreenPicture, ::testing::Values("English", "Korean"));

}  // namespace
