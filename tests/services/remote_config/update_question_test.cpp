// The remote settings in the game scene: the fetch after the services layer, the version
// check on remote answers only, and the update question with what its answers do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assist/play_click_sound.h"
#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "engine/text/localized_text.h"
#include "engine/time/task.h"
#include "platform/analytics_service.h"
#include "platform/application.h"
#include "platform/file_io.h"
#include "platform/game_services.h"
#include "platform/remote_config_service.h"
#include "scene/game_scene.h"
#include "services/online_services_reset.h"
#include "services/remote_config/remote_config_manager.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"
#include "ui/two_way_popup.h"

using namespace Engine;

namespace {

constexpr const char* kQuestion = "PopupCanvas/Popups/TwoWay_Popup";
constexpr const char* kAlert = "PopupCanvas/Popups/Alert_Popup";

// The services as a new run has them, and an address opener that only writes down.
struct FreshServices {
    // The opener writes into the caller's vector by reference, so that vector has to outlive this
    // object. Returning true reports the page as opened, and no browser is started.
    explicit FreshServices(std::vector<std::string>& opened) {
        Reset();
        RemoteConfigManager::openAddress = [&opened](std::string_view address) {
            opened.emplace_back(address);
            return true;
        };
    }
    ~FreshServices() {
        Reset();
        // openAddress is static, so a replacement would stay for later tests. This also undoes an
        // opener that a test put in by itself.
        RemoteConfigManager::openAddress = &Application::OpenURL;
    }
    FreshServices(const FreshServices&) = delete;
    FreshServices& operator=(const FreshServices&) = delete;
    static void Reset() { ResetOnlineServices(); }
};

// The scene with the desktop settings file the test writes before the first frame (text
// nullopt: no file).
class UpdateQuestion : public ::testing::Test {
protected:
    FreshGameState fresh{QuietGameAfterTheFirstQuest()};
    // Declared before services, which keeps a reference to it, and therefore destroyed after it.
    // The host comes last so that the scene is gone before the services are reset.
    std::vector<std::string> opened;
    FreshServices services{opened};
    std::optional<GameHost> host;

    void Start(std::optional<std::string> settingsFile, int frames = 10) {
        host.emplace(GameScene::Build, 20261223);
        if (settingsFile) {
            // The file can only be written once the host has made its data directory, and must be
            // there before the first frame, since the fetch follows during the frames stepped
            // below.
            std::ofstream(host->dataDir() / DesktopRemoteConfigService::kFileName, std::ios::binary) << *settingsFile;
        }
        host->Step(frames);
    }
    static bool Asking() { return PopupManager::instance->IsOpen(GameScenePopupIndex::TwoWay_Popup); }
    // The terms are compared, not the shown texts, so the checks do not depend on the language in
    // use.
    std::pair<std::string, std::string> QuestionTerms() {
        auto* question = host->Find(kQuestion)->GetComponent<TwoWay_Popup>();
        return {question->titleText->term(), question->contentText->term()};
    }
};

}  // namespace

// The app is Application::version() (0.1.0 in this build).
TEST_F(UpdateQuestion, OnlyANewerLatestVersionFromTheFileAsksToUpdate) {
    // The cases below are newer or older only in relation to this version, so another one stops
    // the test here instead of failing them one by one.
    ASSERT_EQ(Application::version(), "0.1.0");
    struct Case {
        const char* name;
        std::optional<std::string> file;
        bool asks;
        int warnings;
    };
    // A version may have fewer parts: 0.2 is newer than 0.1.0 because its second part is larger.
    // Versions that cannot be read and a missing key stay silent, while a file that does not read
    // as a whole, cut off or too large, gives one warning.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, false, 0},
        {"newer", R"({"latestVersion": "1.0.0"})", true, 0},
        {"newer, two parts", R"({"latestVersion": "0.2"})", true, 0},
        {"the same", R"({"latestVersion": "0.1.0"})", false, 0},
        {"the same, one part", R"({"latestVersion": "0"})", false, 0},
        {"older", R"({"latestVersion": "0.0.9"})", false, 0},
        {"not a version", R"({"latestVersion": "0.2.x"})", false, 0},
        {"empty", R"({"latestVersion": ""})", false, 0},
        {"without the key", R"({"other": "9.9.9"})", false, 0},
        {"not JSON", R"({"latestVersion": "9.0.0")", false, 1},
        {"too large", R"({"latestVersion": "9.0.0", "pad": ")" + std::string(70000, ' ') + "\"}", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Start(c.file);
        EXPECT_EQ(Asking(), c.asks);
        if (c.asks) {
            EXPECT_EQ(QuestionTerms(),
                      std::make_pair(std::string("RequestUpdateTitle"), std::string("RequestUpdateContext")));
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, "remote settings file"), c.warnings);
        // An unreadable version asks nothing and says nothing.
        EXPECT_EQ(log.Count(LogLevel::Warning, "version"), 0);
        // Ends this scene, with any question it has open, before the next case builds its own.
        host.reset();
    }
}

namespace {

// A remote configuration service whose answer comes from the test: its origin and its
// latestVersion, answered at once; fetches are counted.
class AnsweringService : public RemoteConfigService {
public:
    AnsweringService(ConfigOrigin origin, std::string latest) : origin_(origin), latest_(std::move(latest)) {}
    int fetches = 0;

    void FetchConfigs(const RemoteConfigAttributes& user, const RemoteConfigAttributes& app) override {
        ++fetches;
        EXPECT_TRUE(user.empty() && app.empty()) << "no user or app attributes are sent";
        NotifyFetchCompleted({origin_});
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return key == "latestVersion" ? latest_ : std::string(defaultValue);
    }

private:
    ConfigOrigin origin_;
    std::string latest_;
};

// The services layer stays in its starting state until the test sets a result on answer. That lets
// a test look at the frames before the start has ended and then choose success or failure.
class HeldLayer : public GameServices {
public:
    TaskSource<ServiceResult> answer;

protected:
    Task<ServiceResult> StartLayer() override { return answer.task(); }
};

}  // namespace

TEST_F(UpdateQuestion, SettingsFromDefaultsOrTheCacheAreNotChecked) {
    struct Case {
        ConfigOrigin origin;
        bool asks;
    };
    // The offered version is newer in all three cases, so the origin alone decides whether the
    // question appears.
    for (const Case c :
         {Case{ConfigOrigin::Remote, true}, Case{ConfigOrigin::Cached, false}, Case{ConfigOrigin::Default, false}}) {
        SCOPED_TRACE(ConfigOriginName(c.origin));
        auto service = std::make_unique<AnsweringService>(c.origin, "9.0.0");
        // The service is handed over on the next line, so a plain pointer is kept to read its
        // count. It stays valid until another service is set.
        AnsweringService* answering = service.get();
        RemoteConfigService::SetCurrent(std::move(service));
        Start(std::nullopt);
        EXPECT_EQ(answering->fetches, 1);
        EXPECT_EQ(Asking(), c.asks);
        host.reset();
    }
}

// The fetch waits for the layer the analytics component starts, and is never made when that
// start fails.
TEST_F(UpdateQuestion, TheFetchWaitsForTheServicesLayer) {
    for (const bool layerStarts : {true, false}) {
        SCOPED_TRACE(layerStarts ? "the layer starts" : "the layer fails");
        auto layer = std::make_unique<HeldLayer>();
        HeldLayer* held = layer.get();
        GameServices::SetCurrent(std::move(layer));
        auto service = std::make_unique<AnsweringService>(ConfigOrigin::Remote, "9.0.0");
        AnsweringService* answering = service.get();
        RemoteConfigService::SetCurrent(std::move(service));
        LogCapture log;
        // Thirty frames pass with the start still pending, more than the ten in which other tests
        // already see the question, so a fetch that did not wait would show here.
        Start(std::nullopt, 30);
        EXPECT_EQ(answering->fetches, 0);
        EXPECT_FALSE(Asking());
        // Both outcomes finish the same task. After a failure the fetch is given up with one
        // warning, although the service itself could have answered.
        held->answer.SetResult(layerStarts ? ServiceResult::Done() : ServiceResult::Failed("no network"));
        host->Step(5);
        EXPECT_EQ(answering->fetches, layerStarts ? 1 : 0);
        EXPECT_EQ(Asking(), layerStarts);
        EXPECT_EQ(log.Count(LogLevel::Warning, "remote settings are not fetched"), layerStarts ? 0 : 1);
        host.reset();
        // The scene is ended first and the layer it was waiting on is dropped after it. From here
        // held points to nothing usable, and the next turn makes a new layer.
        GameServices::SetCurrent(nullptr);
    }
}

// What each answer of the question does: sounds, alerts, the store page, saves.
TEST_F(UpdateQuestion, YesOpensTheBuildsStorePageAndNoOnlyCloses) {
    struct Case {
        const char* button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"YesButton", {std::string(RemoteConfigManager::kStorePageAddress)}},
        {"NoButton", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The vector belongs to the fixture and is shared by both turns, so the address opened by
        // yes must not be left for the no case.
        opened.clear();
        // The file also names an address: the question must never take one from outside.
        Start(R"({"latestVersion": "2.0.0", "storeUrl": "https://evil.example/", "store": "file:///etc/passwd"})");
        ASSERT_TRUE(Asking());
        host->StepSeconds(0.4);  // the pop-in
        // Any save still waiting is written now. Otherwise it could reach the disk after the
        // identity is taken and look like a save made by the answer.
        SaveManager::Flush();
        const auto saveBefore = FileIdentityOf(SaveManager::SavePath());
        const PlayerDataClass recordBefore = SaveManager::data;
        Brannoc::Assist::SoundManager::instance->StopAll();
        // The counters run on through the scene, so they are read just before the press and the
        // checks below look at the increase: one click, one pop and two sounds in all.
        const int clicks = GameChecks::Plays(Brannoc::Assist::PlayClickSound::kClickClip);
        const int pops = GameChecks::Plays("Sounds/SFX/pop");
        const int sounds = GameChecks::AllPlays();

        host->Press(std::string(kQuestion) + "/" + c.button);
        host->StepSeconds(0.5);

        EXPECT_EQ(opened, c.opened);
        EXPECT_FALSE(Asking());
        EXPECT_FALSE(host->Find(kAlert)->activeSelf()) << "no alert follows";
        EXPECT_EQ(GameChecks::Plays(Brannoc::Assist::PlayClickSound::kClickClip), clicks + 1);
        EXPECT_EQ(GameChecks::Plays("Sounds/SFX/pop"), pops + 1);
        EXPECT_EQ(GameChecks::AllPlays(), sounds + 2) << "the click and the close, nothing else";
        SaveManager::Flush();
        // The second flush brings out a save the answer might have asked for, so an unchanged file
        // shows that there was none.
        EXPECT_EQ(FileIdentityOf(SaveManager::SavePath()), saveBefore) << "nothing is saved";
        EXPECT_EQ(SaveManager::data.money, recordBefore.money);
        host.reset();
    }
    EXPECT_TRUE(RemoteConfigManager::kStorePageAddress.starts_with("https://"));
}

TEST_F(UpdateQuestion, AStorePageThatDoesNotOpenIsLogged) {
    // Replaces the recording opener with one that reports failure. The fixture's destructor puts
    // the real one back.
    RemoteConfigManager::openAddress = [](std::string_view) { return false; };
    Start(R"({"latestVersion": "2.0.0"})");
    ASSERT_TRUE(Asking());
    LogCapture log;
    host->Press(std::string(kQuestion) + "/YesButton");
    // No frame is stepped after the press, so the answer runs within it. The question closes even
    // though the page did not open.
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be opened"), 1);
    EXPECT_FALSE(Asking());
}

// A question already on screen keeps its answer: the update question waits until it is gone.
TEST_F(UpdateQuestion, AnotherQuestionOnScreenIsAnsweredFirst) {
    // Start is not used because its ten frames would already bring up the update question. After a
    // single frame the other question can still get there first.
    host.emplace(GameScene::Build, 20261223);
    std::ofstream(host->dataDir() / DesktopRemoteConfigService::kFileName) << R"({"latestVersion": "2.0.0"})";
    host->Step(1);
    int firstAnswered = 0;
    PopupManager::instance->Popup(GameScenePopupIndex::TwoWay_Popup, PopupTermList{"QuitTitle", "QuitContent"}, true,
                                  PopupAction([&] { ++firstAnswered; }), nullptr);
    // Time enough for the settings to arrive while the first question is open. They must neither
    // replace its texts nor take over its answer.
    host->Step(20);
    EXPECT_EQ(QuestionTerms().first, "QuitTitle");
    host->StepSeconds(0.4);
    host->Press(std::string(kQuestion) + "/YesButton");
    EXPECT_EQ(firstAnswered, 1);
    // The first question has to close before the waiting one can open in the same dialog and
    // finish its pop-in.
    host->StepSeconds(0.5);
    ASSERT_TRUE(Asking());
    EXPECT_EQ(QuestionTerms().first, "RequestUpdateTitle");
    host->Press(std::string(kQuestion) + "/YesButton");
    // Both questions use the same yes button, so an action left over from the first would make
    // this count 2. The second press must reach only the update question, which opens one page.
    EXPECT_EQ(firstAnswered, 1) << "the first question's answer ran once";
    EXPECT_EQ(opened.size(), 1u);
}
