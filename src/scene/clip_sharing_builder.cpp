/*
 * Builds the clip-sharing objects and joins them to the forging code. A share panel goes on the
 * forging screen, while the export progress and the saved-file notice go on a canvas above the
 * popups. A charge release starts a recording through a static hook, presented frames reach the
 * recorder through the frame tap, and another hook stops it. The share button then starts the
 * sharing, and the share sheet's callback opens the notice with the saved path. ShareClip and the
 * notice use the same share sheet.
 */
#include <memory>

#include "engine/drawing/frame_tap.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "engine/time/time.h"
#include "engine/widgets/button.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "platform/clip_recorder.h"
#include "platform/share_sheet.h"
#include "progression/quests/quest_manager.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "services/clip/clip_player.h"
#include "services/clip/clip_share_notice.h"
#include "services/clip/share_clip.h"

using namespace Engine;

namespace {

// These serve as both anchors and pivots, in fractions of a rect with y up.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
// The clip on screen: a fifth of the canvas, the recorder's own aspect.
constexpr Vector2 kClipSize{216.0f, 384.0f};
constexpr float kShareTextHeight = 96.0f;

Image* AddImage(GameObject* go, const char* sprite, bool sliced) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

// The caption is a child stretched inside the button, with a deeper inset at the bottom than at
// the top. The button is returned without a listener, so each caller adds its own.
Button* AddButton(Transform* parent, const char* name, const char* sprite, const char* term, Vector2 anchor,
                  Vector2 position, Vector2 size, int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    Button* button = UiStyle::AddPressedButton(go, sprite);
    GameObject* label = GameObject::CreateUI("Label", go->transform());
    label->rectTransform()->Stretch(14.0f, 8.0f, 14.0f, 12.0f);
    UiStyle::AddLabel(label, term, fontSize);
    UiStyle::AddClickSound(go);
    return button;
}

// The share panel, at the left edge of the forging screen under the quest scroll, over the
// blacksmith (nothing else is free there, and it shows only between an attempt and the
// next release): the clip on top, the share button (its text) under it. ShareClip sizes
// the panel itself.
ShareClip* BuildSharePanel(Transform* screen) {
    GameObject* panel = GameObject::CreateUI("ShareClipPanel", screen);
    // The anchor is the middle of the screen's left edge and the pivot is the panel's centre. With
    // the centre at 148 and the clip 216 wide, the clip's left edge lies 148 - 108 = 40 from the
    // screen's edge.
    panel->rectTransform()->Place(
        {0.0f, 0.5f}, kCentre, {148.0f, 108.0f},
        {kClipSize.x + ShareClip::kPanelWidthMargin, kClipSize.y + kShareTextHeight + ShareClip::kPanelHeightMargin});
    AddImage(panel, "Sprites/UI/Panel", true);

    GameObject* clip = GameObject::CreateUI("ShareClip", panel->transform());
    clip->rectTransform()->Place(kTop, kTop, {0.0f, -18.0f}, kClipSize);
    auto* clipImage = clip->AddComponent<Image>();
    // The clip is only a picture here, so it must not catch presses.
    clipImage->set_raycastTarget(false);
    auto* player = clip->AddComponent<ClipPlayer>();
    // The player and ShareClip are given the same image, so both act on the one picture on screen.
    player->targetImage = clipImage;
    auto* share = clip->AddComponent<ShareClip>();
    share->gifPlayer = player;
    share->clipImage = clipImage;

    // Anchored to the panel's bottom by its centre: 18 + 96 / 2 = 66 up, which leaves 18 under the
    // button, the same gap as above the clip.
    Button* button =
        AddButton(panel->transform(), "ShareClipButton", "Sprites/UI/ButtonGreen", "ShareClipText", {0.5f, 0.0f},
                  {0.0f, 18.0f + kShareTextHeight / 2.0f}, {kClipSize.x + 8.0f, kShareTextHeight}, 28);
    share->shareTextTransform = button->gameObject()->rectTransform();
    // The instance is looked up at the press, so a press with no live ShareClip does nothing.
    button->onClick.AddListener([] {
        if (ShareClip::instance != nullptr) ShareClip::instance->ShareGif();
    });
    return share;
}

// Over the screens and the dialogs: the export's progress and the saved-file notice.
Transform* BuildLayer() {
    GameObject* layer = GameObject::CreateUI("ClipCanvas");
    layer->AddComponent<Canvas>()->sortingOrder = UiStyle::kPopupCanvasOrder + 1;
    layer->rectTransform()->Stretch();
    return layer->transform();
}

// Hands the percent label back through percentOut so that the caller can give it to ShareClip
// along with the panel.
GameObject* BuildLoadingPanel(Transform* layer, Text*& percentOut) {
    GameObject* root = GameObject::CreateUI("GifExportingLoadingPanel", layer);
    root->rectTransform()->Stretch();
    // The shade takes every press while the file is written.
    root->AddComponent<Image>()->set_color({0.0f, 0.0f, 0.0f, 0.55f});
    GameObject* box = GameObject::CreateUI("Box", root->transform());
    box->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, {640.0f, 300.0f});
    AddImage(box, "Sprites/UI/Dialog", true);
    GameObject* caption = GameObject::CreateUI("Caption", box->transform());
    caption->rectTransform()->Place(kTop, kTop, {0.0f, -40.0f}, {560.0f, 90.0f});
    UiStyle::AddLabel(caption, "ClipExporting", 44);
    GameObject* percent = GameObject::CreateUI("Percent", box->transform());
    percent->rectTransform()->Place(kTop, kTop, {0.0f, -150.0f}, {560.0f, 100.0f});
    // No term is given because the text is a number, set directly.
    percentOut = UiStyle::AddLabel(percent, nullptr, 64);
    percentOut->set_text("0%");
    root->SetActive(false);
    return root;
}

// The notice component sits on the full-screen root, above the box and its buttons in the tree, so
// the listeners below can hold a plain pointer to it.
ClipShareNotice* BuildNotice(Transform* layer) {
    GameObject* root = GameObject::CreateUI("ClipShareNotice", layer);
    root->rectTransform()->Stretch();
    root->AddComponent<Image>()->set_color({0.0f, 0.0f, 0.0f, 0.55f});
    GameObject* box = GameObject::CreateUI("Box", root->transform());
    box->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, {900.0f, 620.0f});
    AddImage(box, "Sprites/UI/Dialog", true);
    auto* notice = root->AddComponent<ClipShareNotice>();

    GameObject* band = GameObject::CreateUI("Title", box->transform());
    // The band's centre is 20 below the box's top edge and it is 120 high, so it stands 40 above
    // the edge and reaches 80 below it, clear of the path text that starts at 130.
    band->rectTransform()->Place(kTop, kCentre, {0.0f, -20.0f}, {620.0f, 120.0f});
    AddImage(band, "Sprites/UI/DialogTitle", true)->set_raycastTarget(false);
    GameObject* title = GameObject::CreateUI("Label", band->transform());
    title->rectTransform()->Stretch(20.0f, 14.0f, 20.0f, 18.0f);
    UiStyle::AddLabel(title, "ClipSavedTitle", 48);

    GameObject* path = GameObject::CreateUI("Path", box->transform());
    path->rectTransform()->Place(kTop, kTop, {0.0f, -130.0f}, {800.0f, 230.0f});
    Text* pathText = UiStyle::AddLabel(path, nullptr, 30);
    pathText->set_alignment(TextAnchor::MiddleCenter);
    notice->pathText = pathText;

    // The two buttons are 360 wide with centres 400 apart, leaving a gap of 40 between them.
    AddButton(box->transform(), "CopyPathButton", "Sprites/UI/ButtonBlue", "ClipCopyPath", {0.5f, 0.0f},
              {-200.0f, 110.0f}, {360.0f, 120.0f}, 38)
        ->onClick.AddListener([notice] { notice->CopyPath(); });
    AddButton(box->transform(), "OpenFolderButton", "Sprites/UI/ButtonGreen", "ClipOpenFolder", {0.5f, 0.0f},
              {200.0f, 110.0f}, {360.0f, 120.0f}, 38)
        ->onClick.AddListener([notice] { notice->OpenFolder(); });

    GameObject* close = GameObject::CreateUI("CloseButton", box->transform());
    // The centre is 40 in from the corner and half the size is 50, so the button overhangs the box
    // by 10 on both sides.
    close->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-40.0f, -40.0f}, {100.0f, 100.0f});
    AddImage(close, "Sprites/UI/ButtonClose", false);
    close->AddComponent<Button>()->onClick.AddListener([notice] { notice->Hide(); });
    UiStyle::AddClickSound(close);
    return notice;
}

}  // namespace

void BuildClipSharing(GameSceneContext& ctx) {
    // Without a ForgeScreen under the canvas, the panel is put on the canvas itself.
    Transform* screen = ctx.canvas != nullptr ? ctx.canvas->Find("ForgeScreen") : nullptr;
    ShareClip* share = BuildSharePanel(screen != nullptr ? screen : ctx.canvas);
    Transform* layer = BuildLayer();
    Text* percent = nullptr;
    // This call fills percent, so it must come before the label is passed on in the next
    // statement.
    share->gifExportingLoadingPanel = BuildLoadingPanel(layer, percent);
    share->gifExportLoadingPercentText = percent;
    ClipShareNotice* notice = BuildNotice(layer);

    auto recorder = std::make_shared<DesktopClipRecorder>();
    auto sheet = std::make_shared<DesktopShareSheet>();
    // ShareClip keeps the recorder alive after this function returns; the frame tap below holds
    // only a weak pointer.
    share->recorder = recorder;
    share->shareSheet = sheet;
    notice->sheet = sheet;
    Ref<ClipShareNotice> noticeRef(notice);
    // The notice is checked when the callback runs, so a share that finishes after the notice is
    // gone shows nothing.
    sheet->onShared = [noticeRef](const std::filesystem::path& saved, const std::string& /*message*/) {
        if (ClipShareNotice* shown = noticeRef.get()) shown->Show(saved);
    };

    // The recorder reads the frames the presenter draws, while it records; a scene that is
    // gone leaves a reader that wants nothing.
    std::weak_ptr<DesktopClipRecorder> weak = recorder;
    // The test for wanting a frame and the push read the same clock, so the recorder can compare
    // their times. Each locks the weak pointer again, since the recorder may go away between the
    // two calls.
    FrameTap::Set({[weak] {
                       auto live = weak.lock();
                       return live && live->WantsFrame(Time::realtimeSinceStartup());
                   },
                   [weak](const FramePixels& frame) {
                       if (auto live = weak.lock()) {
                           live->PushFrame(frame.rgba, frame.width, frame.height, frame.pitch,
                                           Time::realtimeSinceStartup());
                       }
                   }});

    // The three hooks are static and capture nothing from this scene. They look up the current
    // ShareClip when called, so they may be called when there is none: the first two then do
    // nothing.
    UpgradeButton::onChargeReleased = [] {
        if (ShareClip::instance != nullptr) ShareClip::instance->RecordGif();
    };
    CharacterManager::stopClipRecording = [] {
        if (ShareClip::instance != nullptr) ShareClip::instance->StopRecordGif();
    };
    // With no ShareClip the answer is false, the same as when no clip is ready.
    QuestManager::isClipReadyToShare = [] {
        return ShareClip::instance != nullptr && ShareClip::instance->isClipReady;
    };
}
