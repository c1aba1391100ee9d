#include <array>
#include <memory>
#include <string>

#include "core/game_scene_popup_index.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_trigger.h"
#include "scene/canvas_fit.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using namespace Engine;

namespace {

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Color kTitleColor{0.98f, 0.86f, 0.52f, 1.0f};
constexpr Color kBodyColor{0.97f, 0.94f, 0.88f, 1.0f};
constexpr Color kEdge{0.0f, 0.0f, 0.0f, 0.7f};

constexpr Vector2 kButtonSize{300.0f, 120.0f};
constexpr float kButtonBottom = 95.0f;  // centre of the buttons above the dialog's lower edge

Text* AddText(GameObject* go, int size, Color color) {
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(size);
    text->set_color(color);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_wrap(true);
    text->set_bestFit(true);
    text->set_bestFitMinSize(size / 2);
    text->set_raycastTarget(false);
    return text;
}

// The title band at the top of a dialog, and the message field filling the rest above the
// buttons; both follow the dialog's size, which the term list may change.
LocalizedText* MakeTitle(Transform* dialog) {
    GameObject* band = GameObject::CreateUI("TitleBand", dialog);
    RectTransform* rect = band->rectTransform();
    rect->set_anchorMin({0.0f, 1.0f});
    rect->set_anchorMax({1.0f, 1.0f});
    rect->set_pivot({0.5f, 1.0f});
    rect->set_offsetMin({40.0f, -130.0f});
    rect->set_offsetMax({-40.0f, -28.0f});
    auto* image = band->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>("Sprites/UI/DialogTitle"));
    image->type = Image::Type::Sliced;
    image->set_raycastTarget(false);

    GameObject* title = GameObject::CreateUI("Title", band->transform());
    title->rectTransform()->Stretch(24.0f, 8.0f, 24.0f, 8.0f);
    AddText(title, 56, kTitleColor)->SetOutline(kEdge, 3.0f);
    return title->AddComponent<LocalizedText>();
}

GameObject* MakeContentField(Transform* dialog) {
    GameObject* content = GameObject::CreateUI("Content", dialog);
    content->rectTransform()->Stretch(70.0f, kButtonBottom + kButtonSize.y * 0.5f + 30.0f, 70.0f, 150.0f);
    AddText(content, 44, kBodyColor)->SetShadow(kEdge, {2.0f, -2.0f});
    return content;
}

// A sliced button that shows its pressed picture while held.
Button* MakeButton(const char* name, Transform* dialog, const char* sprite, const char* labelTerm, float x) {
    GameObject* go = GameObject::CreateUI(name, dialog);
    go->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.5f}, {x, kButtonBottom}, kButtonSize);
    Button* button = UiStyle::AddPressedButton(go, sprite);

    GameObject* label = GameObject::CreateUI("Label", go->transform());
    label->rectTransform()->Stretch(12.0f, 10.0f, 12.0f, 14.0f);
    AddText(label, 46, Color::White())->SetOutline(kEdge, 3.0f);
    label->AddComponent<LocalizedText>()->SetTerm(labelTerm);
    UiStyle::AddClickSound(go);
    return button;
}

// A hidden dialog frame of the default size, shrunk to nothing so that its first opening pops in.
GameObject* MakeDialogFrame(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, kStandardPopupSize);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>("Sprites/UI/Dialog"));
    image->type = Image::Type::Sliced;
    go->transform()->set_localScale(Vector3::Zero());
    go->SetActive(false);
    return go;
}

GameObject* BuildAlert(Transform* parent, const char* name = "Alert_Popup") {
    GameObject* go = MakeDialogFrame(name, parent);
    auto* alert = go->AddComponent<Alert_Popup>();
    alert->titleText = MakeTitle(go->transform());
    alert->contentText = MakeContentField(go->transform())->AddComponent<LocalizedText>();
    MakeButton("OkButton", go->transform(), "Sprites/UI/Button", "PopupButtonOk", 0.0f)
        ->onClick.AddListener(alert, &Alert_Popup::HidePopup);
    return go;
}

GameObject* BuildTwoWay(Transform* parent) {
    GameObject* go = MakeDialogFrame("TwoWay_Popup", parent);
    auto* question = go->AddComponent<TwoWay_Popup>();
    question->titleText = MakeTitle(go->transform());
    question->contentText = MakeContentField(go->transform())->AddComponent<LocalizedText>();
    MakeButton("YesButton", go->transform(), "Sprites/UI/ButtonGreen", "PopupButtonYes", -180.0f)
        ->onClick.AddListener(question, &TwoWay_Popup::Confirm);
    MakeButton("NoButton", go->transform(), "Sprites/UI/ButtonRed", "PopupButtonNo", 180.0f)
        ->onClick.AddListener(question, &TwoWay_Popup::Cancel);
    return go;
}

}  // namespace

void BuildPopups(GameSceneContext& /*ctx*/) {
    // Dialogs have a canvas of their own, drawn over the main one: coins and flying
    // pictures go to the top of the main canvas and must still pass under an open dialog.
    GameObject* layer = GameObject::CreateUI("PopupCanvas");
    layer->AddComponent<Canvas>()->sortingOrder = UiStyle::kPopupCanvasOrder;
    layer->rectTransform()->Stretch();
    GameObject* root = GameObject::CreateUI("Popups", layer->transform());
    root->rectTransform()->Stretch();

    // The shade: dims the screen under the topmost open dialog and takes the presses meant
    // for what lies below it.
    GameObject* shade = GameObject::CreateUI("Shade", root->transform());
    shade->rectTransform()->Stretch();
    auto* shadeImage = shade->AddComponent<Image>();
    shadeImage->set_sprite(Resources::Load<Sprite>("Sprites/UI/White"));
    shadeImage->set_color(kShade);
    shade->SetActive(false);

    std::array<GameObject*, kGameScenePopupCount> slots{};
    slots[PopupManager::SlotValue(GameScenePopupIndex::Alert_Popup)] = BuildAlert(root->transform());
    slots[PopupManager::SlotValue(GameScenePopupIndex::TwoWay_Popup)] = BuildTwoWay(root->transform());
    // The event shop's notice is an alert of its own slot; its button closes that slot.
    slots[PopupManager::SlotValue(GameScenePopupIndex::EventShop_Popup)] =
        BuildAlert(root->transform(), "EventShop_Popup");
    // Dialogs built by the other screen builders, moved under the dialogs' root.
    for (const PopupManager::Registration& r : PopupManager::TakeRegisteredPopups()) {
        if (r.index < 0 || r.index >= kGameScenePopupCount) continue;
        slots[r.index] = r.object.get();
        r.object->transform()->SetParent(root->transform(), false);
    }
    // Drawn in slot order: a later slot's dialog lies over an earlier one's. Each stays
    // inside the canvas, however large the UI scale makes it.
    for (GameObject* dialog : slots) {
        if (dialog == nullptr) continue;
        dialog->transform()->SetAsLastSibling();
        dialog->AddComponent<CanvasFit>();
    }

    auto* manager = root->AddComponent<PopupManager>();
    manager->backPanel = shade;
    manager->popupObjects.assign(slots.begin(), slots.end());
    manager->exitQuestionSlot = PopupManager::SlotValue(GameScenePopupIndex::TwoWay_Popup);
}
