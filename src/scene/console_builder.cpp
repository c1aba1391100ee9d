/*
 * Builds the console dialog under the canvas, leaves it hidden, and registers it with the popup
 * manager. BuildConsole needs the dialog finished first, because the manager is handed the object
 * itself; the component that opens it then gets an object of its own. BuildDialog lays out the
 * title band, close button, log panel and input row with small helpers and links them as it goes:
 * the close button calls the popup, the row's pieces go to the input field, and the popup receives
 * the log text and that field.
 */
#include "core/game_scene_popup_index.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "services/console/console_popup.h"
#include "services/console/console_popup_caller.h"
#include "ui/popup_manager.h"

using namespace Engine;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kDialogSize{1000.0f, 1100.0f};
constexpr Color kTitleColor{0.98f, 0.86f, 0.52f, 1.0f};
constexpr float kLineHeight = 64.0f;

Image* AddImage(GameObject* go, const char* sprite, bool sliced) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

// Plain left-aligned text of one size, no shrinking: typed text must not jump in size.
Text* AddPlainText(GameObject* go, int size) {
    // Both settings come after AddLabel, so they replace whatever the shared label style chose.
    // The log overrides the alignment once more.
    Text* text = UiStyle::AddLabel(go, nullptr, size);
    text->set_bestFit(false);
    text->set_alignment(TextAnchor::MiddleLeft);
    return text;
}

// The line a piece of the input row sits on: from the left edge, full height of the row.
GameObject* AddRowPiece(Transform* row, const char* name, float width) {
    GameObject* go = GameObject::CreateUI(name, row);
    RectTransform* r = go->rectTransform();
    // Both anchors lie at one point, so sizeDelta is the real size and does not follow the row's
    // width. With the pivot on the left too, a wider piece grows rightwards from the same 24-unit
    // inset.
    r->set_anchorMin({0.0f, 0.5f});
    r->set_anchorMax({0.0f, 0.5f});
    r->set_pivot(kLeft);
    r->set_anchoredPosition({24.0f, 0.0f});
    r->set_sizeDelta({width, kLineHeight});
    return go;
}

GameObject* BuildDialog(Transform* parent) {
    GameObject* go = GameObject::CreateUI("Console_Popup", parent);
    go->rectTransform()->Place(kCentre, kCentre, {0.0f, 120.0f}, kDialogSize);
    AddImage(go, "Sprites/UI/Dialog", true);
    // Added before the children, because the close button's listener binds to it.
    auto* popup = go->AddComponent<Console_Popup>();
    Transform* t = go->transform();

    GameObject* band = GameObject::CreateUI("TitleBand", t);
    RectTransform* bandRect = band->rectTransform();
    bandRect->set_anchorMin({0.0f, 1.0f});
    bandRect->set_anchorMax({1.0f, 1.0f});
    bandRect->set_pivot({0.5f, 1.0f});
    // Stretched along the top edge, the band takes these offsets as insets: in a dialog 1000 wide
    // it is 1000 - 40 - 130 = 830 wide and 130 - 28 = 102 tall.
    bandRect->set_offsetMin({40.0f, -130.0f});
    bandRect->set_offsetMax({-130.0f, -28.0f});
    AddImage(band, "Sprites/UI/DialogTitle", true)->set_raycastTarget(false);
    GameObject* title = GameObject::CreateUI("Title", band->transform());
    title->rectTransform()->Stretch(24.0f, 8.0f, 24.0f, 8.0f);
    UiStyle::AddLabel(title, "ConsoleTitle", 56)->set_color(kTitleColor);

    GameObject* close = GameObject::CreateUI("CloseButton", t);
    // Level with the band, whose middle is (28 + 130) / 2 = 79 below the top. Its left edge is 75
    // + 44 = 119 from the dialog's right side, 11 clear of the band.
    close->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-75.0f, -79.0f}, {88.0f, 88.0f});
    AddImage(close, "Sprites/UI/ButtonClose", false);
    close->AddComponent<Button>()->onClick.AddListener(popup, &Console_Popup::HidePopup);
    UiStyle::AddClickSound(close);

    // The log: the latest lines at the bottom of a dark panel.
    GameObject* logPanel = GameObject::CreateUI("LogPanel", t);
    // Insets run left, bottom, right, top. The input row ends 170 above the bottom and the band
    // 130 below the top, so 200 and 160 leave a gap of 30 at each end.
    logPanel->rectTransform()->Stretch(40.0f, 200.0f, 40.0f, 160.0f);
    AddImage(logPanel, "Sprites/UI/PanelInner", true)->set_raycastTarget(false);
    GameObject* log = GameObject::CreateUI("LogText", logPanel->transform());
    log->rectTransform()->Stretch(24.0f, 16.0f, 24.0f, 16.0f);
    Text* logText = AddPlainText(log, 34);
    logText->set_alignment(TextAnchor::LowerLeft);
    logText->set_wrap(true);
    popup->logText = logText;

    // The input row: the typed line, the syllable being composed, its underline, the caret.
    GameObject* row = GameObject::CreateUI("InputField", t);
    RectTransform* rowRect = row->rectTransform();
    rowRect->set_anchorMin({0.0f, 0.0f});
    rowRect->set_anchorMax({1.0f, 0.0f});
    rowRect->set_pivot({0.5f, 0.0f});
    rowRect->set_offsetMin({40.0f, 50.0f});
    rowRect->set_offsetMax({-40.0f, 170.0f});
    AddImage(row, "Sprites/UI/Panel", true);
    auto* field = row->AddComponent<InputField>();
    Text* typed = AddPlainText(AddRowPiece(row->transform(), "Text", 880.0f), 40);
    Text* composing = AddPlainText(AddRowPiece(row->transform(), "Composition", 200.0f), 40);
    GameObject* underline = AddRowPiece(row->transform(), "CompositionUnderline", 0.0f);
    // Replaces the line height given by AddRowPiece. The width stays zero, so no underline shows
    // until something widens it.
    underline->rectTransform()->set_sizeDelta({0.0f, 4.0f});
    underline->rectTransform()->set_anchoredPosition({24.0f, -24.0f});
    Image* underlineImage = AddImage(underline, "Sprites/UI/White", false);
    underlineImage->set_raycastTarget(false);
    GameObject* caret = AddRowPiece(row->transform(), "Caret", 4.0f);
    caret->rectTransform()->set_sizeDelta({4.0f, 48.0f});
    Image* caretImage = AddImage(caret, "Sprites/UI/White", false);
    caretImage->set_raycastTarget(false);
    caretImage->set_color(UiStyle::kLabel);
    field->set_textComponent(typed);
    field->set_compositionText(composing);
    field->set_compositionUnderline(underlineImage);
    field->set_caret(caretImage);
    popup->inputField = field;

    // Shrunk to nothing and hidden, so that its first opening pops in.
    go->transform()->set_localScale(Vector3::Zero());
    go->SetActive(false);
    return go;
}

}  // namespace

// The development console in its slot, and the back-quote key that opens it (only with --dev).
void BuildConsole(GameSceneContext& ctx) {
    PopupManager::RegisterPopup(GameScenePopupIndex::Console_Popup, BuildDialog(ctx.canvas));
    // Kept apart from the dialog, which starts inactive, so that the caller's object is active
    // while the console is closed.
    GameObject* caller = GameObject::Create("Console_PopupCaller");
    caller->AddComponent<Console_PopupCaller>();
}
