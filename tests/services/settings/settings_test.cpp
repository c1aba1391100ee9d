// The settings dialog in the real game scene, with the desktop cloud slot in temporary
// folders: the switches shown from the record without their handlers, what each toggle
// and each cloud operation does (sounds, saves, volumes, alerts, refreshes), the language
// switch on every screen at once and across a restart and a cloud load, and the start
// language's order.
#include "services/settings/setting_popup.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assist/play_click_sound.h"
#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/toggle.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "platform/application.h"
#include "platform/cloud_store.h"
#include "platform/desktop_settings.h"
#include "progression/hammer/upgrade_hammer_info_group.h"
#include "progression/hammer/upgrade_hammer_tab.h"
#include "progression/quests/quest_manager.h"
#include "scene/game_scene.h"
#include "services/cloud/cloud_save_manager.h"
#include "services/cloud/desktop_login_module.h"
#include "services/settings/language_setter.h"
#include "services/settings/settings_game_state.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "support/temp_folder.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDialog = "PopupCanvas/Popups/Setting_Popup";
constexpr const char* kSettingsButton = "Canvas/ForgeScreen/SettingsButton";
constexpr const char* kAlertOk = "PopupCanvas/Popups/Alert_Popup/OkButton";
// The clip CloseAlert counts to see that closing an alert sounds once.
constexpr const char* kPop = "Sounds/SFX/pop";

// A cloud slot that fails every call, as a service out of reach would.
class FailingStore : public CloudStore {
public:
    // The failure is returned as a result with false and a text, not thrown, so it takes the same
    // way back as an ordinary answer.
    Task<CloudStoreResult> ForceSaveAsync(std::map<std::string, std::string> /*entries*/) override {
        co_return CloudStoreResult{false, "no network"};
    }
    Task<CloudLoadResult> LoadAsync() override { co_return CloudLoadResult{false, {}, "no network"}; }
};

using Fresh = SettingsGameState;

// Tests start the game themselves with Start or StartWithCloud, because many must prepare files or
// globals first and some start it twice. The folders belong to the fixture, so they outlast one
// host, while the helpers fetch the dialog and its parts afresh from the current one.
class Settings : public ::testing::Test {
protected:
    // The game on the test's data folder (kept across hosts, as a restart keeps it), with
    // settings written before it starts.
    void Start(const DesktopSettingsValues& settings = {}) {
        // The old game ends before the settings file is replaced and before the new game is built,
        // so two games do not run at the same time.
        host_.reset();
        // Default settings mean "leave the file alone". That is what lets a second plain Start see
        // the settings the previous run stored.
        if (settings != DesktopSettingsValues{}) {
            ASSERT_TRUE(DesktopSettings::Store(data_.path(), settings));
        }
        const fs::path folder = data_.path();
        host_ = std::make_unique<GameHost>(
            [folder] {
                // Set before the scene is built, so the start reads its save and settings from the
                // test's folder.
                Application::SetPersistentDataPath(folder);
                GameScene::Build();
            },
            20261225);
        host_->Step(2);
        ASSERT_NE(Dialog(), nullptr);
    }
    // Signs in with the sync folder chosen.
    void StartWithCloud() {
        // The folder must exist before the game starts, because the sign-in checks it. The empty
        // language in the settings below remembers none, so the start language is not changed by
        // this.
        fs::create_directories(cloud_.path() / "Ferrowin");
        Start({"", cloud_.path() / "Ferrowin"});
        // The desktop sign-in checks the folder on a worker and answers through the
        // main-thread queue.
        auto* login = host_->Find("CloudSaveManager")->GetComponent<DesktopLoginModule>();
        ASSERT_NE(login, nullptr);
        // The loop ends as soon as the sign-in is through. At worst it sleeps 5000 times for 1 ms,
        // about five seconds, and the assertion after it then reports the failure.
        for (int frame = 0; frame < 5000 && !login->IsLoginned(); ++frame) {
            host_->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(login->IsLoginned());
    }

    GameHost& host() { return *host_; }
    Setting_Popup* Dialog() { return host_->Find(kDialog)->GetComponent<Setting_Popup>(); }
    Toggle* Switch(const char* name) { return host_->Find(std::string(kDialog) + "/" + name)->GetComponent<Toggle>(); }
    bool IsOpen(GameScenePopupIndex slot) { return PopupManager::instance->IsOpen(slot); }
    // Expects no alert in the way: a test that got one closes it before opening the dialog again.
    void Open() {
        host_->Press(kSettingsButton);
        host_->Step(30);
        ASSERT_TRUE(IsOpen(GameScenePopupIndex::Setting_Popup));
    }
    // Presses a dialog's button and waits (a few seconds at most) for the alert it opens;
    // the alert's terms, or nothing when none opened.
    PopupTermList PressAndAwaitAlert(const char* button) {
        host_->Press(std::string(kDialog) + "/" + button);
        // The desktop slot works on a worker thread and answers through the main-thread
        // queue; stepped frames take no time, so give the worker real time between them.
        for (int frame = 0; frame < 5000 && !IsOpen(GameScenePopupIndex::Alert_Popup); ++frame) {
            // The first ten frames run without sleeping, so an answer that needs no worker arrives
            // quickly. From then on a millisecond per frame gives the worker time, up to about
            // five seconds in total.
            host_->Step();
            if (frame >= 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An empty list stands both for an alert that did not come and for one whose arguments are
        // not a term list; either fails a comparison with real terms. The alert is left open, and
        // the caller closes it with CloseAlert.
        if (!IsOpen(GameScenePopupIndex::Alert_Popup)) return {};
        host_->Step(20);
        const auto* alert = host_->Find("PopupCanvas/Popups/Alert_Popup")->GetComponent<PopupObjectParent>();
        const auto* terms = std::any_cast<PopupTermList>(&alert->myArgs);
        return terms != nullptr ? *terms : PopupTermList{};
    }
    // Closes the alert; how many pops that made.
    int CloseAlert() {
        // The pop rewinds a live source of its own: count from silence.
        SoundManager::instance->StopAll();
        // The count is taken after the silence and right before the press, so the difference holds
        // just what the close played.
        const int before = GameChecks::Plays(kPop);
        host_->Press(kAlertOk);
        host_->Step(30);
        EXPECT_FALSE(IsOpen(GameScenePopupIndex::Alert_Popup));
        return GameChecks::Plays(kPop) - before;
    }
    // A running count of requested saves. Tests compare it before and after an action, which shows
    // a save that was asked for even if it wrote the same bytes.
    static std::uint64_t Saves() { return SaveManager::WriterCounts().asked; }
    static float UserVolume(const char* group) { return SoundManager::instance->GetUserVolumeByGroup(group); }
    // The plate reads "Lv.", the level, a space and the sword's name, and tests check either its
    // start or the whole.
    std::string NamePlate() { return UpgradeTabManager::instance->swordNameText->text(); }
    std::string TabTitle() { return host_->Find("Canvas/TabBar/HammerTabButton/Label")->GetComponent<Text>()->text(); }
    // The text as shown, in the current language. Tests that want the quest's term instead ask
    // titleText->term().
    std::string QuestTitle() { return QuestManager::instance->titleText->GetComponent<Text>()->text(); }

    // Destroyed in reverse order: first the game, then the two folders, and last the global state.
    // The game must not outlive the folders it works in.
    Fresh fresh_;
    TempFolder data_{"ferrowin-settings-data"};
    TempFolder cloud_{"ferrowin-settings-sync"};
    std::unique_ptr<GameHost> host_;
};

// --- The switches -----------------------------------------------------------------------------

TEST_F(Settings, OpeningShowsTheStoredSwitchesWithoutSavingOrTouchingTheVolumes) {
    Start();
    // The four combinations of the two switches, ordered so that at least one switch has to change
    // between neighbours. A dialog that kept showing its previous state would fail.
    const struct {
        bool muteSFX;
        bool muteBGM;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SaveManager::data.muteSFX = c.muteSFX;
        SaveManager::data.muteBGM = c.muteBGM;
        // Half volume is a value the switches do not set, as they give 0 or 1. If a handler ran
        // while the dialog filled itself, the volume would leave 0.5.
        SoundManager::instance->SetUserVolumeByGroup("SFX", 0.5f);
        SoundManager::instance->SetUserVolumeByGroup("BGM", 0.5f);
        const std::uint64_t saves = Saves();
        const int plays = GameChecks::AllPlays();
        // Called directly instead of through the settings button, so the counts cover the dialog's
        // own start and nothing a press might add.
        Dialog()->PopupStart();
        EXPECT_EQ(Switch("MuteSFXToggle")->isOn(), c.muteSFX);
        EXPECT_EQ(Switch("MuteBGMToggle")->isOn(), c.muteBGM);
        EXPECT_EQ(Saves(), saves) << "showing a switch ran its handler";
        EXPECT_EQ(GameChecks::AllPlays(), plays);
        EXPECT_EQ(UserVolume("SFX"), 0.5f);
        EXPECT_EQ(UserVolume("BGM"), 0.5f);
    }
}

TEST_F(Settings, EachSwitchClicksSavesAndThenSetsItsGroupsVolume) {
    Start();
    Open();
    // The steps build on one another from a state with both groups on. Each row gives both volumes
    // after the press, so a switch that touched the other group would show: after the second step
    // both are 0, and after the third the effects are back while the music stays at 0.
    const struct {
        const char* toggle;
        bool muted;
        float sfx;
        float bgm;
    } steps[] = {
        {"MuteSFXToggle", true, 0.0f, 1.0f},
        {"MuteBGMToggle", true, 0.0f, 0.0f},
        {"MuteSFXToggle", false, 1.0f, 0.0f},
        {"MuteBGMToggle", false, 1.0f, 1.0f},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.toggle) + (step.muted ? " on" : " off"));
        const std::uint64_t saves = Saves();
        const int clicks = GameChecks::Plays(Brannoc::Assist::PlayClickSound::kClickClip);
        host().Press(std::string(kDialog) + "/" + step.toggle);
        host().Step();
        EXPECT_EQ(Switch(step.toggle)->isOn(), step.muted);
        // Exactly one save and one click per press, also on the step that mutes the effects.
        EXPECT_EQ(Saves(), saves + 1);
        EXPECT_EQ(GameChecks::Plays(Brannoc::Assist::PlayClickSound::kClickClip), clicks + 1);
        EXPECT_EQ(UserVolume("SFX"), step.sfx);
        EXPECT_EQ(UserVolume("BGM"), step.bgm);
        // The saved record is checked for both switches and not just the pressed one. The expected
        // flag comes from the volume: 0 means muted, 1 means not.
        const PlayerDataClass saved = GameChecks::Saved();
        EXPECT_EQ(saved.muteSFX, step.sfx == 0.0f);
        EXPECT_EQ(saved.muteBGM, step.bgm == 0.0f);
    }
    EXPECT_FALSE(IsOpen(GameScenePopupIndex::Alert_Popup));
}

// --- The cloud operations ---------------------------------------------------------------------

TEST_F(Settings, TheAlertOfEachResultHasThePartsTerms) {
    // Throttling and success have their own texts, while the four remaining results share the
    // failure alert of their operation. A result that gets its own alert needs its row changed
    // here.
    const struct {
        int result;
        PopupTermList save;
        PopupTermList load;
    } cases[] = {
        {CloudSaveManager::kResultNotSignedIn,
         {"SaveCloudFailed_Title", "SaveCloudFailed_Context"},
         {"LoadCloudFail_Title", "LoadCloudFail_Context"}},
        {CloudSaveManager::kResultThrottled,
         {"cannotSaveFrequentlyTitle", "cannotSaveFrequentlyContent"},
         {"cannotLoadFrequentlyTitle", "cannotLoadFrequentlyContent"}},
        {CloudSaveManager::kResultDone,
         {"SaveCloudComplete_Title", "SaveCloudComplete_Context"},
         {"LoadCloudComplete_Title", "LoadCloudComplete_Context"}},
        {CloudSaveManager::kResultServiceError,
         {"SaveCloudFailed_Title", "SaveCloudFailed_Context"},
         {"LoadCloudFail_Title", "LoadCloudFail_Context"}},
        {CloudSaveManager::kResultBusy,
         {"SaveCloudFailed_Title", "SaveCloudFailed_Context"},
         {"LoadCloudFail_Title", "LoadCloudFail_Context"}},
        {CloudSaveManager::kResultBadSave,
         {"SaveCloudFailed_Title", "SaveCloudFailed_Context"},
         {"LoadCloudFail_Title", "LoadCloudFail_Context"}},
    };
    // No scene is started in this test, so the texts have to be loaded by hand before HasTerm can
    // find anything.
    ASSERT_TRUE(Localization::Load());
    for (const auto& c : cases) {
        EXPECT_EQ(Setting_Popup::SaveAlertTerms(c.result), c.save) << c.result;
        EXPECT_EQ(Setting_Popup::LoadAlertTerms(c.result), c.load) << c.result;
        // Comparing names alone would accept a term that no text exists for, so each one is looked
        // up as well.
        for (const std::string& term : c.save) EXPECT_TRUE(Localization::HasTerm(term)) << term;
        for (const std::string& term : c.load) EXPECT_TRUE(Localization::HasTerm(term)) << term;
    }
}

TEST_F(Settings, WithoutACloudFolderBothOperationsCloseTheDialogAndReportAFailure) {
    Start();
    // Both buttons run on one game. The alert is closed at the end of a round, which clears the
    // way for the next Open.
    for (const char* button : {"CloudSaveButton", "CloudLoadButton"}) {
        SCOPED_TRACE(button);
        Open();
        // Counted after the dialog is open, so the comparison covers the cloud button alone.
        const std::uint64_t saves = Saves();
        const PopupTermList terms = PressAndAwaitAlert(button);
        EXPECT_FALSE(IsOpen(GameScenePopupIndex::Setting_Popup));
        const PopupTermList expected = std::string(button) == "CloudSaveButton"
                                           ? PopupTermList{"SaveCloudFailed_Title", "SaveCloudFailed_Context"}
                                           : PopupTermList{"LoadCloudFail_Title", "LoadCloudFail_Context"};
        EXPECT_EQ(terms, expected);
        EXPECT_EQ(Saves(), saves);
        EXPECT_EQ(CloseAlert(), 1);
    }
    // The save attempt must not have written an entry into a folder that was not chosen.
    EXPECT_FALSE(fs::exists(cloud_.path() / "Ferrowin" / "save"));
}

// Per operation, in order on one game: the alert, the pop at its close, and what the files
// and the record show.
TEST_F(Settings, CloudSaveAndLoadPerResult) {
    StartWithCloud();
    const fs::path cloudSave = cloud_.path() / "Ferrowin" / "save";
    // A reference to the live record, so the checks after the load read the loaded values through
    // it.
    PlayerDataClass& data = SaveManager::data;

    // The record the cloud gets: level 5, effects muted, a later quest.
    data.swordLevel = 5;
    data.muteSFX = true;
    data.questIndex = 3;
    SaveManager::Save();
    SaveManager::Flush();
    // These bytes are the yardstick for the whole test: the first upload must equal them, the
    // throttled save must leave them in the cloud, and the load must bring them back to the local
    // file.
    const std::string uploaded = Slurp(SaveManager::SavePath());

    struct Step {
        const char* name;
        std::function<void()> before;
        const char* button;
        PopupTermList alert;
        std::function<void()> after;
    };
    // The order matters, since the steps share one game and its throttles. The load that finds
    // nothing comes first and must not arm the load throttle, or the real load in the fourth step
    // would be refused. The third step changes the local record, so that the fourth has a visible
    // difference to undo.
    const Step steps[] = {
        {"a load before any save finds no entry",
         [] {},
         "CloudLoadButton",
         {"LoadCloudFail_Title", "LoadCloudFail_Context"},
         [&] { EXPECT_TRUE(CloudSaveManager::instance->canLoad) << "no entry arms no throttle"; }},
        {"the first save uploads the file",
         [] {},
         "CloudSaveButton",
         {"SaveCloudComplete_Title", "SaveCloudComplete_Context"},
         [&] { EXPECT_EQ(Slurp(cloudSave), uploaded); }},
        {"a second save within 300 s is throttled",
         [&] {
             // Each value differs from the uploaded record: level 9 against 5, effects on against
             // muted, quest 1 against 3. The screens and volumes are then brought in line by hand,
             // so that a later change must come from the load.
             data.swordLevel = 9;
             data.muteSFX = false;
             data.questIndex = 1;
             SaveManager::Save();
             SaveManager::Flush();
             UpgradeTabManager::instance->UpdateUI();
             QuestManager::instance->UpdateUI();
             Setting_Popup::ApplyMuteVolumes();
         },
         "CloudSaveButton",
         {"cannotSaveFrequentlyTitle", "cannotSaveFrequentlyContent"},
         [&] {
             EXPECT_EQ(Slurp(cloudSave), uploaded) << "nothing is uploaded";
             EXPECT_EQ(NamePlate().rfind("Lv.9 ", 0), 0u) << NamePlate();
             EXPECT_EQ(UserVolume("SFX"), 1.0f);
         }},
        {"a load brings the cloud record back and every screen shows it",
         [] {},
         "CloudLoadButton",
         {"LoadCloudComplete_Title", "LoadCloudComplete_Context"},
         [&] {
             // Equal bytes, so the cloud's text becomes the local save as it is.
             EXPECT_EQ(Slurp(SaveManager::SavePath()), uploaded);
             EXPECT_EQ(data.swordLevel, 5);
             EXPECT_EQ(NamePlate(), "Lv.5 " + Localization::GetTerm("SwordName5"));
             EXPECT_EQ(QuestManager::instance->titleText->term(), "QuestTitleUpgradeHammer");
             EXPECT_EQ(UserVolume("SFX"), 0.0f) << "the record's switches are applied";
             EXPECT_EQ(UserVolume("BGM"), 1.0f);
         }},
        {"a second load within 300 s is throttled",
         [] {},
         "CloudLoadButton",
         {"cannotLoadFrequentlyTitle", "cannotLoadFrequentlyContent"},
         [] {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        Open();
        EXPECT_EQ(PressAndAwaitAlert(step.button), step.alert);
        EXPECT_FALSE(IsOpen(GameScenePopupIndex::Setting_Popup));
        // The checks run while the alert is still open, so files, screens and volumes must be up
        // to date by the time the player reads the result.
        step.after();
        EXPECT_EQ(CloseAlert(), 1) << "the alert's close pops once";
    }
}

// The screens a replaced record leaves stale: the open sliding tab and the forging screen;
// a load that replaced nothing redraws only the forging screen.
TEST_F(Settings, ALoadThatReplacedTheRecordRedrawsTheOpenTab) {
    Start();
    host().Press("Canvas/TabBar/HammerTabButton");
    host().StepSeconds(0.4);
    // The cast gives null if another tab is open, and the assertion then stops the test before it
    // is used.
    auto* tab = dynamic_cast<UpgradeHammerTab*>(Brannoc::Reflection::UI::UnderTab::openedTab.get());
    ASSERT_NE(tab, nullptr);
    Text* level = tab->currentInfoGroup->levelText.get();
    // The tab's text before the record changes; it has to stay for results that replaced nothing.
    const std::string before = level->text();
    const std::vector<Ref<GameObject>> roots{host().Find("Canvas")};
    // The sword level differs in each case, so a missing redraw of the forging screen shows every
    // time. The hammer level is 30 from the first case on, but the tab may show it just for the
    // finished load, which comes last because it changes the text. The tab counts from one, so 30
    // reads "Lv.31", while the sword's 9 reads "Lv.9".
    const struct {
        int result;
        std::int32_t hammerLevel;
        std::int32_t swordLevel;
        std::string tabLevel;
    } cases[] = {
        {CloudSaveManager::kResultThrottled, 30, 7, before},
        {CloudSaveManager::kResultNotSignedIn, 30, 8, before},
        {CloudSaveManager::kResultDone, 30, 9, "Lv.31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        SaveManager::data.hammerLevel = c.hammerLevel;
        SaveManager::data.swordLevel = c.swordLevel;
        // Called directly with a result, so the refresh is tested without a cloud folder or a
        // sign-in.
        Setting_Popup::RefreshAfterCloudLoad(c.result, roots);
        EXPECT_EQ(level->text(), c.tabLevel);
        EXPECT_EQ(NamePlate().rfind("Lv." + std::to_string(c.swordLevel) + " ", 0), 0u) << NamePlate();
    }
}

TEST_F(Settings, ADamagedCloudEntryOrAFailingServiceIsReportedAndChangesNothing) {
    StartWithCloud();
    SaveManager::Save();
    SaveManager::Flush();
    const std::string local = Slurp(SaveManager::SavePath());
    {
        // The inner block closes the stream, so the damaged text is in the file before the load
        // reads it.
        std::ofstream damaged(cloud_.path() / "Ferrowin" / "save", std::ios::binary);
        damaged << "not a save";
    }
    Open();
    EXPECT_EQ(PressAndAwaitAlert("CloudLoadButton"), (PopupTermList{"LoadCloudFail_Title", "LoadCloudFail_Context"}));
    EXPECT_EQ(Slurp(SaveManager::SavePath()), local);
    EXPECT_EQ(CloseAlert(), 1);

    // Exchanged after a successful sign-in, so the failures below come from the service and not
    // from a missing login.
    CloudSaveManager::instance->cloudStore = std::make_shared<FailingStore>();
    for (const char* button : {"CloudSaveButton", "CloudLoadButton"}) {
        SCOPED_TRACE(button);
        Open();
        const PopupTermList terms = PressAndAwaitAlert(button);
        // Checked before front() is used, as an alert that did not open gives an empty list.
        ASSERT_EQ(terms.size(), 2u);
        // "Fail" is common to the save and the load alert's titles. The throttled titles do not
        // contain it, so this also shows that the damaged load before did not arm the load
        // throttle.
        EXPECT_NE(terms.front().find("Fail"), std::string::npos) << terms.front();
        EXPECT_EQ(CloseAlert(), 1);
    }
    EXPECT_EQ(Slurp(SaveManager::SavePath()), local);
}

// --- The language -----------------------------------------------------------------------------

TEST_F(Settings, ALanguageButtonChangesEveryVisibleTextAtOnceAndIsRemembered) {
    Start();
    Open();
    const std::string korean = "Korean";
    // The English texts are kept, because a translation equal to them would let a screen that did
    // not change pass.
    const std::string englishPlate = NamePlate();
    const std::string englishTab = TabTitle();
    const std::string englishQuest = QuestTitle();
    ASSERT_EQ(englishTab, Localization::GetTranslation("TabHammer", "English"));

    host().Press(std::string(kDialog) + "/KoreanButton");
    // No frame in between: the switch is at once.
    EXPECT_EQ(Localization::currentLanguage(), korean);
    EXPECT_EQ(TabTitle(), Localization::GetTranslation("TabHammer", korean));
    EXPECT_EQ(NamePlate(), "Lv.0 " + std::string(Localization::GetTranslation("SwordName0", korean)));
    EXPECT_NE(QuestTitle(), englishQuest);
    EXPECT_NE(NamePlate(), englishPlate);
    // The chosen language's button is the bright one.
    EXPECT_EQ(host().Find(std::string(kDialog) + "/KoreanButton")->GetComponent<Image>()->color().r, 1.0f);
    // The red channel stands for the brightness here: the chosen button has the full 1.0 and the
    // other one less.
    EXPECT_LT(host().Find(std::string(kDialog) + "/EnglishButton")->GetComponent<Image>()->color().r, 1.0f);
    EXPECT_EQ(DesktopSettings::Load(data_.path()).language, korean);

    // A restart on the same data folder starts in Korean.
    host_.reset();
    // The language is process-wide and would still be Korean after the host is gone. Back in
    // English, the next start can get Korean just from the settings file.
    Localization::SetLanguage("English");
    // Called without settings, so the file written by the button press is left as it is.
    Start();
    EXPECT_EQ(Localization::currentLanguage(), korean);
    EXPECT_EQ(TabTitle(), Localization::GetTranslation("TabHammer", korean));
    EXPECT_EQ(NamePlate(), "Lv.0 " + std::string(Localization::GetTranslation("SwordName0", korean)));
}

TEST_F(Settings, TheQuestTitlesParameterFollowsTheLanguageToo) {
    Start();
    SaveManager::data.questIndex = 6;  // the chain's first item quest: buy Iron Ore
    QuestManager::instance->UpdateUI();
    ASSERT_EQ(QuestManager::instance->titleText->term(), "QuestTitleAscensionItem");
    // The item's name is filled into the title as a parameter. Searching for it inside the title
    // leaves the wording around it free, and a title that switched its language but kept the old
    // name would fail below.
    EXPECT_NE(QuestTitle().find(Localization::GetTranslation("AscensionItemTitle_IronOre", "English")),
              std::string::npos)
        << QuestTitle();
    Open();
    host().Press(std::string(kDialog) + "/KoreanButton");
    EXPECT_NE(QuestTitle().find(Localization::GetTranslation("AscensionItemTitle_IronOre", "Korean")),
              std::string::npos)
        << QuestTitle();
}

TEST_F(Settings, ACloudLoadLeavesTheLanguageAndTheCloudFolder) {
    StartWithCloud();
    Open();
    // The entry is uploaded while the game is still in English, so a load that brought a language
    // along would turn it back.
    ASSERT_EQ(PressAndAwaitAlert("CloudSaveButton"),
              (PopupTermList{"SaveCloudComplete_Title", "SaveCloudComplete_Context"}));
    CloseAlert();
    Open();
    host().Press(std::string(kDialog) + "/KoreanButton");
    // The file's whole text is kept, so one comparison after the load covers the language and the
    // cloud folder together.
    const std::string settingsBefore = Slurp(data_.path() / DesktopSettings::kFileName);
    // The dialog is still open after the language switch, so the load button can be pressed
    // without another Open.
    EXPECT_EQ(PressAndAwaitAlert("CloudLoadButton"),
              (PopupTermList{"LoadCloudComplete_Title", "LoadCloudComplete_Context"}));
    EXPECT_EQ(Localization::currentLanguage(), "Korean");
    EXPECT_EQ(Slurp(data_.path() / DesktopSettings::kFileName), settingsBefore);
    EXPECT_EQ(TabTitle(), Localization::GetTranslation("TabHammer", "Korean"));
}

TEST_F(Settings, TheStartLanguageOrder) {
    // A forced name wins when forcing is on, then the command line, then the remembered language,
    // and with none of them the result is empty. In the fourth row Korean beats two English
    // entries. In the last row the forced name is there but forcing is off, so it does not count.
    const struct {
        bool force;
        const char* forced;
        const char* commandLine;
        const char* remembered;
        const char* language;
    } cases[] = {
        {false, "", "", "", ""},
        {false, "", "", "Korean", "Korean"},
        {false, "", "English", "Korean", "English"},
        {true, "Korean", "English", "English", "Korean"},
        {true, "", "English", "Korean", "English"},  // a pin without a name pins nothing
        {false, "Korean", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageSetter::StartLanguage(c.force, c.forced, c.commandLine, c.remembered).language, c.language)
            << c.force << " " << c.forced << " " << c.commandLine << " " << c.remembered;
    }
}

TEST_F(Settings, TheCommandLineLanguageWinsOverTheRememberedOneAndAnUnknownOneIsIgnored) {
    LanguageSetter::commandLineLanguage = "English";
    // The file says Korean and the command line English, so the language seen shows which one won.
    Start({"Korean", {}});
    EXPECT_EQ(Localization::currentLanguage(), "English");
    // A language given for one run must not overwrite the player's stored choice.
    EXPECT_EQ(DesktopSettings::Load(data_.path()).language, "Korean") << "the run's flag is not remembered";

    // The pin would hide the remembered language, so it is removed before the second start.
    LanguageSetter::commandLineLanguage.clear();
    // Created before the start, because the warning is logged while the game is starting.
    LogCapture log;
    Start({"Klingon", {}});
    EXPECT_EQ(Localization::currentLanguage(), "English");
    EXPECT_TRUE(log.Contains("is not in the texts"));
}

// --- The cloud folder -------------------------------------------------------------------------

TEST_F(Settings, TheCloudFolderButtonGoesThroughTheOfferedFoldersAndBackToNone) {
    const std::string home = cloud_.str();
    // The two folders are made under a temporary home, so the offered list does not depend on the
    // machine the test runs on.
    fs::create_directories(cloud_.path() / "Dropbox");
    fs::create_directories(cloud_.path() / "Sync");
    const char* oldHome = std::getenv("HOME");
    // Copied right away, since setenv may invalidate the text getenv returned. After that the old
    // pointer is just compared with null, which tells an unset HOME from an empty one.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    // A value from the surrounding environment must not take part in the choice of folder. Both
    // variables are set up before Start, so the game sees them from its first frame.
    unsetenv(DesktopSettings::kCloudDirVariable);
    Start();
    Open();
    Text* label = host().Find(std::string(kDialog) + "/CloudFolderButton/Label")->GetComponent<Text>();
    EXPECT_EQ(label->GetComponent<LocalizedText>()->term(), Setting_Popup::kCloudFolderNoneTerm);
    // A temporary folder can be reached through a symbolic link, so the expected paths are built
    // from the resolved one.
    const fs::path h = fs::canonical(cloud_.path());
    // One press moves one place on: from none to Dropbox, then to Sync, then back to none, stored
    // as an empty path. The chosen folder is a Ferrowin folder inside the offered one.
    const std::vector<fs::path> expected{h / "Dropbox" / "Ferrowin", h / "Sync" / "Ferrowin", fs::path()};
    for (const fs::path& folder : expected) {
        host().Press(std::string(kDialog) + "/CloudFolderButton");
        EXPECT_EQ(DesktopSettings::Load(data_.path()).cloudFolder, folder);
        if (folder.empty()) {
            EXPECT_EQ(label->GetComponent<LocalizedText>()->term(), Setting_Popup::kCloudFolderNoneTerm);
        } else {
            EXPECT_TRUE(fs::is_directory(folder)) << "made when chosen";
            // A path is not a translatable text, so the label's term is empty while a folder is
            // shown, and it gets its term back with "none".
            EXPECT_EQ(label->GetComponent<LocalizedText>()->term(), "");
            // The label shows the path shortened to the dialog's own limit, so the expectation is
            // computed with the same function and limit.
            EXPECT_EQ(label->text(), DesktopSettings::ShortenPath(folder.string(), Dialog()->cloudFolderLabelChars));
        }
    }
    // The environment belongs to the whole process, so HOME is put back, or removed again if it
    // was not set before.
    if (oldHome != nullptr) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace
