#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/math.h"
#include "base/object.h"
#include "engine/time/task.h"
#include "ui/popup_object_parent.h"
#include "ui/standard_popups.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace Engine

// The settings dialog (slot Setting_Popup): the two mute switches, kept in the record and
// applied to the sound manager at once; the cloud save and load, each reported in an
// alert; this computer's own choices, the language, the cloud folder, the notation and the
// UI scale, kept in the desktop settings file beside the save (never in the record, so a
// cloud load leaves them); and, where there is a keyboard, the list of the hotkeys.
class Setting_Popup : public PopupObjectParent {
public:
    // On means muted.
    Engine::Ref<Engine::Toggle> muteSFXToggle;
    Engine::Ref<Engine::Toggle> muteBGMToggle;

    // One button per language offered; the chosen one is drawn at full colour, the others
    // dimmed.
    struct LanguageButton {
        std::string language;
        Engine::Ref<Engine::Image> image;
    };
    std::vector<LanguageButton> languageButtons;
    // Shows the chosen cloud folder, shortened to this many characters, or the "none" term.
    Engine::Ref<Engine::Text> cloudFolderText;
    std::size_t cloudFolderLabelChars = 30;
    // What is refreshed after a cloud load: the open screens under these roots (set by the
    // scene: the main canvas).
    std::vector<Engine::Ref<Engine::GameObject>> refreshRoots;

    static constexpr const char* kCloudFolderNoneTerm = "SettingsCloudFolderNone";

    // One button per notation, in the order of ToStringWithUnit::Notation; the chosen one
    // at full colour.
    std::vector<Engine::Ref<Engine::Image>> notationButtons;
    // The scene's notation listener, removed with the dialog (0: none).
    int notationListener = 0;

    // One button per offered UI scale (percent); the chosen one at full colour.
    struct UiScaleButton {
        int percent = 100;
        Engine::Ref<Engine::Image> image;
    };
    std::vector<UiScaleButton> uiScaleButtons;
    // The keys' list over the dialog (desktop only; null where there is no keyboard).
    Engine::Ref<Engine::GameObject> keysPanel;
    // The scale given on the command line, over the remembered one for this run (0: none).
    static inline int commandLineUiScale = 0;

    // The clipboard the save text goes through (the desktop's by default; tests set their own).
    static inline std::function<bool(const std::string&)> setClipboardText;
    static inline std::function<std::optional<std::string>()> getClipboardText;

    // The settings button.
    void ShowPopup();
    // The close button, and the two cloud operations before they start.
    void HidePopup();
    // Shows the stored switches (without running their handlers), the language and the
    // cloud folder.
    void PopupStart() override;

    void OnSFXToggleChanged(bool status);
    void OnBGMToggleChanged(bool status);

    // The cloud buttons: close the dialog, run the operation, open its alert. The work
    // runs on after the dialog has closed; it touches no member of the dialog.
    void SaveOnCloud();
    void LoadFromCloud();
    static Engine::Task<void> SaveOnCloudAsync();
    static Engine::Task<void> LoadFromCloudAsync(std::vector<Engine::Ref<Engine::GameObject>> roots);

    // The alert's title and text terms for a result of the cloud save and the cloud load.
    static PopupTermList SaveAlertTerms(int result);
    static PopupTermList LoadAlertTerms(int result);

    // The language buttons: switches every text at once and remembers the choice.
    void ChooseLanguage(const std::string& language);
    // The notation buttons: every amount follows at once (the scene's listener redraws
    // them) and the choice is kept in the desktop settings file, like the language.
    void ChooseNotation(int notation);
    // The notation stored in the desktop settings file, made the process' choice.
    static void ApplyStoredNotation();
    // After a change of notation: every amount shown under roots drawn again.
    static void RefreshAmounts(const std::vector<Engine::Ref<Engine::GameObject>>& roots);

    // The canvas at a UI scale in percent: the 1080 x 1920 reference divided by the
    // scale, so that everything on it is drawn that much larger (world objects are seen by
    // the camera, which fills the same share of the screen whatever the canvas).
    static Engine::Vector2 CanvasSizeForScale(int percent);
    // The canvas of that scale (brought to an offered one) from now on.
    static void ApplyUiScale(int percent);
    // The command line's scale, else the one in the desktop settings file.
    static int StartUiScale();
    // The scale buttons: the canvas follows at once and the choice is remembered.
    void ChooseUiScale(int percent);

    // The keys' button and the list's close button and shade.
    void ShowKeys();
    void HideKeys();

    // The export button: the save file's own text (as on disk) to the clipboard, when it
    // reads as a whole record; an alert says how it went.
    void ExportSave();
    // The import button: the clipboard's text read as a whole record; a damaged one is
    // refused with an alert, a good one asks first and only then replaces the save.
    void ImportSave();
    // The alert terms of the export and import outcomes.
    static constexpr const char* kExportDoneTerms[2] = {"SettingsExportDone_Title", "SettingsExportDone_Context"};
    static constexpr const char* kExportFailedTerms[2] = {"SettingsExportFailed_Title", "SettingsExportFailed_Context"};
    static constexpr const char* kImportBadTerms[2] = {"SettingsImportBad_Title", "SettingsImportBad_Context"};
    static constexpr const char* kImportConfirmTerms[2] = {"SettingsImportConfirm_Title",
                                                           "SettingsImportConfirm_Context"};
    static constexpr const char* kImportDoneTerms[2] = {"SettingsImportDone_Title", "SettingsImportDone_Context"};
    static constexpr const char* kImportFailedTerms[2] = {"SettingsImportFailed_Title", "SettingsImportFailed_Context"};
    // The checked text replaces the save through the save store's durable writer (the
    // current good save kept as the backup), then the record is loaded again and the open
    // screens redrawn as after a cloud load. False, with nothing changed, when the text is
    // not a whole record or cannot be written.
    static bool ReplaceSaveWithText(const std::string& text, const std::vector<Engine::Ref<Engine::GameObject>>& roots);
    // Whether text reads as a whole record with this game's save options.
    static bool IsWholeSaveText(const std::string& text);

    // The cloud folder button: the next folder this machine offers (none first), made when
    // chosen and remembered.
    void CycleCloudFolder();
    // The folders the button goes through: none (empty), the chosen one, then what this
    // machine offers.
    std::vector<std::filesystem::path> CloudFolderCycle() const;

    // After a cloud load: the forging screen from the record (weapon, hammer and costume
    // unless the load's own announcement redrew them, texts and buttons); after a load
    // that replaced the record also the mute volumes and every open screen under roots.
    static void RefreshAfterCloudLoad(int result, const std::vector<Engine::Ref<Engine::GameObject>>& roots);
    // The open screens under root, each by its own refresh.
    static void RefreshOpenScreens(Engine::GameObject& root);
    // The saved mute switches to the sound manager's user volumes.
    static void ApplyMuteVolumes();

protected:
    void OnDestroy() override;

private:
    void ShowLanguage();
    void ShowCloudFolder();
    void ShowNotation();
    void ShowUiScale();
};
