// The cloud save and load in the real game scene, through the desktop sign-in and the
// desktop cloud slot in temporary folders, on the stepped clock.
#include "services/cloud/cloud_save_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/upgrade_button.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"
#include "progression/ascension/ascension_direction_panel.h"
#include "scene/game_scene.h"
#include "services/cloud/desktop_login_module.h"
#include "services/cloud/game_center_login_module.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Checks the result code of cloud saves and loads together with what they leave behind: the local
// save and its backup, the cloud entry, the live record and the two throttles. Device builds the
// scene and its Save and Load start a task, then step frames until it ends, because the answers
// come from worker threads and are picked up at a later frame. CloudSaveScene signs in and writes
// a local save before a test starts, while the plain tests build their own Device to try other
// folders or two devices in turn. The live record, the cloud folder and the manager instance are
// static, so they outlast a Device and have to be reset between uses.
constexpr int kNotSignedIn = CloudSaveManager::kResultNotSignedIn;
constexpr int kThrottled = CloudSaveManager::kResultThrottled;
constexpr int kDone = CloudSaveManager::kResultDone;
constexpr int kServiceError = CloudSaveManager::kResultServiceError;
constexpr int kBusy = CloudSaveManager::kResultBusy;
constexpr int kBadSave = CloudSaveManager::kResultBadSave;

// A missing file gives nullopt, which differs from an empty file and compares unequal to every
// text, so a test can compare the result directly. Dereference it only where the file is known to
// exist.
std::optional<std::string> Slurp(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes can be read back at once. The parent folder must exist already.
void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Makes the text of a save from a record without touching the disk or the live record, so a test
// can place an entry in the cloud as if another device had uploaded it. A failed encoding is
// reported, and the bytes are returned as they stand.
std::string Encoded(const PlayerDataClass& record) {
    std::string bytes;
    EXPECT_TRUE(
        SaveFile::Encode(record, SaveFileOptions{.encoded = true, .password = SaveSettings::Password()}, &bytes).ok);
    return bytes;
}

// One "device": the game scene with a data folder of its own and the player's choice of
// cloud folder. The choice is put in place of the desktop settings' after the builders
// have run and before the scene wakes (the manager signs in as it wakes); with
// throughSettings, the desktop settings file holds it instead, as a player's choice would.
class Device {
public:
    // The host runs the lambda to build the scene, so the folder function is moved into it and
    // nothing asks for the folder before then.
    explicit Device(std::function<fs::path()> cloudFolder, bool throughSettings = false)
        : host(
              [folder = std::move(cloudFolder), throughSettings] {
                  if (throughSettings) {
                      // Here the folder is asked for once and written to the settings file, before
                      // the build, so the file is in place when the manager wakes. A failed
                      // assertion returns from the lambda and leaves the scene unbuilt.
                      ASSERT_TRUE(DesktopSettings::Store(Application::persistentDataPath(),
                                                         {.language = "", .cloudFolder = folder()}));
                      GameScene::Build();
                      return;
                  }
                  GameScene::Build();
                  CloudSaveManager::cloudFolder = folder;
              },
              20261225) {}
    // The folder function is static and would otherwise carry this device's folder into the next
    // test. This body runs before the host member is destroyed, so the function is already gone
    // while the scene is torn down.
    ~Device() { CloudSaveManager::cloudFolder = nullptr; }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    GameHost host;

    // Looks the instance up at each call and dereferences it, so it must not be called once the
    // manager is destroyed; the tests that destroy it keep the Task instead.
    CloudSaveManager& Manager() { return *CloudSaveManager::instance; }
    DesktopLoginModule& Desktop() { return *host.Find("CloudSaveManager")->GetComponent<DesktopLoginModule>(); }
    fs::path SavePath() const { return host.dataDir() / "save"; }
    fs::path BackupPath() const { return host.dataDir() / "save.bak"; }

    // Steps frames until pred holds; the worker threads answer within a few frames, the
    // bound only keeps a broken build from looping for ever.
    bool StepUntil(const std::function<bool()>& pred) {
        // The stepped clock moves without real time passing, so the sleep gives the workers a
        // chance to answer. The condition is tested again after the step to skip the sleep once it
        // holds, so it may run several times per frame and must have no side effects.
        for (int i = 0; i < 5000 && !pred(); ++i) {
            host.Step();
            if (!pred()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition that comes true on the last allowed step still counts.
        return pred();
    }
    // Reads result() only from a finished task; one that never ends is reported and gives -1.
    int Finish(const Task<int>& task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); })) << "the cloud operation never ended";
        return task.IsDone() ? task.result() : -1;
    }
    // Steps at least as many frames as the upload needs, so game time has moved on when this
    // returns.
    int Save() { return Finish(Manager().SaveAsync()); }
    int Load() { return Finish(Manager().Load()); }
    // Waits for a sign-in already under way, such as the one the manager starts as it wakes; it
    // starts none itself. A failed assertion leaves this function only, and the calling test goes
    // on.
    void SignIn() {
        ASSERT_TRUE(StepUntil([&] { return !Desktop().isLoggingIn(); }));
        ASSERT_TRUE(Desktop().IsLoginned());
    }
    // The record on the disk now.
    static void SaveRecordNow() {
        // The flush comes after the save so that callers can read the file as soon as this
        // returns.
        SaveManager::Save();
        SaveManager::Flush();
    }
};

// Members are built in this order and destroyed in reverse: the game state is fresh before the
// scene is built, and the device is gone before its cloud folder is removed.
class CloudSaveScene : public ::testing::Test {
protected:
    FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    TempFolder cloud{"ferrowin-cloud"};
    Device device{[folder = cloud.path()] { return folder; }};
    // Refers to the live record itself, so after a load it shows the loaded values.
    PlayerDataClass& data = SaveManager::data;

    fs::path CloudEntry() const { return cloud.path() / "save"; }
    void SetUp() override {
        device.SignIn();
        Device::SaveRecordNow();
        ASSERT_TRUE(fs::exists(device.SavePath()));
    }
    void TearDown() override {
        // These are globals that outlive the device. Resetting them here also covers a test that
        // an assertion ended halfway.
        Time::set_timeScale(1.0f);
        AutoUpgradeButton::useAutoUpgrade = false;
        UpgradeButton::autoUpgradeOnHold = false;
    }
};

// --- Cloud save ---------------------------------------------------------------------------

TEST_F(CloudSaveScene, ASaveUploadsTheLocalFileAndIsThrottledFor300SecondsOfRealTimeAlone) {
    data.gem = 111;
    Device::SaveRecordNow();
    const std::string first = *Slurp(device.SavePath());

    EXPECT_EQ(device.Save(), kDone);
    EXPECT_EQ(Slurp(CloudEntry()), first) << "the save file's text, unchanged";
    EXPECT_FALSE(device.Manager().canSave);
    EXPECT_TRUE(device.Manager().canLoad) << "the throttles are independent";

    data.gem = 222;
    Device::SaveRecordNow();
    const std::string second = *Slurp(device.SavePath());
    // Were the two texts equal, the checks on the cloud entry below could not tell a refused
    // upload from a finished one.
    ASSERT_NE(second, first);
    EXPECT_EQ(device.Save(), kThrottled);
    EXPECT_EQ(Slurp(CloudEntry()), first) << "a throttled save uploads nothing";

    // Real time: the game's time scale does not stretch the wait.
    Time::set_timeScale(0.25f);
    // At a scale of 0.25 the 299 + 1.5 = 300.5 seconds stepped here are only about 75 seconds of
    // scaled time, so a throttle that counted scaled time would still be closed at the end.
    // Stopping at 299 leaves a second of slack for the frames stepped while the operations ran.
    device.host.StepSeconds(299.0);
    EXPECT_FALSE(device.Manager().canSave);
    device.host.StepSeconds(1.5);
    Time::set_timeScale(1.0f);
    EXPECT_TRUE(device.Manager().canSave);
    EXPECT_EQ(device.Save(), kDone);
    EXPECT_EQ(Slurp(CloudEntry()), second);
}

TEST_F(CloudSaveScene, AMissingOrUnreadableLocalSaveIsNotUploadedAndStartsNoSignIn) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases{
        {"missing", [](const fs::path& p) { fs::remove(p); }},
        {"not a save", [](const fs::path& p) { Put(p, "파일이 없습니다."); }},
        {"cut short", [](const fs::path& p) { Put(p, Slurp(p)->substr(0, 100)); }},
        {"a folder in its place",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
    };
    for (const auto& [what, spoil] : cases) {
        Device::SaveRecordNow();
        fs::remove_all(device.SavePath());
        Device::SaveRecordNow();
        // Only the file is spoiled and the live record stays whole, so a bad-save answer shows
        // that the upload is taken from the disk and checked first.
        spoil(device.SavePath());
        // Signed out, so that the plain way would start a sign-in first.
        device.Desktop().isLoginned = false;

        EXPECT_EQ(device.Save(), kBadSave) << what;
        EXPECT_FALSE(device.Desktop().isLoggingIn()) << what << ": no sign-in started";
        EXPECT_FALSE(device.Desktop().IsLoginned()) << what;
        EXPECT_TRUE(device.Manager().canSave) << what << ": no throttle armed";
        EXPECT_FALSE(fs::exists(CloudEntry())) << what << ": nothing uploaded";
        device.Desktop().isLoginned = true;
    }
    // The last case leaves a folder under the save's name, which is removed before the fixture is
    // torn down.
    fs::remove_all(device.SavePath());
}

// --- Cloud load -------------------------------------------------------------------------

TEST_F(CloudSaveScene, ALoadWithNoCloudEntryAnswers0AndArmsNothing) {
    const std::string local = *Slurp(device.SavePath());
    const std::optional<std::string> backup = Slurp(device.BackupPath());
    // The device is signed in, yet an empty slot gives the same code as being signed out, so a
    // caller cannot tell the two apart by the result.
    EXPECT_EQ(device.Load(), kNotSignedIn);
    EXPECT_TRUE(device.Manager().canLoad);
    EXPECT_EQ(device.Load(), kNotSignedIn) << "an immediate retry is not throttled";
    EXPECT_EQ(Slurp(device.SavePath()), local);
    EXPECT_EQ(Slurp(device.BackupPath()), backup);
}

TEST_F(CloudSaveScene, ALoadReplacesTheLocalSaveByteForByteAndTheLiveRecordAndKeepsTheOldOneAsBackup) {
    data.gem = 5;
    Device::SaveRecordNow();
    const std::string old = *Slurp(device.SavePath());

    PlayerDataClass uploaded = data;
    uploaded.gem = 777;
    uploaded.money = 98765.0;
    uploaded.swordLevel = 12;
    const std::string text = Encoded(uploaded);
    // Written straight into the slot, past the manager, so no save throttle is armed and canSave
    // must still be true after the load.
    Put(CloudEntry(), text);

    EXPECT_EQ(device.Load(), kDone);
    EXPECT_EQ(Slurp(device.SavePath()), text) << "byte for byte";
    EXPECT_EQ(Slurp(device.BackupPath()), old) << "the old local save is the backup";
    EXPECT_EQ(data.gem, 777);
    EXPECT_EQ(data.money, 98765.0);
    EXPECT_EQ(data.swordLevel, 12);
    EXPECT_FALSE(device.Manager().canLoad);
    EXPECT_TRUE(device.Manager().canSave);
    EXPECT_EQ(device.Load(), kThrottled);

    device.host.StepSeconds(300.5);
    EXPECT_TRUE(device.Manager().canLoad);
}

TEST_F(CloudSaveScene, ADamagedCloudEntryIsRefusedAndTheLocalSaveStaysUntouched) {
    data.gem = 31;
    Device::SaveRecordNow();
    const std::string local = *Slurp(device.SavePath());
    const std::optional<std::string> backup = Slurp(device.BackupPath());
    PlayerDataClass other = data;
    other.gem = 9000;
    const std::string good = Encoded(other);
    std::string flipped = good;
    // An 'A' becomes 'B' and anything else becomes 'A', so the character always changes while the
    // length stays the same.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';

    struct Case {
        const char* what;
        std::string text;
        int result;
    };
    const std::vector<Case> cases{
        {"empty", "", kBadSave},
        {"not a save", "파일이 없습니다.", kBadSave},
        {"cut short", good.substr(0, good.size() / 2), kBadSave},
        {"one letter changed", flipped, kBadSave},
        {"plain JSON", "{\"gem\": 9000}", kBadSave},
        {"over the cap", std::string(SaveFile::kMaxFileBytes + 1, 'A'), kServiceError},
    };
    for (const Case& c : cases) {
        Put(CloudEntry(), c.text);
        EXPECT_EQ(device.Load(), c.result) << c.what;
        EXPECT_EQ(Slurp(device.SavePath()), local) << c.what;
        EXPECT_EQ(Slurp(device.BackupPath()), backup) << c.what;
        EXPECT_EQ(data.gem, 31) << c.what;
        // The loop depends on this too: an armed throttle would answer kThrottled to the next
        // case, whatever its text.
        EXPECT_TRUE(device.Manager().canLoad) << c.what << ": no throttle armed";
    }
}

TEST_F(CloudSaveScene, ACloudLogGivesTheTextsLengthNeverTheText) {
    LogCapture log;
    const std::string local = *Slurp(device.SavePath());
    EXPECT_EQ(device.Save(), kDone);
    // Puts the known text back in the slot, so the save's and the load's log lines must both give
    // the same length.
    Put(CloudEntry(), local);
    EXPECT_EQ(device.Load(), kDone);
    const std::string length = std::to_string(local.size());
    EXPECT_EQ(log.Count(LogLevel::Info, "Save (" + length + " bytes)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "yeah (" + length + " bytes)"), 1);
    EXPECT_TRUE(log.Contains("load"));
    for (const LogLine& line : log.lines()) {
        // Looks for 24 characters from inside the encoded text, so a line that quotes the save
        // would be caught even if it left out the beginning.
        EXPECT_EQ(line.text.find(local.substr(4, 24)), std::string::npos) << line.text;
    }
}

TEST_F(CloudSaveScene, TheDataFolderFilesAreReadAndWrittenByPlainNameOnlyAndTheSaveOnlyAsARecord) {
    CloudSaveManager& manager = device.Manager();
    const std::string local = *Slurp(device.SavePath());
    EXPECT_EQ(manager.ReadFile("save"), local);
    EXPECT_EQ(manager.ReadFile("absent"), CloudSaveManager::kMissingFileText);
    // A name that leads out of the folder gets the same text as a missing file, although a save
    // does exist in the data folder.
    EXPECT_EQ(manager.ReadFile("../save"), CloudSaveManager::kMissingFileText);

    EXPECT_TRUE(manager.WriteFile("note", "text"));
    EXPECT_EQ(Slurp(device.host.dataDir() / "note"), "text");
    for (const char* name : {"", ".", "..", "../escaped", "sub/file"}) {
        EXPECT_FALSE(manager.WriteFile(name, "text")) << name;
    }
    // The place where "../escaped" would have landed, checked on the disk as well as by the return
    // value.
    EXPECT_FALSE(fs::exists(device.host.dataDir().parent_path() / "escaped"));

    EXPECT_FALSE(manager.WriteFile("save", "not a record")) << "the save store's reader checks what replaces the save";
    EXPECT_EQ(Slurp(device.SavePath()), local);
}

// --- One at a time, and not in the middle of the game --------------------------------------

TEST_F(CloudSaveScene, ASecondOperationWhileOneRunsAnswersBusyAndChangesNothing) {
    // No frame is stepped between this call and the next two, so the first save is certain to be
    // still running when they are made.
    const Task<int> running = device.Manager().SaveAsync();
    ASSERT_FALSE(running.IsDone());
    EXPECT_TRUE(device.Manager().isBusy());

    const Task<int> save = device.Manager().SaveAsync();
    const Task<int> load = device.Manager().Load();
    // A refusal is complete when the call returns, with no frame needed, unlike an accepted
    // operation.
    ASSERT_TRUE(save.IsDone());
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(save.result(), kBusy);
    EXPECT_EQ(load.result(), kBusy);

    EXPECT_EQ(device.Finish(running), kDone);
    EXPECT_FALSE(device.Manager().isBusy());
    EXPECT_TRUE(device.Manager().canLoad) << "the refused load armed nothing";
    // The first save has filled the slot by now, which is why this load finds an entry and ends
    // with kDone.
    EXPECT_EQ(device.Load(), kDone) << "free again afterwards";
}

TEST_F(CloudSaveScene, NoCloudLoadWhileAnAttemptAutoUpgradeOrTheAscensionRuns) {
    data.gem = 8;
    Device::SaveRecordNow();
    const std::string local = *Slurp(device.SavePath());
    PlayerDataClass other = data;
    other.gem = 600;
    Put(CloudEntry(), Encoded(other));

    auto* ascension = device.host.Find("Canvas/AscensionDirection_Panel")->GetComponent<AscensionDirection_Panel>();
    // A state of the game that must hold off a load, with the calls that enter and leave it.
    struct Case {
        const char* what;
        std::function<void()> start;
        std::function<void()> stop;
    };
    const std::vector<Case> cases{
        {"auto upgrade on", [] { AutoUpgradeButton::useAutoUpgrade = true; },
         [] { AutoUpgradeButton::useAutoUpgrade = false; }},
        {"an attempt in flight (the hammer button away)", [] { UpgradeButton::instance->HideUisForUpgrade(); },
         [] { UpgradeButton::instance->ShowUisForUpgrade(); }},
        {"the ascension sequence", [&] { ascension->StartDirection(); },
         [&] { ASSERT_TRUE(device.StepUntil([&] { return !ascension->IsPlaying(); })); }},
    };
    for (const Case& c : cases) {
        c.start();
        device.host.Step();
        // Taken after the start and one frame, so a change made by the sequence itself is not
        // mistaken for one made by the refused load.
        const std::string before = *Slurp(device.SavePath());
        const std::int32_t gem = data.gem;
        EXPECT_EQ(device.Load(), kBusy) << c.what;
        EXPECT_EQ(Slurp(device.SavePath()), before) << c.what;
        EXPECT_EQ(data.gem, gem) << c.what;
        // A busy answer must not arm the throttle, or the next case and the final load would be
        // answered with kThrottled.
        EXPECT_TRUE(device.Manager().canLoad) << c.what;
        c.stop();
    }
    SaveManager::Flush();
    EXPECT_EQ(device.Load(), kDone) << "once the game is idle again";
    EXPECT_EQ(data.gem, 600);
}

// --- The component's life -----------------------------------------------------------------

TEST_F(CloudSaveScene, AManagerDestroyedWhileAnOperationRunsResumesIntoNothing) {
    data.gem = 44;
    Device::SaveRecordNow();
    const std::string local = *Slurp(device.SavePath());
    PlayerDataClass other = data;
    other.gem = 4400;
    Put(CloudEntry(), Encoded(other));

    // The answer of the slot arrives through the queue, at a later frame: the component is
    // gone by then.
    const Task<int> load = device.Manager().Load();
    // Makes sure the operation is really in flight; had it ended already, destroying the manager
    // would prove nothing.
    ASSERT_FALSE(load.IsDone());
    DestroyImmediate(device.host.Find("CloudSaveManager"));
    EXPECT_EQ(CloudSaveManager::instance, nullptr);
    // The task is held by the test and outlives the manager, and it must still end, with an error,
    // so that whoever waits for it is not left hanging.
    ASSERT_TRUE(device.StepUntil([&] { return load.IsDone(); }));
    EXPECT_EQ(load.result(), kServiceError);
    // A few more frames give a late write the time to show up before the files and the record are
    // checked.
    device.host.Step(3);
    EXPECT_EQ(Slurp(device.SavePath()), local) << "nothing written afterwards";
    EXPECT_EQ(data.gem, 44);
}

TEST_F(CloudSaveScene, AManagerDestroyedDuringASaveUploadsNothing) {
    const Task<int> save = device.Manager().SaveAsync();
    ASSERT_FALSE(save.IsDone());
    DestroyImmediate(device.host.Find("CloudSaveManager"));
    ASSERT_TRUE(device.StepUntil([&] { return save.IsDone(); }));
    EXPECT_EQ(save.result(), kServiceError);
    device.host.Step(3);
    // The slot was empty at the start, so the mere existence of the file would betray an upload.
    EXPECT_FALSE(fs::exists(CloudEntry()));
}

TEST_F(CloudSaveScene, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
    CloudSaveManager* first = CloudSaveManager::instance;
    GameObject* second = GameObject::Create("SecondCloudSaveManager");
    auto* added = second->AddComponent<CloudSaveManager>();
    // The raw pointer would dangle once the object is destroyed, while the Ref turns false and can
    // still be tested.
    const Ref<CloudSaveManager> secondManager(added);
    device.host.Step();
    EXPECT_FALSE(secondManager);
    EXPECT_EQ(CloudSaveManager::instance, first);
}

TEST_F(CloudSaveScene, ASignInGoesOnlyToAPlatformWithAModuleAndGameCenterNeverSignsIn) {
    CloudSaveManager& manager = device.Manager();
    EXPECT_EQ(manager.loginnedKey, PlatformLoginTypes::Desktop);
    manager.LoginPlatform(PlatformLoginTypes::None);
    EXPECT_EQ(manager.loginnedKey, PlatformLoginTypes::Desktop) << "no module: nothing changes";

    manager.LoginPlatform(PlatformLoginTypes::GameCenter);
    // The key changes to the chosen platform at once, before any sign-in has succeeded, so it does
    // not tell whether the player is signed in.
    EXPECT_EQ(manager.loginnedKey, PlatformLoginTypes::GameCenter);
    EXPECT_EQ(device.Save(), kNotSignedIn);
    EXPECT_EQ(device.Load(), kNotSignedIn);
    EXPECT_FALSE(fs::exists(CloudEntry()));
    // Each answer started the platform's own sign-in again: the desktop's, here.
    EXPECT_EQ(manager.loginnedKey, PlatformLoginTypes::Desktop);
    // The desktop sign-in restarted by the refused operations must end first, or this save would
    // find no signed-in player.
    device.SignIn();
    EXPECT_EQ(device.Save(), kDone);
}

// --- Sign-in without a usable folder ---------------------------------------------------------

TEST(CloudSaveSignIn, NoFolderChosenLogsUnsuccessfulLoginAndBothOperationsAnswer0) {
    FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    LogCapture log;
    // An empty path stands for no folder chosen.
    Device device{[] { return fs::path(); }};
    ASSERT_TRUE(device.StepUntil([&] { return !device.Desktop().isLoggingIn(); }));
    EXPECT_FALSE(device.Desktop().IsLoginned());
    EXPECT_EQ(log.Count(LogLevel::Info, "Unsuccessful login"), 1);
    Device::SaveRecordNow();

    EXPECT_EQ(device.Save(), kNotSignedIn);
    EXPECT_TRUE(device.Desktop().isLoggingIn()) << "the sign-in was started again";
    // Each sign-in has to end before the next operation, so that its log line is written and
    // counted on its own.
    ASSERT_TRUE(device.StepUntil([&] { return !device.Desktop().isLoggingIn(); }));
    EXPECT_EQ(device.Load(), kNotSignedIn);
    ASSERT_TRUE(device.StepUntil([&] { return !device.Desktop().isLoggingIn(); }));
    // One from the wake, one restarted by the save and one by the load make three.
    EXPECT_EQ(log.Count(LogLevel::Info, "Unsuccessful login"), 3);
    // Being turned away for lack of a sign-in arms neither throttle, so the player can retry right
    // after choosing a folder.
    EXPECT_TRUE(device.Manager().canSave);
    EXPECT_TRUE(device.Manager().canLoad);
}

TEST(CloudSaveSignIn, ACloudFolderInsideTheDataFolderIsRefused) {
    FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    LogCapture log;
    // The data path is read when the folder is asked for, not when the lambda is made, because the
    // host that sets up the data folder does not exist yet at this point.
    Device device{[] { return Application::persistentDataPath() / "cloud"; }};
    ASSERT_TRUE(device.StepUntil([&] { return !device.Desktop().isLoggingIn(); }));
    // The folder is created after the first sign-in and the log cleared, so the second attempt
    // meets a folder that exists: what refuses it is its place, and the count of 1 belongs to that
    // attempt alone.
    fs::create_directories(device.host.dataDir() / "cloud");
    log.Clear();
    device.Manager().LoginWithProperPlatform();
    ASSERT_TRUE(device.StepUntil([&] { return !device.Desktop().isLoggingIn(); }));
    EXPECT_FALSE(device.Desktop().IsLoginned());
    EXPECT_EQ(log.Count(LogLevel::Info, "Unsuccessful login"), 1);
    EXPECT_TRUE(log.Contains("inside the local data folder"));
    Device::SaveRecordNow();
    EXPECT_EQ(device.Save(), kNotSignedIn);
    EXPECT_FALSE(fs::exists(device.host.dataDir() / "cloud" / "save"));
}

TEST(CloudSaveSignIn, AFolderChosenInTheDesktopSettingsIsTheSlot) {
    FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    TempFolder cloud{"ferrowin-cloud"};
    // With true the folder goes through the settings file and the static folder function stays
    // unset, so a successful save shows that the file was read.
    Device device{[path = cloud.path()] { return path; }, true};
    device.SignIn();
    Device::SaveRecordNow();
    EXPECT_EQ(device.Save(), kDone);
    EXPECT_EQ(Slurp(cloud.path() / "save"), Slurp(device.SavePath()));
}

// --- Two devices -----------------------------------------------------------------------------

TEST(CloudSaveDevices, ASaveMadeOnOneDeviceLoadsUnchangedOnAnother) {
    FreshGameState fresh{{.quietAudio = true, .questIndex = 1, .noTutorial = true, .autoUpgradeOff = true}};
    TempFolder cloud{"ferrowin-cloud"};
    const auto folder = [path = cloud.path()] { return path; };
    std::string first;
    {
        // The first device lives in a scope of its own, because the manager instance and the live
        // record are static and the second scene needs them to itself.
        Device one{folder};
        one.SignIn();
        SaveManager::data.gem = 4242;
        SaveManager::data.swordLevel = 17;
        Device::SaveRecordNow();
        first = *Slurp(one.SavePath());
        ASSERT_EQ(one.Save(), kDone);
    }
    // The live record survives the first device. Without this reset the second would start with
    // 4242 gems and level 17, and the checks after the load would pass even if nothing had been
    // loaded.
    SaveManager::data = PlayerDataClass{};
    SaveManager::data.questIndex = 1;
    Device two{folder};
    two.SignIn();
    Device::SaveRecordNow();
    // Confirms that the second device starts from a different save, so the equality after the load
    // can only come from the cloud.
    ASSERT_NE(Slurp(two.SavePath()), first);
    EXPECT_EQ(two.Load(), kDone);
    EXPECT_EQ(Slurp(two.SavePath()), first) << "the first device's save text, unchanged";
    EXPECT_EQ(SaveManager::data.gem, 4242);
    EXPECT_EQ(SaveManager::data.swordLevel, 17);
}

}  // namespace
