/*
 * Builds the settings dialog from code, hangs it on the canvas and wires each control to a method
 * of the Setting_Popup component on the dialog's root. BuildSettings starts the work: BuildDialog
 * lays out the rows from top to bottom and hands back both the object and its component, which is
 * then registered as a popup and opened by a button. Rows with a choice also leave their button
 * pictures in lists on the component, paired with the value or in the order of the values. The
 * static cloud folder hook reads the stored settings at every call and holds nothing of the scene.
 */
#include <filesystem>
#include <iterator>
#include <string>

#include "assist/to_string_with_unit.h"
#include "core/game_scene_popup_index.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "services/cloud/cloud_save_manager.h"
#include "services/settings/language_setter.h"
#include "services/settings/setting_popup.h"
#include "ui/popup_manager.h"

using namespace Engine;

namespace {

// As the anchor together with a centred pivot, this makes a position the offset from the parent's
// top middle to the element's centre, so y is negative and grows downwards in size.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
// Rows count from the middle, so an element must stay within 450 units on either side.
constexpr float kDialogWidth = 900.0f;
// With the keys' button; within the 1920 units of the canvas at 100 %.
constexpr float kDialogHeight = 1800.0f;
constexpr Color kTitleColor{0.98f, 0.86f, 0.52f, 1.0f};

// The languages the dialog offers, each named in itself.
struct OfferedLanguage {
    // The value given to ChooseLanguage, and the start of the button's object name, as in
    // EnglishButton.
    const char* language;
    // Only shown on the button; set as plain text, so it reads the same in whichever language is
    // active.
    const char* ownName;
};
constexpr OfferedLanguage kLanguages[] = {{"English", "English"}, {"Korean", "한국어"}};

// Sliced suits frames and buttons of varying size, as their corners keep their shape when
// stretched; without it the image keeps its default type.
Image* AddImage(GameObject* go, const char* sprite, bool sliced) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

// The position is that of the label's centre, even when the text is aligned left afterwards; to
// move the left edge, count in half the width.
Text* AddLabelAt(Transform* parent, const char* name, const char* term, Vector2 position, Vector2 size, int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTop, kCentre, position, size);
    return UiStyle::AddLabel(go, term, fontSize);
}

// A sliced button with its pressed picture, a label and the click.
Button* AddButton(Transform* parent, const char* name, const char* sprite, const char* term, Vector2 position,
                  Vector2 size, int fontSize, Text** labelOut = nullptr) {
    // Callers that pass a null term have no translated label and fill in the text themselves
    // through labelOut.
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTop, kCentre, position, size);
    Button* button = UiStyle::AddPressedButton(go, sprite);
    GameObject* label = GameObject::CreateUI("Label", go->transform());
    label->rectTransform()->Stretch(16.0f, 10.0f, 16.0f, 14.0f);
    Text* text = UiStyle::AddLabel(label, term, fontSize);
    if (labelOut != nullptr) *labelOut = text;
    UiStyle::AddClickSound(go);
    return button;
}

// A caption on the left and an on/off switch on the right; on means muted.
Toggle* AddMuteRow(Transform* parent, const char* name, const char* term, float y) {
    // The caption covers x from -390 to 170 and the switch from 184 to 376, so a wider caption
    // would run into the switch. The temporary name string lives until the call ends, which keeps
    // c_str() valid.
    Text* caption =
        AddLabelAt(parent, (std::string(name) + "Caption").c_str(), term, {-110.0f, y}, {560.0f, 96.0f}, 46);
    caption->set_alignment(TextAnchor::MiddleLeft);
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTop, kCentre, {280.0f, y}, {192.0f, 96.0f});
    AddImage(go, "Sprites/UI/ToggleOff", false);
    GameObject* on = GameObject::CreateUI("On", go->transform());
    on->rectTransform()->Stretch();
    Image* onImage = AddImage(on, "Sprites/UI/ToggleOn", false);
    // The on picture covers the whole switch; with its raycast off, touches go to the off picture
    // on the object that carries the Toggle.
    onImage->set_raycastTarget(false);
    auto* toggle = go->AddComponent<Toggle>();
    // As the toggle's graphic, the on picture is what changes with the value; the off picture
    // beneath it stays as it is.
    toggle->set_graphic(onImage);
    UiStyle::AddClickSound(go);
    return toggle;
}

// Each hotkey as its key's cap and what it does.
struct KeyRow {
    // Shown on the cap as it stands and also part of the object names, as in KeySpaceCap and
    // KeySpaceAction, so each key should appear once.
    const char* key;
    const char* term;
};
constexpr KeyRow kKeyRows[] = {{"Space", "KeysHoldHammer"}, {"S", "KeysSell"},   {"G", "KeysDailyGems"},
                               {"A", "KeysAuto"},           {"1-5", "KeysTabs"}, {"F12", "KeysScreenshot"},
                               {"Esc", "KeysBack"}};

// The keys' list: a small dialog over the settings, behind a shade of its own that closes
// it when touched, as the close button does.
GameObject* BuildKeysPanel(Transform* dialog, Setting_Popup* popup) {
    // The layer holds both shade and panel, so that one SetActive shows or hides the two together.
    // The shade is created first and therefore lies behind the panel.
    GameObject* layer = GameObject::CreateUI("KeysPanel", dialog);
    layer->rectTransform()->Stretch();
    GameObject* shade = GameObject::CreateUI("Shade", layer->transform());
    // Negative margins push the shade 2000 units past the dialog on each side, so that it also
    // covers the screen around the dialog.
    shade->rectTransform()->Stretch(-2000.0f, -2000.0f, -2000.0f, -2000.0f);
    AddImage(shade, "Sprites/UI/White", false)->set_color(Color{0.0f, 0.0f, 0.0f, 0.55f});
    shade->AddComponent<Button>()->onClick.AddListener(popup, &Setting_Popup::HideKeys);

    constexpr float kRowHeight = 96.0f;
    constexpr float kListTop = -170.0f;
    // The height follows the number of rows: 170 above the list, 7 rows of 96 and 90 below give
    // 932. A new entry in kKeyRows makes the panel 96 taller.
    const float height = -kListTop + kRowHeight * static_cast<float>(std::size(kKeyRows)) + 90.0f;
    GameObject* panel = GameObject::CreateUI("Panel", layer->transform());
    panel->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, {820.0f, height});
    // The panel keeps its raycast, unlike the band and the caps on it, so a touch on the list
    // stops here and does not reach the shade, which would close it.
    AddImage(panel, "Sprites/UI/Dialog", true);
    Transform* t = panel->transform();

    GameObject* band = GameObject::CreateUI("TitleBand", t);
    band->rectTransform()->set_anchorMin({0.0f, 1.0f});
    band->rectTransform()->set_anchorMax({1.0f, 1.0f});
    band->rectTransform()->set_pivot(kTop);
    // The band starts 40 from the left and ends 130 from the right, which leaves room for the
    // close button, whose left edge is 119 from the right. Both are centred 79 below the top.
    band->rectTransform()->set_offsetMin({40.0f, -130.0f});
    band->rectTransform()->set_offsetMax({-130.0f, -28.0f});
    AddImage(band, "Sprites/UI/DialogTitle", true)->set_raycastTarget(false);
    GameObject* title = GameObject::CreateUI("Title", band->transform());
    title->rectTransform()->Stretch(24.0f, 8.0f, 24.0f, 8.0f);
    UiStyle::AddLabel(title, "SettingsKeysTitle", 50)->set_color(kTitleColor);

    GameObject* close = GameObject::CreateUI("CloseButton", t);
    close->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-75.0f, -79.0f}, {88.0f, 88.0f});
    AddImage(close, "Sprites/UI/ButtonClose", false);
    close->AddComponent<Button>()->onClick.AddListener(popup, &Setting_Popup::HideKeys);
    UiStyle::AddClickSound(close);

    // Key caps on the left, the actions beside them, one row each.
    float y = kListTop;
    // y is the upper edge of the current row, and cap and action are centred half a row below it:
    // the first at -170 - 48 = -218, the seventh at -794.
    for (const KeyRow& row : kKeyRows) {
        const std::string name = std::string("Key") + row.key;
        GameObject* cap = GameObject::CreateUI((name + "Cap").c_str(), t);
        cap->rectTransform()->Place(kTop, kCentre, {-255.0f, y - kRowHeight * 0.5f}, {170.0f, 76.0f});
        AddImage(cap, "Sprites/UI/Button", true)->set_raycastTarget(false);
        GameObject* capLabel = GameObject::CreateUI("Label", cap->transform());
        capLabel->rectTransform()->Stretch(8.0f, 6.0f, 8.0f, 10.0f);
        // The cap gets no term, because a key's name is not translated.
        UiStyle::AddLabel(capLabel, nullptr, 38)->set_text(row.key);
        Text* action =
            AddLabelAt(t, (name + "Action").c_str(), row.term, {120.0f, y - kRowHeight * 0.5f}, {540.0f, 88.0f}, 36);
        action->set_alignment(TextAnchor::MiddleLeft);
        action->set_wrap(true);
        y -= kRowHeight;
    }
    // Hidden until the keys' button asks for it.
    layer->SetActive(false);
    return layer;
}

// Returns the dialog's root and gives its component through popupOut. The component is added
// before the rows, since their listeners and lists need it.
GameObject* BuildDialog(Transform* parent, Setting_Popup*& popupOut) {
    // The keys are listed only where there is a keyboard.
    const bool listsKeys = !Application::isMobilePlatform();
    GameObject* go = GameObject::CreateUI("Setting_Popup", parent);
    // The 115 units taken off are the strip of the keys' button. With it, the button ends at -1775
    // of 1800; without it, the note ends at -1655 of 1685.
    go->rectTransform()->Place(kCentre, kCentre, {0.0f, 20.0f},
                               {kDialogWidth, listsKeys ? kDialogHeight : kDialogHeight - 115.0f});
    AddImage(go, "Sprites/UI/Dialog", true);
    auto* popup = go->AddComponent<Setting_Popup>();
    Transform* t = go->transform();

    GameObject* band = GameObject::CreateUI("TitleBand", t);
    RectTransform* bandRect = band->rectTransform();
    bandRect->set_anchorMin({0.0f, 1.0f});
    bandRect->set_anchorMax({1.0f, 1.0f});
    bandRect->set_pivot(kTop);
    bandRect->set_offsetMin({40.0f, -130.0f});
    bandRect->set_offsetMax({-130.0f, -28.0f});
    AddImage(band, "Sprites/UI/DialogTitle", true)->set_raycastTarget(false);
    GameObject* title = GameObject::CreateUI("Title", band->transform());
    title->rectTransform()->Stretch(24.0f, 8.0f, 24.0f, 8.0f);
    UiStyle::AddLabel(title, "SettingsTitle", 56)->set_color(kTitleColor);

    GameObject* close = GameObject::CreateUI("CloseButton", t);
    close->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-75.0f, -79.0f}, {88.0f, 88.0f});
    AddImage(close, "Sprites/UI/ButtonClose", false);
    close->AddComponent<Button>()->onClick.AddListener(popup, &Setting_Popup::HidePopup);
    UiStyle::AddClickSound(close);

    popup->muteSFXToggle = AddMuteRow(t, "MuteSFXToggle", "SettingsMuteSFX", -200.0f);
    popup->muteSFXToggle->onValueChanged.AddListener(popup, &Setting_Popup::OnSFXToggleChanged);
    popup->muteBGMToggle = AddMuteRow(t, "MuteBGMToggle", "SettingsMuteBGM", -310.0f);
    popup->muteBGMToggle->onValueChanged.AddListener(popup, &Setting_Popup::OnBGMToggleChanged);

    // The language: one button per language, each named in its own language.
    AddLabelAt(t, "LanguageCaption", "SettingsLanguage", {0.0f, -415.0f}, {780.0f, 72.0f}, 44);
    // Two buttons of 360, 390 apart, lie evenly about the middle at -195 and 195. A third would be
    // centred at 585, outside the dialog, so more languages need a new layout.
    float x = -195.0f;
    for (const OfferedLanguage& offered : kLanguages) {
        Text* label = nullptr;
        Button* button = AddButton(t, (std::string(offered.language) + "Button").c_str(), "Sprites/UI/ButtonBlue",
                                   nullptr, {x, -510.0f}, {360.0f, 106.0f}, 46, &label);
        label->set_text(offered.ownName);
        const std::string language = offered.language;
        // The click holds a Ref and tests it before the call, so it does nothing once the Ref is
        // empty. The language is captured as a copy of its own.
        Ref<Setting_Popup> target = popup;
        button->onClick.AddListener([target, language] {
            if (target) target->ChooseLanguage(language);
        });
        // Stored with its language, so the popup can tell which picture belongs to which choice.
        popup->languageButtons.push_back({language, button->gameObject()->GetComponent<Image>()});
        x += 390.0f;
    }

    // The cloud folder: the button goes through the folders this machine offers.
    AddLabelAt(t, "CloudFolderCaption", "SettingsCloudFolder", {0.0f, -620.0f}, {780.0f, 72.0f}, 44);
    Text* folderLabel = nullptr;
    AddButton(t, "CloudFolderButton", "Sprites/UI/Button", nullptr, {0.0f, -715.0f}, {780.0f, 106.0f}, 40, &folderLabel)
        ->onClick.AddListener(popup, &Setting_Popup::CycleCloudFolder);
    // The label starts with the term for no folder; the popup gets the text itself to change it
    // later.
    folderLabel->gameObject()->AddComponent<LocalizedText>()->SetTerm(Setting_Popup::kCloudFolderNoneTerm);
    popup->cloudFolderText = folderLabel;

    // The two cloud operations.
    AddButton(t, "CloudSaveButton", "Sprites/UI/ButtonGreen", "SettingsCloudSave", {-195.0f, -855.0f}, {360.0f, 120.0f},
              46)
        ->onClick.AddListener(popup, &Setting_Popup::SaveOnCloud);
    AddButton(t, "CloudLoadButton", "Sprites/UI/ButtonBlue", "SettingsCloudLoad", {195.0f, -855.0f}, {360.0f, 120.0f},
              46)
        ->onClick.AddListener(popup, &Setting_Popup::LoadFromCloud);

    // The notation: each button shows the same amount (12,345,678) in its own form, which needs no words.
    AddLabelAt(t, "NotationCaption", "SettingsNotation", {0.0f, -980.0f}, {780.0f, 72.0f}, 44);
    // Fixed strings, because each button must show its own form whichever notation is in force.
    // Their order is that of the numbers 0 to 2 given to ChooseNotation.
    constexpr const char* kNotationSamples[] = {"12.3B", "1.23e7", "12.34E6"};
    x = -260.0f;
    for (int notation = 0; notation < 3; ++notation) {
        Text* label = nullptr;
        Button* button = AddButton(t, (std::string("NotationButton") + std::to_string(notation)).c_str(),
                                   "Sprites/UI/ButtonBlue", nullptr, {x, -1075.0f}, {250.0f, 106.0f}, 44, &label);
        label->set_text(kNotationSamples[notation]);
        Ref<Setting_Popup> target = popup;
        button->onClick.AddListener([target, notation] {
            if (target) target->ChooseNotation(notation);
        });
        // No number is stored here: the place in the list is the notation, so the buttons must be
        // added in ascending order.
        popup->notationButtons.emplace_back(button->gameObject()->GetComponent<Image>());
        x += 260.0f;
    }

    // The interface's size: one button per offered percentage, named by its number.
    AddLabelAt(t, "UiScaleCaption", "SettingsUiScale", {0.0f, -1185.0f}, {780.0f, 72.0f}, 44);
    // Both ends count, hence the + 1: a range of 40 in steps of 10 gives 40 / 10 + 1 = 5. If the
    // step does not divide the range, the last button stays below the maximum.
    constexpr int kScales =
        (DesktopSettings::kUiScaleMax - DesktopSettings::kUiScaleMin) / DesktopSettings::kUiScaleStep + 1;
    // Laid out for five buttons, centred from -320 to 320. A sixth would be centred at 480, past
    // the dialog's edge at 450, so check this row when the range or step changes.
    x = -320.0f;
    for (int i = 0; i < kScales; ++i) {
        const int percent = DesktopSettings::kUiScaleMin + i * DesktopSettings::kUiScaleStep;
        Text* label = nullptr;
        Button* button = AddButton(t, (std::string("UiScaleButton") + std::to_string(percent)).c_str(),
                                   "Sprites/UI/ButtonBlue", nullptr, {x, -1280.0f}, {150.0f, 106.0f}, 38, &label);
        label->set_text(std::to_string(percent) + "%");
        Ref<Setting_Popup> target = popup;
        button->onClick.AddListener([target, percent] {
            if (target) target->ChooseUiScale(percent);
        });
        popup->uiScaleButtons.push_back({percent, button->gameObject()->GetComponent<Image>()});
        x += 160.0f;
    }

    // The save as text, through the clipboard.
    AddLabelAt(t, "SaveTextCaption", "SettingsSaveText", {0.0f, -1390.0f}, {780.0f, 72.0f}, 44);
    AddButton(t, "ExportSaveButton", "Sprites/UI/ButtonGreen", "SettingsExportSave", {-195.0f, -1485.0f},
              {360.0f, 106.0f}, 44)
        ->onClick.AddListener(popup, &Setting_Popup::ExportSave);
    AddButton(t, "ImportSaveButton", "Sprites/UI/ButtonBlue", "SettingsImportSave", {195.0f, -1485.0f},
              {360.0f, 106.0f}, 44)
        ->onClick.AddListener(popup, &Setting_Popup::ImportSave);

    AddLabelAt(t, "CloudNote", "SettingsCloudNote", {0.0f, -1605.0f}, {780.0f, 100.0f}, 32)->set_wrap(true);

    if (listsKeys) {
        // On mobile platforms keysPanel is not set here, and no control of the dialog leads to
        // ShowKeys or HideKeys. The panel is built after all the rows so that it lies over them.
        AddButton(t, "KeysButton", "Sprites/UI/Button", "SettingsKeys", {0.0f, -1725.0f}, {520.0f, 100.0f}, 42)
            ->onClick.AddListener(popup, &Setting_Popup::ShowKeys);
        popup->keysPanel = BuildKeysPanel(t, popup);
    }

    // Shrunk to nothing and hidden, so that its first opening pops in.
    go->transform()->set_localScale(Vector3::Zero());
    go->SetActive(false);
    popupOut = popup;
    return go;
}

}  // namespace

// The settings dialog in its slot, the button on the forging screen that opens it, the
// language at start, and the cloud folder the cloud slot uses.
void BuildSettings(GameSceneContext& ctx) {
    // Filled by BuildDialog through its reference parameter, so it may be used from the next line
    // on.
    Setting_Popup* popup = nullptr;
    GameObject* dialog = BuildDialog(ctx.canvas, popup);
    PopupManager::RegisterPopup(GameScenePopupIndex::Setting_Popup, dialog);
    // This must come before the notation listener is added below, which captures a copy of the
    // list; a root added later would not be redrawn. Without a canvas the list stays empty.
    if (ctx.canvas != nullptr) popup->refreshRoots.emplace_back(ctx.canvas->gameObject());

    // Right of the name plate, where nothing else is.
    Transform* screen = ctx.canvas != nullptr ? ctx.canvas->Find("ForgeScreen") : nullptr;
    // If there is no ForgeScreen, the button goes on the canvas itself.
    GameObject* button = GameObject::CreateUI("SettingsButton", screen != nullptr ? screen : ctx.canvas);
    button->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-75.0f, -220.0f}, {112.0f, 112.0f});
    AddImage(button, "Sprites/UI/IconSettings", false)->preserveAspect = true;
    button->AddComponent<Button>()->onClick.AddListener(popup, &Setting_Popup::ShowPopup);
    UiStyle::AddClickSound(button);

    // The notation chosen on this computer, and every amount redrawn when it changes. The
    // listener goes with the dialog, so a scene built again never redraws a gone one.
    Setting_Popup::ApplyStoredNotation();
    popup->notationListener = Brannoc::Assist::ToStringWithUnit::AddNotationChangedListener(
        [roots = popup->refreshRoots] { Setting_Popup::RefreshAmounts(roots); });

    GameObject* language = GameObject::Create("LanguageSetter");
    language->AddComponent<LanguageSetter>();

    // The cloud slot lives in the folder chosen here; a folder that no longer passes the
    // checks (the file was edited) counts as none.
    CloudSaveManager::cloudFolder = [] {
        // Read anew at each call, so a folder chosen while the game runs counts from the next call
        // on. The lambda captures nothing and does not depend on the dialog.
        const std::filesystem::path data = Application::persistentDataPath();
        std::filesystem::path folder = DesktopSettings::Load(data).cloudFolder;
        // CloudFolderProblem answers with an empty result when the folder is fine. Callers see an
        // empty path both for no choice and for a refused folder.
        if (folder.empty() || !DesktopSettings::CloudFolderProblem(folder, data).empty())
            return std::filesystem::path();
        return folder;
    };
}
