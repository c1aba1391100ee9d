/*
 * Takes a clip from recording to reward. RecordGif hides the panel and starts the recorder;
 * StopRecordGif collects the clip, hands it to the ClipPlayer and brings the panel up. ShareGif
 * starts the export, whose progress and result come back through callbacks, and the completion
 * step shares the file, pays the gems and saves. The flags isRecording, isClipReady and
 * isExporting_ keep the steps in order: a stop without a start leaves the panel alone, and a share
 * without a ready clip ends with a log line.
 */
#include "services/clip/share_clip.h"

#include <cmath>
#include <system_error>

#include "base/log.h"
#include "core/saturating.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/text/text.h"
#include "engine/tweens/tweens.h"
#include "forging/attempt/character_manager.h"
#include "platform/application.h"
#include "platform/clip_recorder.h"
#include "platform/share_sheet.h"
#include "services/clip/clip_player.h"

using namespace Engine;

void ShareClip::Awake() {
    instance = this;
    if (!gifPlayer) gifPlayer = GetComponent<ClipPlayer>();
    if (!recorder) Log::Warning("ShareClip has no recorder: set ShareClip::recorder");
    // The list must be gathered before HidePanel, which turns the raycast targets off. Graphics
    // that never took presses stay out of it, so showing the panel does not make them start.
    std::vector<Graphic*> graphics;
    panel()->gameObject()->GetComponentsInChildren<Graphic>(graphics, true);
    for (Graphic* graphic : graphics) {
        if (graphic->raycastTarget()) touchable_.emplace_back(graphic);
    }
    HidePanel();
}

void ShareClip::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Falls back to the component's own transform when it has no parent, so the result is not null.
Transform* ShareClip::panel() const {
    Transform* self = transform();
    return self->parent() != nullptr ? self->parent() : self;
}

void ShareClip::HidePanel() {
    panel()->set_localScale({0.0f, 0.0f, 0.0f});
    SetPanelTouchable(false);
}

void ShareClip::SetPanelTouchable(bool touchable) {
    for (const Ref<Graphic>& graphic : touchable_) {
        if (Graphic* live = graphic.get()) live->set_raycastTarget(touchable);
    }
}

// Level 9 is refused and level 10 is the first to pass, provided today's share is still open.
bool ShareClip::MayShare() {
    const PlayerDataClass& data = SaveManager::data;
    return data.preservedHighestSwordLevel > 9 && data.canShare;
}

void ShareClip::RecordGif() {
    if (!MayShare() || !recorder) return;
    // A recording still running is closed first through the normal stop. That may show its clip,
    // so the ready mark is cleared and the panel hidden only afterwards.
    if (recorder->IsRecording()) StopRecordGif();
    isClipReady = false;
    HidePanel();
    isRecording = true;
    recorder->StartRecording();
}

void ShareClip::StopRecordGif() {
    // Comes before the checks, so it also happens when nothing is being recorded.
    if (CharacterManager* blacksmith = CharacterManager::instance) blacksmith->StopStopRecordingRoutine();
    if (!MayShare() || !isRecording || !recorder) return;
    isRecording = false;
    // Shown again after a share of an earlier day left the panel switched off.
    if (!panel()->gameObject()->activeSelf()) panel()->gameObject()->SetActive(true);
    panel()->set_localScale({1.0f, 1.0f, 1.0f});
    SetPanelTouchable(true);
    // The player lets go of the old clip before the recorder releases it, so no playback goes on
    // over released frames.
    if (currentClip) {
        if (ClipPlayer* player = gifPlayer.get()) player->Stop();
        recorder->ReleaseClip(currentClip);
    }
    currentClip = recorder->StopRecording();
    // Without a usable clip isClipReady stays false, as RecordGif left it, and ShareGif refuses.
    if (!currentClip || currentClip->released) return;

    if (ClipPlayer* player = gifPlayer.get()) player->Play(currentClip, 0.0f, true);
    isClipReady = true;
    ShowPanel();
}

void ShareClip::ShowPanel() {
    Transform* parent = panel();
    if (auto* box = dynamic_cast<RectTransform*>(parent)) {
        const Vector2 own = rectTransform() != nullptr ? rectTransform()->sizeDelta() : Vector2{};
        const float text = shareTextTransform ? shareTextTransform->sizeDelta().y : 0.0f;
        // An own size of 300 x 200 with a text 40 high gives a panel of 330 x 315.
        box->set_sizeDelta({own.x + kPanelWidthMargin, own.y + text + kPanelHeightMargin});
    }
    // Earlier tweens are ended first, or two would write the same scale at once. The panel then
    // settles from 1.2 to 1 in 0.3 s while the pictures fade in.
    KillTweensOf(parent);
    parent->set_localScale({kShowScale, kShowScale, 1.0f});
    DOScale(parent, 1.0f, kShowSeconds).SetEase(Ease::OutQuart);
    for (Image* image : {parent->gameObject()->GetComponent<Image>(), clipImage.get()}) {
        if (image == nullptr) continue;
        KillTweensOf(image);
        image->set_color({1.0f, 1.0f, 1.0f, 0.0f});
        DOFade(image, 1.0f, kShowSeconds).SetEase(Ease::OutQuart);
    }
}

void ShareClip::ShareGif() {
    if (!SaveManager::data.canShare) return;
    // Nothing to write: the share button can be reached before any clip was made.
    if (!isClipReady || !currentClip || currentClip->released || !recorder) {
        Log::Info("No clip to share yet");
        return;
    }
    // One export at a time: a second press would pay twice.
    if (isExporting_ || recorder->IsExporting()) return;

    std::error_code ec;
    // The error_code form does not throw, and a file that isn't there is no error.
    std::filesystem::remove(Application::persistentDataPath() / (std::string(kFileName) + ".gif"), ec);
    if (GameObject* loading = gifExportingLoadingPanel.get()) loading->SetActive(true);
    OnGifExportProgress(currentClip.get(), 0.0f);

    // Set before the call, so that a completion reported from inside ExportGif would not have its
    // reset overwritten.
    isExporting_ = true;
    const RecordedClip* clip = currentClip.get();
    Ref<ShareClip> self(this);
    // The export holds the clip itself, so a release meanwhile cannot free its frames.
    const bool started = recorder->ExportGif(
        currentClip, kFileName, kLoopCount, kQuality,
        [self, clip](float p) {
            if (ShareClip* share = self.get()) share->OnGifExportProgress(clip, p);
        },
        [self, clip](const GifExportResult& result) {
            if (ShareClip* share = self.get()) share->OnGifExportCompleted(clip, result);
        });
    if (!started) {
        isExporting_ = false;
        if (GameObject* loading = gifExportingLoadingPanel.get()) loading->SetActive(false);
    }
}

// Rounds down: 0.456 reads "45%", and "100%" appears only once progress reaches 1.
std::string ShareClip::ProgressText(float progress) {
    return std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%";
}

// Only the exact name "Korean" selects the Korean text; any other language gets English.
const char* ShareClip::ShareMessage(const std::string& language) {
    return language == "Korean" ? kMessageKorean : kMessageEnglish;
}

void ShareClip::OnGifExportProgress(const RecordedClip* /*clip*/, float progress) {
    if (Text* text = gifExportLoadingPercentText.get()) text->set_text(ProgressText(progress));
}

void ShareClip::OnGifExportCompleted(const RecordedClip* /*clip*/, const GifExportResult& result) {
    // Cleared before the result is looked at, so a failed export or share can be tried again.
    isExporting_ = false;
    if (GameObject* loading = gifExportingLoadingPanel.get()) loading->SetActive(false);
    if (!result.path) {
        Log::Error("The clip could not be written as a GIF: {}", result.error);
        return;
    }
    const std::filesystem::path image = Application::persistentDataPath() / (std::string(kFileName) + ".gif");
    if (!shareSheet || !shareSheet->Share(image, ShareMessage(Application::systemLanguage()), "")) {
        // Nothing reached the player: today's share is still to be had.
        Log::Error("The clip could not be shared");
        return;
    }
    PlayerDataClass& data = SaveManager::data;
    // The day's share is used up and the gems added before the one Save, so both go into the same
    // record. SaturatingAdd stops at the limit instead of wrapping.
    data.canShare = false;
    data.gem = SaturatingAdd(data.gem, kShareGems);
    SaveManager::Save();
    // The clip went with the share: nothing is left to share until a new day's recording.
    isClipReady = false;
    HidePanel();
    panel()->gameObject()->SetActive(false);
}
