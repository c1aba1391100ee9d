#include <filesystem>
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

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kDialogSize{900.0f, 1640.0f};
constexpr Color kTitleColor{0.98f, 0.86f, 0.52f, 1.0f};

// The languages the dialog offers, each named in itself.
struct OfferedLanguage {
    const char* language;
    const char* ownName;
};
constexpr OfferedLanguage kLanguages[] = {{"English", "English"}, {"Korean", "한국어"}};

Image* AddImage(GameObject* go, const char* sprite, bool sliced) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

Text* AddLabelAt(Transform* parent, const char* name, const char* term, Vector2 position, Vector2 size, int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTop, kCentre, position, size);
    return UiStyle::AddLabel(go, term, fontSize);
}

// A sliced button with its pressed picture, a label and the click.
Button* AddButton(Transform* parent, const char* name, const char* sprite, const char* term, Vector2 position,
                  Vector2 size, int fontSize, Text** labelOut = nullptr) {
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
    Text* caption =
        AddLabelAt(parent, (std::string(name) + "Caption").c_str(), term, {-110.0f, y}, {560.0f, 96.0f}, 46);
    caption->set_alignment(TextAnchor::MiddleLeft);
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTop, kCentre, {280.0f, y}, {192.0f, 96.0f});
    AddImage(go, "Sprites/UI/ToggleOff", false);
    GameObject* on = GameObject::CreateUI("On", go->transform());
    on->rectTransform()->Stretch();
    Image* onImage = AddImage(on, "Sprites/UI/ToggleOn", false);
    onImage->set_raycastTarget(false);
    auto* toggle = go->AddComponent<Toggle>();
    toggle->set_graphic(onImage);
    UiStyle::AddClickSound(go);
    return toggle;
}

GameObject* BuildDialog(Transform* parent, Setting_Popup*& popupOut) {
    GameObject* go = GameObject::CreateUI("Setting_Popup", parent);
    go->rectTransform()->Place(kCentre, kCentre, {0.0f, 20.0f}, kDialogSize);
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

    popup->muteSFXToggle = AddMuteRow(t, "MuteSFXToggle", "SettingsMuteSFX", -215.0f);
    popup->muteSFXToggle->onValueChanged.AddListener(popup, &Setting_Popup::OnSFXToggleChanged);
    popup->muteBGMToggle = AddMuteRow(t, "MuteBGMToggle", "SettingsMuteBGM", -335.0f);
    popup->muteBGMToggle->onValueChanged.AddListener(popup, &Setting_Popup::OnBGMToggleChanged);

    // The language: one button per language, each named in its own language.
    AddLabelAt(t, "LanguageCaption", "SettingsLanguage", {0.0f, -450.0f}, {780.0f, 72.0f}, 44);
    float x = -195.0f;
    for (const OfferedLanguage& offered : kLanguages) {
        Text* label = nullptr;
        Button* button = AddButton(t, (std::string(offered.language) + "Button").c_str(), "Sprites/UI/ButtonBlue",
                                   nullptr, {x, -555.0f}, {360.0f, 112.0f}, 46, &label);
        label->set_text(offered.ownName);
        const std::string language = offered.language;
        Ref<Setting_Popup> target = popup;
        button->onClick.AddListener([target, language] {
            if (target) target->ChooseLanguage(language);
        });
        popup->languageButtons.push_back({language, button->gameObject()->GetComponent<Image>()});
        x += 390.0f;
    }

    // The cloud folder: the button goes through the folders this machine offers.
    AddLabelAt(t, "CloudFolderCaption", "SettingsCloudFolder", {0.0f, -680.0f}, {780.0f, 72.0f}, 44);
    Text* folderLabel = nullptr;
    AddButton(t, "CloudFolderButton", "Sprites/UI/Button", nullptr, {0.0f, -785.0f}, {780.0f, 112.0f}, 40, &folderLabel)
        ->onClick.AddListener(popup, &Setting_Popup::CycleCloudFolder);
    folderLabel->gameObject()->AddComponent<LocalizedText>()->SetTerm(Setting_Popup::kCloudFolderNoneTerm);
    popup->cloudFolderText = folderLabel;

    // The two cloud operations.
    AddButton(t, "CloudSaveButton", "Sprites/UI/ButtonGreen", "SettingsCloudSave", {-195.0f, -945.0f}, {360.0f, 130.0f},
              46)
        ->onClick.AddListener(popup, &Setting_Popup::SaveOnCloud);
    AddButton(t, "CloudLoadButton", "Sprites/UI/ButtonBlue", "SettingsCloudLoad", {195.0f, -945.0f}, {360.0f, 130.0f},
              46)
        ->onClick.AddListener(popup, &Setting_Popup::LoadFromCloud);

    // The notation: each button shows the same amount (12,345,678) in its own form, which needs no words.
    AddLabelAt(t, "NotationCaption", "SettingsNotation", {0.0f, -1080.0f}, {780.0f, 72.0f}, 44);
    constexpr const char* kNotationSamples[] = {"12.3B", "1.23e7", "12.34E6"};
    x = -260.0f;
    for (int notation = 0; notation < 3; ++notation) {
        Text* label = nullptr;
        Button* button = AddButton(t, (std::string("NotationButton") + std::to_string(notation)).c_str(),
                                   "Sprites/UI/ButtonBlue", nullptr, {x, -1180.0f}, {250.0f, 112.0f}, 44, &label);
        label->set_text(kNotationSamples[notation]);
        Ref<Setting_Popup> target = popup;
        button->onClick.AddListener([target, notation] {
            if (target) target->ChooseNotation(notation);
        });
        popup->notationButtons.emplace_back(button->gameObject()->GetComponent<Image>());
        x += 260.0f;
    }

    // The save as text, through the clipboard.
    AddLabelAt(t, "SaveTextCaption", "SettingsSaveText", {0.0f, -1300.0f}, {780.0f, 72.0f}, 44);
    AddButton(t, "ExportSaveButton", "Sprites/UI/ButtonGreen", "SettingsExportSave", {-195.0f, -1400.0f},
              {360.0f, 112.0f}, 44)
        ->onClick.AddListener(popup, &Setting_Popup::ExportSave);
    AddButton(t, "ImportSaveButton", "Sprites/UI/ButtonBlue", "SettingsImportSave", {195.0f, -1400.0f},
              {360.0f, 112.0f}, 44)
        ->onClick.AddListener(popup, &Setting_Popup::ImportSave);

    AddLabelAt(t, "CloudNote", "SettingsCloudNote", {0.0f, -1540.0f}, {780.0f, 110.0f}, 34)->set_wrap(true);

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
    Setting_Popup* popup = nullptr;
    GameObject* dialog = BuildDialog(ctx.canvas, popup);
    PopupManager::RegisterPopup(GameScenePopupIndex::Setting_Popup, dialog);
    if (ctx.canvas != nullptr) popup->refreshRoots.emplace_back(ctx.canvas->gameObject());

    // Right of the name plate, where nothing else is.
    Transform* screen = ctx.canvas != nullptr ? ctx.canvas->Find("ForgeScreen") : nullptr;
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
        const std::filesystem::path data = Application::persistentDataPath();
        std::filesystem::path folder = DesktopSettings::Load(data).cloudFolder;
        if (folder.empty() || !DesktopSettings::CloudFolderProblem(folder, data).empty())
            return std::filesystem::path();
        return folder;
    };
}
