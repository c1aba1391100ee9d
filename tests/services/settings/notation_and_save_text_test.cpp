// The settings dialog's notation buttons and the save as text, in the real game scene on a
// temporary data folder: a notation redraws the visible amounts at once and survives a
// restart; a copied save pasted back is the same record, written durably with the old
// save kept as the backup; a damaged paste or a declined confirmation changes nothing.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "assist/to_string_with_unit.h"
#include "core/game_scene_popup_index.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"
#include "scene/game_scene.h"
#include "services/settings/language_setter.h"
#include "services/settings/setting_popup.h"
#include "services/settings/settings_game_state.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/temp_folder.h"
#include "ui/popup_manager.h"
#include "ui/popup_object_parent.h"

using namespace Engine;
using Brannoc::Assist::ToStringWithUnit;
using Notation = ToStringWithUnit::Notation;
namespace fs = std::filesystem;

namespace {

// Paths are looked up from the scene's root by object name, and the dialog's own parts are reached
// by adding "/" and a child path to kDialog.
constexpr const char* kDialog = "PopupCanvas/Popups/Setting_Popup";
constexpr const char* kSettingsButton = "Canvas/ForgeScreen/SettingsButton";
constexpr const char* kGoldText = "Canvas/TopBar/GoldUIText/Text";
constexpr const char* kTwoWay = "PopupCanvas/Popups/TwoWay_Popup";

// The base puts the game into the settings tests' start state; this adds the reset of process-wide
// choices that the scene does not own. The destructor here runs before the base's.
struct Fresh : SettingsGameState {
    Fresh() = default;
    ~Fresh() {
        // One choice for the whole process: the next test starts with the letters.
        ToStringWithUnit::SetNotation(Notation::Letters);
        // The two functions set in SetUp capture the fixture, so leaving them in place would hand
        // the next test a pointer to a dead object.
        Setting_Popup::setClipboardText = nullptr;
        Setting_Popup::getClipboardText = nullptr;
    }
    Fresh(const Fresh&) = delete;
    Fresh& operator=(const Fresh&) = delete;
};

class SettingsSaveText : public ::testing::Test {
protected:
    // Both directions share clipboard_, so what an export writes is what the next import reads,
    // and a test can also put a text there itself.
    void SetUp() override {
        // The desktop clipboard needs a window; this one is a string.
        Setting_Popup::setClipboardText = [this](const std::string& text) {
            clipboard_ = text;
            return true;
        };
        Setting_Popup::getClipboardText = [this] { return clipboard_; };
    }
    // The game on the test's data folder (kept across hosts, as a restart keeps it).
    void Start() {
        // The old host has to go first: assigning the new one directly would build a second game
        // while the first still exists, and both would share singletons such as
        // PopupManager::instance.
        host_.reset();
        const fs::path folder = data_.path();
        host_ = std::make_unique<GameHost>(
            [folder] {
                // The path is set before the scene is built, so what the scene reads from the data
                // folder while it starts comes from the test's own folder.
                Application::SetPersistentDataPath(folder);
                GameScene::Build();
            },
            20261225);
        host_->Step(2);
    }
    bool IsOpen(GameScenePopupIndex slot) { return PopupManager::instance->IsOpen(slot); }
    // Gives the dialog 30 frames to open. A failed ASSERT leaves this helper and not the calling
    // test, which then goes on with a recorded failure.
    void Open() {
        host_->Press(kSettingsButton);
        host_->Step(30);
        ASSERT_TRUE(IsOpen(GameScenePopupIndex::Setting_Popup));
    }
    // Presses and then runs 30 frames, for steps that open or close a popup. A test that checks an
    // effect at once calls host_->Press instead.
    void Press(const std::string& path) {
        host_->Press(path);
        host_->Step(30);
    }
    // The terms of the open alert (closed after reading), or nothing.
    PopupTermList TakeAlert() {
        if (!IsOpen(GameScenePopupIndex::Alert_Popup)) return {};
        const auto* alert = host_->Find("PopupCanvas/Popups/Alert_Popup")->GetComponent<PopupObjectParent>();
        // The pointer form of any_cast gives null when the popup's arguments hold another type, so
        // a wrong alert ends as an empty list and a failed comparison, not as an exception. The
        // terms are copied before OK is pressed.
        const auto* terms = std::any_cast<PopupTermList>(&alert->myArgs);
        PopupTermList result = terms != nullptr ? *terms : PopupTermList{};
        Press("PopupCanvas/Popups/Alert_Popup/OkButton");
        return result;
    }
    // The method's name hides Engine::Text inside the class, which is why the component type is
    // written with its namespace.
    std::string Text(const std::string& path) { return host_->Find(path)->GetComponent<Engine::Text>()->text(); }
    // A record saved to disk with these amounts; its file's bytes.
    std::string SaveWith(double money, int swordLevel) {
        // Just these two fields change; the rest of the record stays as it was. A second call
        // therefore gives a different but equally valid save and pushes the first one out of the
        // main file.
        SaveManager::data.money = money;
        SaveManager::data.swordLevel = swordLevel;
        SaveManager::Save();
        // Flush comes before the read, so the bytes returned are those of this save and not of an
        // earlier one.
        SaveManager::Flush();
        return Slurp(SaveManager::SavePath());
    }

    // Members are destroyed in reverse order: the game goes first, then the clipboard and the
    // folder, and the global state is reset last. Moving host_ up would let the game outlive the
    // folder and the clipboard it uses.
    Fresh fresh_;
    TempFolder data_{"ferrowin-savetext-data"};
    // Empty until something is copied, which keeps "no text on the clipboard" apart from "an empty
    // text".
    std::optional<std::string> clipboard_;
    std::unique_ptr<GameHost> host_;
};

// --- The notation ----------------------------------------------------------------------------

TEST_F(SettingsSaveText, ANotationButtonRedrawsTheMoneyAndThePriceAtOnceAndIsRemembered) {
    Start();
    SaveWith(12345678.0, 20);
    // SaveWith changes the record behind the screen's back, so the screen has to be redrawn before
    // its texts mean anything.
    UpgradeTabManager::instance->UpdateUI();
    host_->Step(5);
    ASSERT_EQ(Text(kGoldText), "12.3B");
    const double price = UpgradeTabManager::GetCostSwordPrice(SaveManager::data);
    ASSERT_GE(price, 1000.0) << "the price must be one the notations write differently";
    const std::string cost = "Canvas/ForgeScreen/AttemptInfo/UpgradeCostGoldText";
    ASSERT_EQ(Text(cost), ToStringWithUnit::GetValueWithUnit(price, Notation::Letters));

    Open();
    // The game starts with letters, so the first press is a real change, and letters come third so
    // that they too are a change. The last press leaves engineering, a choice other than the start
    // value, for the restart to remember. The amounts are cut, not rounded: 12345678 is 12.345678
    // million and shows as 12.34E6, where rounding would give 12.35E6.
    const struct {
        const char* button;
        Notation notation;
        const char* money;
        const char* stored;
    } cases[] = {
        {"NotationButton1", Notation::Scientific, "1.23e7", "scientific"},
        {"NotationButton2", Notation::Engineering, "12.34E6", "engineering"},
        {"NotationButton0", Notation::Letters, "12.3B", "letters"},
        {"NotationButton2", Notation::Engineering, "12.34E6", "engineering"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        host_->Press(std::string(kDialog) + "/" + c.button);
        // No frame in between: the change is at once.
        EXPECT_EQ(Text(kGoldText), c.money);
        EXPECT_EQ(Text(cost), ToStringWithUnit::GetValueWithUnit(price, c.notation));
        // Loaded from the file again after the press, so this proves the choice was stored and not
        // just applied in memory.
        EXPECT_EQ(DesktopSettings::Load(data_.path()).notation, c.stored);
        EXPECT_EQ(host_->Find(std::string(kDialog) + "/" + c.button)->GetComponent<Image>()->color().r, 1.0f);
    }
    // Guards the loop above: if both notations wrote the price alike, its comparisons would pass
    // even with a label that was not redrawn.
    EXPECT_NE(Text(cost), ToStringWithUnit::GetValueWithUnit(price, Notation::Letters));

    // A restart on the same data folder writes amounts in the remembered notation.
    host_.reset();
    // The notation is process-wide and would outlive the host. Setting it back to letters means
    // that engineering can come back just from the settings file.
    ToStringWithUnit::SetNotation(Notation::Letters);
    Start();
    EXPECT_EQ(ToStringWithUnit::GetNotation(), Notation::Engineering);
    host_->Step(5);
    EXPECT_EQ(Text(kGoldText), "12.34E6");
}

// --- The save as text ------------------------------------------------------------------------

TEST_F(SettingsSaveText, ExportThenImportGivesTheSameRecordAndKeepsTheOldSaveAsTheBackup) {
    Start();
    const std::string exported = SaveWith(777.0, 5);
    // A copy, because SaveManager::data is the live record and the next SaveWith changes it.
    const PlayerDataClass record = SaveManager::data;
    Open();
    Press(std::string(kDialog) + "/ExportSaveButton");
    EXPECT_EQ(TakeAlert(), (PopupTermList{"SettingsExportDone_Title", "SettingsExportDone_Context"}));
    ASSERT_TRUE(clipboard_.has_value());
    EXPECT_EQ(*clipboard_, exported) << "the clipboard holds the save file's own text";

    // A second, different save gives the import something to replace: 5 gold at level 1 against
    // the exported 777 at level 5.
    const std::string later = SaveWith(5.0, 1);
    Open();
    Press(std::string(kDialog) + "/ImportSaveButton");
    ASSERT_TRUE(IsOpen(GameScenePopupIndex::TwoWay_Popup)) << "a good paste asks first";
    EXPECT_EQ(SaveManager::data.money, 5.0) << "nothing replaced before the answer";
    Press(std::string(kTwoWay) + "/YesButton");
    EXPECT_EQ(TakeAlert(), (PopupTermList{"SettingsImportDone_Title", "SettingsImportDone_Context"}));

    EXPECT_EQ(SaveManager::data, record);
    EXPECT_EQ(Text(kGoldText), "777");
    // rfind with position 0 can match just at the start, so this asks whether the plate begins
    // with "Lv.5 ". The space keeps a level such as 50 from passing.
    EXPECT_EQ(UpgradeTabManager::instance->swordNameText->text().rfind("Lv.5 ", 0), 0u);
    // Read from the disk without a Flush in this test, so the import itself must have put the file
    // in place by the time its alert was closed.
    const SaveReadResult onDisk = SaveFile::Read(SaveManager::SavePath().string(), SaveManager::FileOptions());
    ASSERT_TRUE(onDisk.ok());
    EXPECT_EQ(*onDisk.record, record);
    // The backup must hold the record that was current at the import, 5 gold, and not the pasted
    // one.
    const SaveReadResult backup = SaveFile::Decode(Slurp(SaveManager::BackupPath()), SaveManager::FileOptions());
    ASSERT_TRUE(backup.ok());
    EXPECT_EQ(backup.record->money, 5.0) << "the replaced save is the backup";
    EXPECT_NE(later, exported);
}

TEST_F(SettingsSaveText, ADamagedPasteIsRefusedAndChangesNothing) {
    Start();
    const std::string good = SaveWith(4321.0, 3);
    const PlayerDataClass record = SaveManager::data;
    // The cases go from no text to a save that is almost right. The last one keeps the length and
    // swaps one character: in a save of 100 characters, the one at index 50 becomes 'A', or 'B' if
    // it was 'A' already, so the text is sure to differ.
    const struct {
        const char* name;
        std::optional<std::string> clipboard;
    } cases[] = {
        {"no clipboard text at all", std::nullopt},
        {"an empty paste", std::string()},
        {"random text", std::string("hello, this is not a save {\"money\": 1e300}")},
        {"the first half of the save", good.substr(0, good.size() / 2)},
        {"the save without its last character", good.substr(0, good.size() - 1)},
        {"the save with one character changed in the middle", good.substr(0, good.size() / 2) +
                                                                  (good[good.size() / 2] == 'A' ? 'B' : 'A') +
                                                                  good.substr(good.size() / 2 + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard_ = c.clipboard;
        Open();
        Press(std::string(kDialog) + "/ImportSaveButton");
        // A bad text is refused before the question, so the player is not asked to confirm an
        // import that cannot work.
        EXPECT_FALSE(IsOpen(GameScenePopupIndex::TwoWay_Popup));
        EXPECT_EQ(TakeAlert(), (PopupTermList{"SettingsImportBad_Title", "SettingsImportBad_Context"}));
        // The record in memory and the file's bytes are compared separately, since either could
        // change without the other.
        EXPECT_EQ(SaveManager::data, record);
        EXPECT_EQ(Slurp(SaveManager::SavePath()), good);
        // A dialog still open after the refusal is hidden here, so that the next round's Open
        // starts from the forging screen again.
        if (IsOpen(GameScenePopupIndex::Setting_Popup))
            host_->Find(kDialog)->GetComponent<Setting_Popup>()->HidePopup();
        host_->Step(30);
    }
    // The direct path refuses the same texts too.
    EXPECT_FALSE(Setting_Popup::ReplaceSaveWithText("not a save", {}));
    EXPECT_EQ(Slurp(SaveManager::SavePath()), good);
}

TEST_F(SettingsSaveText, ADeclinedConfirmationChangesNothing) {
    Start();
    // Two valid saves that differ: the first becomes the paste and the second is the current
    // record. With a damaged paste the question would not be reached, and with an equal one a
    // wrong import would go unseen.
    const std::string other = SaveWith(99.0, 2);
    const std::string current = SaveWith(4321.0, 3);
    const PlayerDataClass record = SaveManager::data;
    clipboard_ = other;
    Open();
    Press(std::string(kDialog) + "/ImportSaveButton");
    ASSERT_TRUE(IsOpen(GameScenePopupIndex::TwoWay_Popup));
    Press(std::string(kTwoWay) + "/NoButton");
    EXPECT_FALSE(IsOpen(GameScenePopupIndex::TwoWay_Popup));
    // Declining ends the import without a report, neither done nor bad.
    EXPECT_FALSE(IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_EQ(SaveManager::data, record);
    EXPECT_EQ(Slurp(SaveManager::SavePath()), current);
}

}  // namespace

namespace {

// The settings file's notation line: a known name kept, anything else dropped with a warning.
TEST(DesktopSettingsNotation, KnownNamesAreKeptAndOthersDroppedWithAWarning) {
    // Names are matched with their case, a "\r\n" line end is accepted, and an empty value counts
    // as unknown. When the line appears twice the first value stays: scientific followed by
    // letters gives scientific and one warning.
    const struct {
        const char* text;
        const char* notation;
        std::size_t warnings;
    } cases[] = {
        {"notation=scientific\n", "scientific", 0},
        {"notation=engineering\r\n", "engineering", 0},
        {"notation=letters\n", "letters", 0},
        {"notation=Scientific\n", "", 1},
        {"notation=\n", "", 1},
        {"notation=scientific\nnotation=letters\n", "scientific", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DesktopSettingsReading reading = DesktopSettings::Parse(c.text);
        EXPECT_EQ(reading.values.notation, c.notation);
        EXPECT_EQ(reading.warnings.size(), c.warnings);
    }
    const DesktopSettingsValues values{.language = "Korean", .cloudFolder = {}, .notation = "engineering"};
    // Formatting and parsing must undo each other for a value with a language and a notation set
    // and no cloud folder.
    EXPECT_EQ(DesktopSettings::Parse(DesktopSettings::Format(values)).values, values);
    // An unknown name does not survive the way out and back in, so it ends as no choice at all.
    EXPECT_EQ(DesktopSettings::Parse(DesktopSettings::Format({.language = "", .cloudFolder = {}, .notation = "bad"}))
                  .values.notation,
              "");
}

}  // namespace
