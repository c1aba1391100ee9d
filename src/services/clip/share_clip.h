#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class ClipRecorder;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class ShareSheet;
class Text;
struct GifExportResult;
struct RecordedClip;
}  // namespace Engine
class ClipPlayer;

// The share panel's component: records every release of a charge, shows the clip half a
// second after the attempt, and once a day turns it into a GIF for the share sheet, for
// 20 gems. The panel is its parent object; the recorder and the sheet are the platform's.
class ShareClip : public Engine::Component {
public:
    static inline ShareClip* instance = nullptr;

    static constexpr const char* kFileName = "forSharing";
    static constexpr int kLoopCount = 0;  // for ever
    static constexpr int kQuality = 80;
    static constexpr int kShareGems = 20;
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kShowScale = 1.2f;
    static constexpr float kPanelWidthMargin = 30.0f;
    static constexpr float kPanelHeightMargin = 75.0f;
    static constexpr const char* kMessageKorean = "구글 플레이에서 [Ferrowin]를 다운로드 하세요!";
    static constexpr const char* kMessageEnglish = "Download [Ferrowin] on google play";

    Engine::Ref<ClipPlayer> gifPlayer;
    Engine::Ref<Engine::RectTransform> shareTextTransform;
    Engine::Ref<Engine::GameObject> gifExportingLoadingPanel;
    Engine::Ref<Engine::Text> gifExportLoadingPercentText;
    // The clip's picture, faded in with the panel's own.
    Engine::Ref<Engine::Image> clipImage;
    std::shared_ptr<Engine::RecordedClip> currentClip;
    bool isRecording = false;
    bool isClipReady = false;

    // The platform's pieces, set by the scene.
    std::shared_ptr<Engine::ClipRecorder> recorder;
    std::shared_ptr<Engine::ShareSheet> shareSheet;

    void RecordGif();
    void StopRecordGif();
    void ShareGif();
    void OnGifExportProgress(const Engine::RecordedClip* clip, float progress);
    void OnGifExportCompleted(const Engine::RecordedClip* clip, const Engine::GifExportResult& result);

    bool isExporting() const { return isExporting_; }
    // The percent text of an export progress: the whole part of progress x 100, then "%".
    static std::string ProgressText(float progress);
    // The share sheet's message for a device language.
    static const char* ShareMessage(const std::string& language);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Transform* panel() const;
    void HidePanel();
    void ShowPanel();
    void SetPanelTouchable(bool touchable);
    static bool MayShare();

    bool isExporting_ = false;
    // The panel's pictures that take presses when it shows: a panel shrunk to nothing must
    // not take the presses meant for what lies behind it.
    std::vector<Engine::Ref<Engine::Graphic>> touchable_;
};
