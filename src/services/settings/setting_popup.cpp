/*
 * Runs the settings dialog and the work its buttons start. The choices live in two places: the
 * mute switches in the save record, and language, cloud folder, notation and UI scale in the
 * desktop settings, which are loaded whole, changed in one field and stored again. Each Choose
 * method ends in a Show method that redraws its control from the current state. Cloud loads and
 * pasted saves both replace the record and meet in RefreshAfterCloudLoad, which redraws the
 * screens under the given roots; that work can outlast the dialog, so it carries its own copy of
 * the roots.
 */
#include "services/settings/setting_popup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "assist/sound_manager.h"
#include "assist/to_string_with_unit.h"
#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_pipeline.h"
#include "core/saves/save_settings.h"
#include "effects/altagra_ui_text.h"
#include "effects/currency_ui_text.h"
#include "effects/gold_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/toggle.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/character_manager.h"
#include "forging/screen/sword_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "forging/selling/watch_ads_and_get_gem_button.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/desktop_settings.h"
#include "platform/file_io.h"
#include "platform/local_date.h"
#include "progression/abilities/ability_tab.h"
#include "progression/ascension/ascension_tab_view.h"
#include "progression/collection/hammer_tab_view.h"
#include "progression/collection/sword_tab_view.h"
#include "progression/constellation/constellation_tab_manager.h"
#include "progression/costumes/costume_tab_view.h"
#include "progression/hammer/hammer_trans_tab.h"
#include "progression/items/altagra_shop_item_lines_manager.h"
#include "progression/quests/quest_manager.h"
#include "progression/tabs/event_shop_tab_open_button.h"
#include "services/cloud/cloud_save_manager.h"
#include "services/settings/language_setter.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"

using Brannoc::Assist::SoundManager;
using Brannoc::Assist::ToStringWithUnit;
using Brannoc::Reflection::UI::UnderTab;

namespace {

constexpr Engine::Color kChosen = Engine::Color::White();
constexpr Engine::Color kNotChosen{0.55f, 0.55f, 0.55f, 1.0f};

// The manager is looked up at the moment of the alert because the cloud tasks get here after a
// wait. Without one, the first term goes to the log so that the outcome is not lost.
void OpenAlert(PopupTermList terms) {
    PopupManager* manager = PopupManager::instance;
    if (manager == nullptr) {
        Engine::Log::Warning("No popup manager for the cloud alert {}", terms.empty() ? "" : terms.front());
        return;
    }
    manager->Popup(GameScenePopupIndex::Alert_Popup, std::move(terms), true, {}, {});
}

// The parameter accepts only an array of exactly two terms, so a list of another length does not
// compile.
void OpenTwoTermAlert(const char* const (&terms)[2]) { OpenAlert({terms[0], terms[1]}); }

bool SetClipboard(const std::string& text) {
    // A function set here replaces the system clipboard entirely; its result is the result, with
    // no second try on the platform.
    if (Setting_Popup::setClipboardText) return Setting_Popup::setClipboardText(text);
    return Engine::Clipboard::SetText(text);
}

std::optional<std::string> GetClipboard() {
    if (Setting_Popup::getClipboardText) return Setting_Popup::getClipboardText();
    return Engine::Clipboard::GetText();
}

// Every enabled component of type T under root, each called once.
template <class T, class F>
void ForEachOpen(Engine::GameObject& root, F&& refresh) {
    // The matches are collected before the first refresh, since a refresh may switch objects off
    // and on. Whether a component is enabled is asked at its turn, so one that an earlier refresh
    // hid is skipped. The list holds plain pointers, so a refresh must not destroy a component
    // still waiting in it.
    std::vector<T*> found;
    root.GetComponentsInChildren(found);
    for (T* component : found) {
        if (component->isActiveAndEnabled()) refresh(*component);
    }
}

}  // namespace

void Setting_Popup::ShowPopup() {
    if (PopupManager* manager = PopupManager::instance) {
        manager->Popup(GameScenePopupIndex::Setting_Popup, {}, true, {}, {});
    }
}

void Setting_Popup::HidePopup() {
    if (PopupManager* manager = PopupManager::instance) manager->HidePopup(GameScenePopupIndex::Setting_Popup, true);
}

// Opening reads the controls' values anew, because a cloud load, a pasted save or the command line
// can have changed them since the last time.
void Setting_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    // Showing the stored values must neither save nor touch the volumes.
    if (Engine::Toggle* sfx = muteSFXToggle.get()) sfx->SetIsOnWithoutNotify(SaveManager::data.muteSFX);
    if (Engine::Toggle* bgm = muteBGMToggle.get()) bgm->SetIsOnWithoutNotify(SaveManager::data.muteBGM);
    ShowLanguage();
    ShowCloudFolder();
    ShowNotation();
    ShowUiScale();
    HideKeys();
}

// True means muted, so it maps to volume 0. The record is saved even when there is no sound
// manager to tell.
void Setting_Popup::OnSFXToggleChanged(bool status) {
    SaveManager::data.muteSFX = status;
    SaveManager::Save();
    if (SoundManager* sound = SoundManager::instance) sound->SetUserVolumeByGroup("SFX", status ? 0.0f : 1.0f);
}

void Setting_Popup::OnBGMToggleChanged(bool status) {
    SaveManager::data.muteBGM = status;
    SaveManager::Save();
    if (SoundManager* sound = SoundManager::instance) sound->SetUserVolumeByGroup("BGM", status ? 0.0f : 1.0f);
}

// Carries the switches from the record to the sound groups without saving, for use when the record
// itself was just replaced.
void Setting_Popup::ApplyMuteVolumes() {
    SoundManager* sound = SoundManager::instance;
    if (sound == nullptr) return;
    sound->SetUserVolumeByGroup("SFX", SaveManager::data.muteSFX ? 0.0f : 1.0f);
    sound->SetUserVolumeByGroup("BGM", SaveManager::data.muteBGM ? 0.0f : 1.0f);
}

PopupTermList Setting_Popup::SaveAlertTerms(int result) {
    switch (result) {
        case CloudSaveManager::kResultThrottled:
            return {"cannotSaveFrequentlyTitle", "cannotSaveFrequentlyContent"};
        case CloudSaveManager::kResultDone:
            return {"SaveCloudComplete_Title", "SaveCloudComplete_Context"};
        // Any other code counts as a failure, so the player gets an alert for a result not named
        // above.
        default:
            return {"SaveCloudFailed_Title", "SaveCloudFailed_Context"};
    }
}

// The same three-way split as SaveAlertTerms, with its own texts.
PopupTermList Setting_Popup::LoadAlertTerms(int result) {
    switch (result) {
        case CloudSaveManager::kResultThrottled:
            return {"cannotLoadFrequentlyTitle", "cannotLoadFrequentlyContent"};
        case CloudSaveManager::kResultDone:
            return {"LoadCloudComplete_Title", "LoadCloudComplete_Context"};
        default:
            return {"LoadCloudFail_Title", "LoadCloudFail_Context"};
    }
}

void Setting_Popup::SaveOnCloud() {
    HidePopup();
    // Dropping the task does not stop it: it runs to its alert after the dialog closed.
    (void)SaveOnCloudAsync();
}

void Setting_Popup::LoadFromCloud() {
    HidePopup();
    (void)LoadFromCloudAsync(refreshRoots);
}

Engine::Task<void> Setting_Popup::SaveOnCloudAsync() {
    CloudSaveManager* cloud = CloudSaveManager::instance;
    if (cloud == nullptr) {
        // A scene without the cloud manager: say it failed rather than nothing.
        Engine::Log::Warning("No CloudSaveManager; the cloud save is not possible");
        OpenAlert(SaveAlertTerms(CloudSaveManager::kResultServiceError));
        co_return;
    }
    const int result = co_await cloud->SaveAsync();
    // The scene may have gone while the operation ran; OpenAlert checks for the manager.
    OpenAlert(SaveAlertTerms(result));
}

// The roots are taken by value on purpose: the coroutine keeps its own copy across the wait, where
// a reference could outlive the list of a dialog already gone.
Engine::Task<void> Setting_Popup::LoadFromCloudAsync(std::vector<Engine::Ref<Engine::GameObject>> roots) {
    CloudSaveManager* cloud = CloudSaveManager::instance;
    if (cloud == nullptr) {
        Engine::Log::Warning("No CloudSaveManager; the cloud load is not possible");
        OpenAlert(LoadAlertTerms(CloudSaveManager::kResultServiceError));
        co_return;
    }
    const int result = co_await cloud->Load();
    // The refresh runs before the alert opens, so the screens behind it already show the loaded
    // record.
    RefreshAfterCloudLoad(result, roots);
    OpenAlert(LoadAlertTerms(result));
}

void Setting_Popup::RefreshAfterCloudLoad(int result, const std::vector<Engine::Ref<Engine::GameObject>>& roots) {
    const bool replaced = result == CloudSaveManager::kResultDone;
    // The forging screen from the record. A load that replaced the record has already
    // dressed the blacksmith and rebuilt the durability row through the store's
    // announcement; the rest is redrawn here once.
    if (SwordManager* sword = SwordManager::instance) sword->UpdateSprite();
    // Without a replaced record there was no announcement from the store, so the hammer and
    // costume are redrawn directly here.
    if (!replaced) {
        if (CharacterManager* blacksmith = CharacterManager::instance) {
            blacksmith->UpdateHammerImage();
            blacksmith->LoadCostume();
        }
    }
    if (UpgradeTabManager* tab = UpgradeTabManager::instance) tab->UpdateUI();
    // After a refused or failed load the switches and the other screens still match the record, so
    // the work ends here.
    if (!replaced) return;

    // The switches came with the record.
    ApplyMuteVolumes();
    for (const Engine::Ref<Engine::GameObject>& root : roots) {
        // A root that has gone since the list was made gives null and is passed over.
        if (Engine::GameObject* go = root.get()) RefreshOpenScreens(*go);
    }
}

// Redraws only what is enabled under root. Besides a replaced record, a change of number format
// comes through here, by way of RefreshAmounts.
void Setting_Popup::RefreshOpenScreens(Engine::GameObject& root) {
    if (UpgradeTabManager* tab = UpgradeTabManager::instance) {
        // Set without notifying, so that showing the stored value does not run the toggle's change
        // handler.
        if (Engine::Toggle* skip = tab->skipDirectionToggle.get())
            skip->SetIsOnWithoutNotify(SaveManager::data.skipDirection);
    }
    ForEachOpen<QuestManager>(root, [](QuestManager& quests) { quests.UpdateUI(); });
    ForEachOpen<EventShopTabOpenButton>(root, [](EventShopTabOpenButton& button) { button.UpdateUI(); });
    ForEachOpen<WatchAdsAndGetGemButton>(root, [](WatchAdsAndGetGemButton& button) { button.UpdateUI(); });
    ForEachOpen<AutoUpgradeButton>(root, [](AutoUpgradeButton& button) {
        button.UpdateLockedStatus();
        button.UpdateUI();
    });
    // The sliding tab that is up, and the views shown inside it.
    ForEachOpen<UnderTab>(root, [](UnderTab& tab) { tab.UpdateUI(); });
    ForEachOpen<AscensionTabView>(root, [](AscensionTabView& view) { view.UpdateUI(); });
    ForEachOpen<AbilityTab>(root, [](AbilityTab& view) { view.UpdateUI(); });
    ForEachOpen<HammerTransTab>(root, [](HammerTransTab& view) { view.UpdateUI(); });
    ForEachOpen<AltagraShopItemLinesManager>(
        root, [](AltagraShopItemLinesManager& shop) { shop.UpdateAltagraShopItemStatus(); });
    ForEachOpen<ConstellationTabManager>(root, [](ConstellationTabManager& chart) { chart.UpdateUI(); });
    // The lists rebuild whenever they show, keeping their scroll: show them again.
    auto reshow = [](Engine::Component& view) {
        // Only enabled views are passed in, so switching off and on again never opens a list that
        // was hidden.
        Engine::GameObject* go = view.gameObject();
        go->SetActive(false);
        go->SetActive(true);
    };
    ForEachOpen<CostumeTabView>(root, reshow);
    ForEachOpen<SwordTabView>(root, reshow);
    ForEachOpen<HammerTabView>(root, reshow);
}

void Setting_Popup::ChooseLanguage(const std::string& language) {
    LanguageSetter::ChooseLanguage(language);
    // Redrawn whether or not the switch succeeded: after a refused name the highlight stays on the
    // language really in use.
    ShowLanguage();
}

void Setting_Popup::ShowLanguage() {
    const std::string& current = Engine::Localization::currentLanguage();
    for (const LanguageButton& button : languageButtons) {
        if (Engine::Image* image = button.image.get())
            image->set_color(button.language == current ? kChosen : kNotChosen);
    }
}

// The empty path stands for no folder and comes first. With A and B offered, the cycle is none, A,
// B; a chosen X that is usable but not offered makes it none, X, A, B.
std::vector<std::filesystem::path> Setting_Popup::CloudFolderCycle() const {
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    std::vector<std::filesystem::path> cycle{std::filesystem::path()};
    std::vector<std::filesystem::path> offered = Engine::DesktopSettings::CloudFolderCandidates(data);
    // A chosen folder this machine does not offer (one given by --cloud-dir in an earlier
    // run) stays in the cycle, after none, so the order of the others never changes.
    const std::filesystem::path chosen = Engine::DesktopSettings::Load(data).cloudFolder;
    // A chosen folder that has a problem is left out, and CycleCloudFolder then finds no match and
    // counts from none.
    if (!chosen.empty() && Engine::DesktopSettings::CloudFolderProblem(chosen, data).empty() &&
        std::find(offered.begin(), offered.end(), chosen) == offered.end()) {
        cycle.push_back(chosen);
    }
    cycle.insert(cycle.end(), offered.begin(), offered.end());
    return cycle;
}

void Setting_Popup::CycleCloudFolder() {
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    Engine::DesktopSettingsValues values = Engine::DesktopSettings::Load(data);
    const std::vector<std::filesystem::path> cycle = CloudFolderCycle();
    auto at = std::find(cycle.begin(), cycle.end(), values.cloudFolder);
    std::size_t index = at == cycle.end() ? 0 : static_cast<std::size_t>(at - cycle.begin());
    // The next folder that can be made; none is always there to come back to.
    for (std::size_t step = 1; step <= cycle.size(); ++step) {
        // With none, A, B and A chosen, index is 1: step 1 tries B, and if B cannot be prepared,
        // step 2 wraps to (1 + 2) % 3 = 0, which is none. The cycle holds at least that entry, so
        // the modulo never divides by zero.
        const std::filesystem::path& next = cycle[(index + step) % cycle.size()];
        if (!next.empty()) {
            // An empty answer means the folder is ready; a text names the problem, and the loop
            // moves on to the next candidate.
            if (std::string problem = Engine::DesktopSettings::PrepareCloudFolder(next, data); !problem.empty()) {
                Engine::Log::Warning("The cloud folder {} cannot be used: {}", next.string(), problem);
                continue;
            }
        }
        values.cloudFolder = next;
        break;
    }
    Engine::DesktopSettings::Store(data, values);
    Engine::Log::Info("Cloud folder: {}", values.cloudFolder.empty() ? "none" : values.cloudFolder.string());
    ShowCloudFolder();
}

void Setting_Popup::ShowCloudFolder() {
    Engine::Text* text = cloudFolderText.get();
    if (text == nullptr) return;
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    const std::filesystem::path folder = Engine::DesktopSettings::Load(data).cloudFolder;
    // "None" is a term and follows the language; a path is shown as it is.
    auto* term = text->gameObject()->GetComponent<Engine::LocalizedText>();
    // A stored folder that has a problem at the moment is shown as none, but the setting itself is
    // not changed here.
    if (folder.empty() || !Engine::DesktopSettings::CloudFolderProblem(folder, data).empty()) {
        if (term != nullptr) {
            term->SetTerm(kCloudFolderNoneTerm);
        } else {
            text->set_text(Engine::Localization::GetTerm(kCloudFolderNoneTerm));
        }
    } else {
        // The path is written after the term is changed, so the path is what stays in the text.
        if (term != nullptr) term->SetTerm("");
        text->set_text(Engine::DesktopSettings::ShortenPath(folder.string(), cloudFolderLabelChars));
    }
}

void Setting_Popup::OnDestroy() {
    // An id of 0 means no listener is registered. It is set back to 0 afterwards so that the same
    // id is not removed twice.
    if (notationListener != 0) ToStringWithUnit::RemoveNotationChangedListener(notationListener);
    notationListener = 0;
}

void Setting_Popup::ChooseNotation(int notation) {
    // The clamp keeps the cast within the enum: -1 becomes the notation numbered 0, and anything
    // past the end becomes Engineering.
    const auto chosen = static_cast<ToStringWithUnit::Notation>(
        std::clamp(notation, 0, static_cast<int>(ToStringWithUnit::Notation::Engineering)));
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    Engine::DesktopSettingsValues values = Engine::DesktopSettings::Load(data);
    // Stored by name and not by number; ApplyStoredNotation turns the name back.
    values.notation = ToStringWithUnit::NotationName(chosen);
    Engine::DesktopSettings::Store(data, values);
    ToStringWithUnit::SetNotation(chosen);
    ShowNotation();
}

// Sets the notation without storing it or touching the buttons, so it does not need an open
// dialog.
void Setting_Popup::ApplyStoredNotation() {
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    ToStringWithUnit::SetNotation(ToStringWithUnit::NotationFromName(Engine::DesktopSettings::Load(data).notation));
}

void Setting_Popup::ShowNotation() {
    const auto current = static_cast<std::size_t>(ToStringWithUnit::GetNotation());
    // A button's place in the list is the number of its notation, so the buttons must stand in the
    // order of the enum.
    for (std::size_t i = 0; i < notationButtons.size(); ++i) {
        if (Engine::Image* image = notationButtons[i].get()) image->set_color(i == current ? kChosen : kNotChosen);
    }
}

// A larger percentage gives a smaller canvas: 100 gives 1080 by 1920, and a step of 125 would give
// 864 by 1536. The percentage is first moved to the nearest offered one, so different inputs can
// give the same size.
Engine::Vector2 Setting_Popup::CanvasSizeForScale(int percent) {
    const float scale = static_cast<float>(Engine::DesktopSettings::NearestUiScale(percent)) / 100.0f;
    return {1080.0f / scale, 1920.0f / scale};
}

void Setting_Popup::ApplyUiScale(int percent) {
    // Rounded here as well as in CanvasSizeForScale so that the log names the scale really
    // applied.
    const int offered = Engine::DesktopSettings::NearestUiScale(percent);
    Engine::RectTransform::SetRootSize(CanvasSizeForScale(offered));
    Engine::Log::Info("UI scale: {}%", offered);
}

// 0 means the command line gave no scale. A scale from there wins over the stored one but is not
// written to the settings.
int Setting_Popup::StartUiScale() {
    if (commandLineUiScale != 0) return Engine::DesktopSettings::NearestUiScale(commandLineUiScale);
    return Engine::DesktopSettings::Load(Engine::Application::persistentDataPath()).uiScale;
}

void Setting_Popup::ChooseUiScale(int percent) {
    const int offered = Engine::DesktopSettings::NearestUiScale(percent);
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    Engine::DesktopSettingsValues values = Engine::DesktopSettings::Load(data);
    // The rounded value is stored, so the settings hold a scale that is on offer and not the raw
    // argument.
    values.uiScale = offered;
    Engine::DesktopSettings::Store(data, values);
    // Chosen here, it holds over the command line's for the rest of the run.
    commandLineUiScale = 0;
    ApplyUiScale(offered);
    ShowUiScale();
}

void Setting_Popup::ShowUiScale() {
    // The highlight follows the canvas in use and not the stored setting, so a scale from the
    // command line is marked correctly.
    const Engine::Vector2 canvas = Engine::RectTransform::RootSize();
    for (const UiScaleButton& button : uiScaleButtons) {
        const Engine::Vector2 size = CanvasSizeForScale(button.percent);
        // The sizes come from float divisions, so they are compared within half a unit.
        // Neighbouring scales lie well apart: 100 gives a width of 1080, 110 would give about 982.
        const bool chosen = std::abs(size.x - canvas.x) < 0.5f && std::abs(size.y - canvas.y) < 0.5f;
        if (Engine::Image* image = button.image.get()) image->set_color(chosen ? kChosen : kNotChosen);
    }
}

void Setting_Popup::ShowKeys() {
    if (Engine::GameObject* panel = keysPanel.get()) panel->SetActive(true);
}

void Setting_Popup::HideKeys() {
    // PopupStart calls this, so the dialog opens without the panel even if it was left showing.
    if (Engine::GameObject* panel = keysPanel.get()) panel->SetActive(false);
}

// For a change in how amounts are written, not in the amounts themselves: nothing is loaded or
// saved. The upgrade tab is redrawn once, outside the loop, as it does not depend on a root.
void Setting_Popup::RefreshAmounts(const std::vector<Engine::Ref<Engine::GameObject>>& roots) {
    if (UpgradeTabManager* tab = UpgradeTabManager::instance) tab->UpdateUI();
    for (const Engine::Ref<Engine::GameObject>& root : roots) {
        Engine::GameObject* go = root.get();
        if (go == nullptr) continue;
        // The two unit counters at once (the gem and fragment counters show grouped whole
        // numbers, which no notation changes).
        auto redraw = [](CurrencyUIText& counter) {
            // The field takes the stored amount first and the text is made from it, so the number
            // shown and the one the counter remembers agree.
            counter.prevMoney = counter.StoredValue();
            if (counter.targetText != nullptr)
                counter.targetText->set_text(ToStringWithUnit::GetValueWithUnit(counter.prevMoney));
        };
        ForEachOpen<GoldUIText>(*go, redraw);
        ForEachOpen<AltagraUIText>(*go, redraw);
        RefreshOpenScreens(*go);
    }
}

// The size is tested before decoding, so an oversized text is never parsed. The decoded record is
// thrown away; only whether it reads matters.
bool Setting_Popup::IsWholeSaveText(const std::string& text) {
    if (text.empty() || text.size() > SaveFile::kMaxFileBytes) return false;
    return SaveFile::Decode(text, SaveManager::FileOptions()).ok();
}

void Setting_Popup::ExportSave() {
    // The flush must come before the read, because the copy is taken from the file and not from
    // the record in memory.
    SaveManager::Flush();
    Engine::FileReadResult read = Engine::ReadFile(SaveManager::SavePath().string(), SaveFile::kMaxFileBytes);
    // The same test that an import makes, so a text that is copied out here also passes the check
    // on its way back in.
    if (read.status != Engine::FileReadStatus::Ok || !IsWholeSaveText(read.bytes)) {
        Engine::Log::Warning("Save export: the save file does not read as a whole record; nothing copied");
        OpenTwoTermAlert(kExportFailedTerms);
        return;
    }
    if (!SetClipboard(read.bytes)) {
        OpenTwoTermAlert(kExportFailedTerms);
        return;
    }
    Engine::Log::Info("Save export: {} bytes copied to the clipboard", read.bytes.size());
    OpenTwoTermAlert(kExportDoneTerms);
}

void Setting_Popup::ImportSave() {
    const std::optional<std::string> text = GetClipboard();
    // A clipboard without text and one with text that is no save are refused alike, before the
    // player is asked anything.
    if (!text || !IsWholeSaveText(*text)) {
        Engine::Log::Warning("Save import refused: the clipboard ({} bytes) does not read as a whole save",
                             text ? text->size() : 0);
        OpenTwoTermAlert(kImportBadTerms);
        return;
    }
    PopupManager* manager = PopupManager::instance;
    if (manager == nullptr) {
        Engine::Log::Warning("No popup manager to confirm the save import; nothing replaced");
        return;
    }
    // The dialog closes before the question opens, and only once it is certain that there is a
    // manager to ask it.
    HidePopup();
    std::vector<Engine::Ref<Engine::GameObject>> roots = refreshRoots;
    // The answer comes later, so the callback owns copies of the text and the roots and does not
    // use this dialog. The clipboard may change meanwhile; what is imported is the text that was
    // checked.
    manager->Popup(GameScenePopupIndex::TwoWay_Popup, PopupTermList{kImportConfirmTerms[0], kImportConfirmTerms[1]},
                   true,
                   [pasted = *text, roots] {
                       OpenTwoTermAlert(ReplaceSaveWithText(pasted, roots) ? kImportDoneTerms : kImportFailedTerms);
                   },
                   {});
}

// Returns false for each refusal, and the record in memory is untouched then, since Load runs only
// after the file was replaced. The text is checked again here, so the method does not rely on its
// caller having done it.
bool Setting_Popup::ReplaceSaveWithText(const std::string& text,
                                        const std::vector<Engine::Ref<Engine::GameObject>>& roots) {
    if (!IsWholeSaveText(text)) {
        Engine::Log::Warning("Save import refused: the text ({} bytes) does not read as a whole save", text.size());
        return false;
    }
    // Asked at the time of the replacement, because an attempt may have begun while the question
    // was open. The hook is tested first, as it may be unset.
    if (CloudSaveManager::isGameBusy && CloudSaveManager::isGameBusy()) {
        Engine::Log::Info("Save import refused: an attempt, auto upgrade or the ascension is under way");
        return false;
    }
    // The file is replaced first and then loaded like an ordinary save, so memory and disk hold
    // the same record.
    if (!SaveManager::ReplaceFileWith(text, "pasted save")) return false;
    SaveManager::Load();
    Engine::Log::Info("Save import: {} bytes loaded", text.size());
    // Passing kResultDone takes the path of a successful cloud load: mute volumes are applied and
    // the open screens under the roots redrawn.
    RefreshAfterCloudLoad(CloudSaveManager::kResultDone, roots);
    return true;
}
