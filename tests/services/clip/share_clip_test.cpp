// The clip recording and its daily share in the real game scene, with a headless presenter
// drawing every frame the recorder wants: what releases record, what is shown, what a share
// pays and writes, and what the share refuses (no clip, a second press, a failed write).
#include "services/clip/share_clip.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/saves/save_manager.h"
#include "engine/backends/presenter.h"
#include "engine/backends/video.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "platform/application.h"
#include "platform/clip_recorder.h"
#include "platform/share_sheet.h"
#include "progression/quests/quest_manager.h"
#include "scene/game_scene.h"
#include "services/clip/clip_player.h"
#include "services/clip/clip_share_notice.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUpgrade = "Canvas/ForgeScreen/UpgradeButton";
constexpr const char* kPanel = "Canvas/ForgeScreen/ShareClipPanel";
constexpr const char* kShareButton = "Canvas/ForgeScreen/ShareClipPanel/ShareClipButton";
constexpr const char* kLoading = "ClipCanvas/GifExportingLoadingPanel";
constexpr const char* kNotice = "ClipCanvas/ClipShareNotice";

// The frames of a GIF file, its size and its NETSCAPE2.0 loop count (-1 without one).
struct GifInfo {
    bool read = false;
    int frames = 0, width = 0, height = 0, loops = -1;
    std::string version;
};

GifInfo ReadGif(const fs::path& file) {
    GifInfo info;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &code);
    if (gif == nullptr) return info;
    if (DGifSlurp(gif) == GIF_OK) {
        info.read = true;
        info.frames = gif->ImageCount;
        info.width = gif->SWidth;
        info.height = gif->SHeight;
        // The blocks before the first image hold the loop: its name, then its sub-block.
        const SavedImage& first = gif->SavedImages[0];
        for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
            const ExtensionBlock& block = first.ExtensionBlocks[i];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
                first.ExtensionBlocks[i + 1].ByteCount == 3) {
                const GifByteType* sub = first.ExtensionBlocks[i + 1].Bytes;
                info.loops = sub[1] | (sub[2] << 8);
            }
        }
    }
    DGifCloseFile(gif, &code);
    std::ifstream in(file, std::ios::binary);
    info.version.assign(6, '\0');
    in.read(info.version.data(), 6);
    return info;
}

int FilesIn(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
    return n;
}

class Clip : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path data = data_.path();
        host_ = std::make_unique<GameHost>(
            [data] {
                Application::SetPersistentDataPath(data);
                GameScene::Build();
            },
            20261225);
        // The real capture path: the presenter draws the frames the recorder wants.
        presenter_ = std::make_unique<Presenter>(host_->runtime(), Video::Create({.headless = true}));
        host_->Step(2);
        share_ = ShareClip::instance;
        ASSERT_NE(share_, nullptr);
        UseSheet(pictures_.path());
        PlayerDataClass& record = SaveManager::data;
        record.preservedHighestSwordLevel = 10;
        record.highestSwordLevel = 10;
        record.money = 1.0e12;
        record.canShare = true;
    }
    void TearDown() override {
        presenter_.reset();
        host_.reset();
    }

    // Shares go to folder/Ferrowin, opened folders to the opener double.
    void UseSheet(const fs::path& folder) {
        auto sheet = std::make_shared<DesktopShareSheet>(folder);
        sheet->opener = [this](const std::string& program, const std::string& argument) {
            opened_.emplace_back(program, argument);
            return true;
        };
        auto* notice = host_->Find(kNotice)->GetComponent<ClipShareNotice>();
        notice->sheet = sheet;
        Ref<ClipShareNotice> ref(notice);
        sheet->onShared = [ref](const fs::path& saved, const std::string& /*message*/) {
            if (ClipShareNotice* shown = ref.get()) shown->Show(saved);
        };
        share_->shareSheet = sheet;
    }

    // A charge held a third of a second and released.
    void Release() {
        host_->PointerDown(kUpgrade);
        host_->Step(20);
        host_->PointerUp(kUpgrade);
    }
    // A whole attempt and the half second after it.
    void Attempt() {
        Release();
        host_->StepSeconds(5.0);
    }
    // Runs frames, giving the export's worker real time, until it has answered.
    void AwaitExport() {
        for (int i = 0; i < 4000 && share_->isExporting(); ++i) {
            host_->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(share_->isExporting());
        host_->Step(2);
    }
    float PanelScale() { return host_->Find(kPanel)->transform()->localScale().x; }
    fs::path ShareFolder() const { return pictures_.path() / "Ferrowin"; }

    TempFolder data_{"ferrowin-clip-data"};
    TempFolder pictures_{"ferrowin-clip-pictures"};
    FreshGameState fresh_{{.quietAudio = true,
                           .gameTerms = true,
                           .language = "English",
                           .questIndex = 1,
                           .noTutorial = true,
                           .autoUpgradeOff = true}};
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<Presenter> presenter_;
    ShareClip* share_ = nullptr;
    std::vector<std::pair<std::string, std::string>> opened_;
};

TEST_F(Clip, AnAttemptIsRecordedAndShownHalfASecondAfterItEnds) {
    EXPECT_EQ(PanelScale(), 0.0f);
    EXPECT_FALSE(QuestManager::isClipReadyToShare());
    Release();
    EXPECT_TRUE(share_->isRecording);
    EXPECT_FALSE(share_->isClipReady);
    host_->StepSeconds(5.0);
    ASSERT_TRUE(share_->isClipReady);
    EXPECT_FALSE(share_->isRecording);
    ASSERT_NE(share_->currentClip, nullptr);
    // 10 frames a second of a 270 x 480 view, at least the strikes' second.
    EXPECT_EQ(share_->currentClip->width, 270);
    EXPECT_EQ(share_->currentClip->height, 480);
    EXPECT_GE(share_->currentClip->frameCount(), 10);
    EXPECT_TRUE(QuestManager::isClipReadyToShare());
    EXPECT_TRUE(host_->Find("Canvas/ForgeScreen/ShareClipPanel/ShareClip")->GetComponent<ClipPlayer>()->playing());
}

TEST_F(Clip, TwoReleasesKeepOnlyTheLastClip) {
    Attempt();
    ASSERT_TRUE(share_->isClipReady);
    const std::shared_ptr<RecordedClip> first = share_->currentClip;
    Release();
    // The next release hides the first clip and records anew.
    EXPECT_FALSE(share_->isClipReady);
    EXPECT_EQ(PanelScale(), 0.0f);
    host_->StepSeconds(5.0);
    ASSERT_TRUE(share_->isClipReady);
    EXPECT_NE(share_->currentClip, first);
    EXPECT_TRUE(first->released);
    EXPECT_FALSE(share_->currentClip->released);

    // A second release while still recording stops the first recording and starts again.
    UpgradeButton::onChargeReleased();
    host_->Step(30);
    UpgradeButton::onChargeReleased();
    EXPECT_TRUE(share_->isRecording);
    host_->Step(12);
    share_->StopRecordGif();
    ASSERT_TRUE(share_->isClipReady);
    // Only the frames since the second release: 12 frames of 1/60 s at 10 a second.
    EXPECT_LE(share_->currentClip->frameCount(), 3);
}

TEST_F(Clip, BelowLevelTenNothingIsRecorded) {
    SaveManager::data.preservedHighestSwordLevel = 9;
    Attempt();
    EXPECT_FALSE(share_->isRecording);
    EXPECT_FALSE(share_->isClipReady);
    EXPECT_EQ(share_->currentClip, nullptr);
    EXPECT_EQ(PanelScale(), 0.0f);
}

// What each operation shows, plays and saves.
TEST_F(Clip, ClipShownAndShareCompletionByOperation) {
    int coinFlights = 0;
    auto previous = SaveManager::onGemsCredited;
    SaveManager::onGemsCredited = [&coinFlights](Transform* /*from*/) { ++coinFlights; };
    // Clip shown: the panel grows from 1.2 and fades in over 0.3 s, with no sound.
    int soundsOfShow = -1;
    auto stop = CharacterManager::stopClipRecording;
    CharacterManager::stopClipRecording = [&soundsOfShow, stop] {
        const int before = GameChecks::AllPlays();
        stop();
        soundsOfShow = GameChecks::AllPlays() - before;
    };
    Release();
    for (int i = 0; i < 600 && !share_->isClipReady; ++i) host_->Step();
    CharacterManager::stopClipRecording = stop;
    ASSERT_TRUE(share_->isClipReady);
    EXPECT_EQ(soundsOfShow, 0);
    auto* panelImage = host_->Find(kPanel)->GetComponent<Image>();
    EXPECT_GT(PanelScale(), 1.0f);
    EXPECT_LT(panelImage->color().a, 1.0f);
    host_->StepSeconds(0.35);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    EXPECT_FLOAT_EQ(panelImage->color().a, 1.0f);
    EXPECT_FLOAT_EQ(share_->clipImage->color().a, 1.0f);
    // The panel fits the clip, its share text and the margins.
    const Vector2 panel = host_->Find(kPanel)->rectTransform()->sizeDelta();
    const Vector2 clip = share_->rectTransform()->sizeDelta();
    EXPECT_FLOAT_EQ(panel.x, clip.x + 30.0f);
    EXPECT_FLOAT_EQ(panel.y, clip.y + share_->shareTextTransform->sizeDelta().y + 75.0f);
    host_->StepSeconds(2.0);
    const int playsAfterShow = GameChecks::AllPlays();

    // Share completion: +20 gems at once, saved, no coin flight, no sound of its own (the
    // button's click is the press's).
    const std::int32_t gems = SaveManager::data.gem;
    host_->Press(kShareButton);
    EXPECT_TRUE(host_->Find(kLoading)->activeSelf());
    AwaitExport();
    EXPECT_FALSE(host_->Find(kLoading)->activeSelf());
    EXPECT_EQ(SaveManager::data.gem, gems + 20);
    EXPECT_FALSE(SaveManager::data.canShare);
    const PlayerDataClass saved = GameChecks::Saved();
    EXPECT_EQ(saved.gem, gems + 20);
    EXPECT_FALSE(saved.canShare);
    EXPECT_EQ(coinFlights, 0);
    EXPECT_EQ(GameChecks::AllPlays() - playsAfterShow, 1) << "only the button's click";
    // The panel goes; the notice says where the GIF went.
    EXPECT_FALSE(host_->Find(kPanel)->activeSelf());
    auto* notice = host_->Find(kNotice)->GetComponent<ClipShareNotice>();
    EXPECT_TRUE(notice->gameObject()->activeSelf());
    EXPECT_EQ(notice->shownPath(), ShareFolder() / "Ferrowin.gif");
    SaveManager::onGemsCredited = previous;
}

TEST_F(Clip, AShareWritesALoopingGifAndPaysOnceUntilTheNextDay) {
    Attempt();
    ASSERT_TRUE(share_->isClipReady);
    const int frames = share_->currentClip->frameCount();
    const std::int32_t gems = SaveManager::data.gem;
    host_->Press(kShareButton);
    AwaitExport();
    EXPECT_EQ(SaveManager::data.gem, gems + 20);

    // The file in the data folder and its copy in Pictures read back as the clip.
    for (const fs::path& file : {data_.path() / "forSharing.gif", ShareFolder() / "Ferrowin.gif"}) {
        const GifInfo gif = ReadGif(file);
        ASSERT_TRUE(gif.read) << file;
        EXPECT_EQ(gif.version, "GIF89a");
        EXPECT_EQ(gif.frames, frames);
        EXPECT_EQ(gif.width, 270);
        EXPECT_EQ(gif.height, 480);
        EXPECT_EQ(gif.loops, 0) << "loops for ever";
    }

    // Pressed again: already shared today.
    share_->ShareGif();
    EXPECT_FALSE(share_->isExporting());
    EXPECT_EQ(SaveManager::data.gem, gems + 20);
    // Releases record nothing today.
    Attempt();
    EXPECT_FALSE(share_->isRecording);
    EXPECT_FALSE(share_->isClipReady);

    // The next day's attendance allows one more share.
    SaveManager::data.lastAttendance = 20000101;
    SaveManager::instance->CheckAttendance();
    ASSERT_TRUE(SaveManager::data.canShare);
    Attempt();
    ASSERT_TRUE(share_->isClipReady);
    EXPECT_TRUE(host_->Find(kPanel)->activeSelf());
    host_->Press(kShareButton);
    AwaitExport();
    EXPECT_EQ(SaveManager::data.gem, gems + 40);
    // Never overwritten: the second share has a name of its own.
    EXPECT_EQ(FilesIn(ShareFolder()), 2);
    EXPECT_TRUE(fs::exists(ShareFolder() / "Ferrowin-2.gif"));
}

TEST_F(Clip, ShareRefusals) {
    // No clip yet: nothing happens (no file, no loading panel, no gems).
    const std::int32_t gems = SaveManager::data.gem;
    share_->ShareGif();
    EXPECT_FALSE(share_->isExporting());
    EXPECT_FALSE(host_->Find(kLoading)->activeSelf());
    EXPECT_FALSE(fs::exists(data_.path() / "forSharing.gif"));

    // A second press during the export is ignored: one export, 20 gems.
    Attempt();
    ASSERT_TRUE(share_->isClipReady);
    share_->ShareGif();
    ASSERT_TRUE(share_->isExporting());
    share_->ShareGif();
    // A release during the export drops the shown clip; the worker keeps reading its own.
    SaveManager::data.canShare = true;
    UpgradeButton::onChargeReleased();
    host_->Step(6);
    share_->StopRecordGif();
    AwaitExport();
    EXPECT_EQ(SaveManager::data.gem, gems + 20);
    EXPECT_EQ(FilesIn(ShareFolder()), 1);
    EXPECT_TRUE(ReadGif(ShareFolder() / "Ferrowin.gif").read);
}

TEST_F(Clip, AFailedShareGrantsNothingAndKeepsTheShare) {
    // Pictures is a file: no folder can be made in it.
    const fs::path blocked = pictures_.path() / "blocked";
    std::ofstream(blocked) << "x";
    UseSheet(blocked);
    Attempt();
    ASSERT_TRUE(share_->isClipReady);
    const std::int32_t gems = SaveManager::data.gem;
    host_->Press(kShareButton);
    AwaitExport();
    EXPECT_FALSE(host_->Find(kLoading)->activeSelf());
    EXPECT_EQ(SaveManager::data.gem, gems);
    EXPECT_TRUE(SaveManager::data.canShare);
    EXPECT_FALSE(host_->Find(kNotice)->activeSelf());
    // The clip is still there to share once the folder is fixed.
    UseSheet(pictures_.path());
    host_->Press(kShareButton);
    AwaitExport();
    EXPECT_EQ(SaveManager::data.gem, gems + 20);
}

TEST_F(Clip, TheNoticeOpensTheFolderAsOneArgument) {
    auto* notice = host_->Find(kNotice)->GetComponent<ClipShareNotice>();
    const fs::path odd = pictures_.path() / "a b; rm -rf x" / "Ferrowin.gif";
    notice->Show(odd);
    host_->Press(std::string(kNotice) + "/Box/OpenFolderButton");
    ASSERT_EQ(opened_.size(), 1U);
    EXPECT_EQ(opened_[0].first, "xdg-open");
    EXPECT_EQ(opened_[0].second, odd.parent_path().string());
    host_->Press(std::string(kNotice) + "/Box/CloseButton");
    EXPECT_FALSE(notice->gameObject()->activeSelf());
}

TEST(ShareClipTexts, ProgressAndMessage) {
    struct Case {
        float progress;
        const char* text;
    };
    for (const Case& c : {Case{0.0f, "0%"}, Case{0.456f, "45%"}, Case{0.999f, "99%"}, Case{1.0f, "100%"}}) {
        EXPECT_EQ(ShareClip::ProgressText(c.progress), c.text) << c.progress;
    }
    EXPECT_STREQ(ShareClip::ShareMessage("Korean"), "구글 플레이에서 [Ferrowin]를 다운로드 하세요!");
    EXPECT_STREQ(ShareClip::ShareMessage("English"), "Download [Ferrowin] on google play");
    EXPECT_STREQ(ShareClip::ShareMessage("Japanese"), "Download [Ferrowin] on google play");
}

}  // namespace
