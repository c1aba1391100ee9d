#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>

#include "core/player_data_class.h"
#include "core/saves/save_pipeline.h"
#include "core/saves/save_writer.h"
#include "engine/objects/component.h"

namespace Engine {
class Transform;
}  // namespace Engine

// Owns the live player record and its save file. Created with the game scene after the
// durability manager; at creation it loads and repairs the record, runs the daily
// attendance and the one-time constellation grants. Every component changes `data`
// directly and calls Save() right after.
class SaveManager : public Engine::Component {
public:
    static PlayerDataClass data;
    static SaveManager* instance;
    // Gems credited while no SaveManager exists; added at the next Load.
    static std::int32_t preservedGem;

    // Where the gem counter's coins fly from when gems are credited (set by the scene).
    Engine::Transform* weaponUiTransform = nullptr;
    // The development switch: saves are unencoded only with it on, inside the
    // development editor on Windows.
    bool isDevelopMode = false;
    // Off when a save file that exists could not be read at start (a permission, a
    // folder in its place): it may be good, so nothing replaces it until the next start.
    bool savingOff = false;

    // Tells the player that saving failed, once per problem per run, with the folder the
    // saves are in (wired by the scene to an on-screen notice). Saving is retried at
    // every later save whatever the hook does.
    static std::function<void(SaveProblem, const std::filesystem::path& folder)> onSaveProblem;
    // What the store announces to the screens above it (wired by the scene): a load has
    // repaired the record (the durability display is rebuilt from it), and gems were
    // credited (the gem counter's coins fly from the given point).
    static std::function<void()> onRecordLoaded;
    static std::function<void(Engine::Transform* from)> onGemsCredited;

    // Saves data to "save" in the persistent data folder (and keeps the previous good file
    // as "save.bak"). The record is encoded here, on the main thread; the save writer's
    // thread reads the bytes back and writes them, so Save() never waits for the disk. A
    // save asked for while an earlier one waits replaces it. A failure leaves the files as
    // they were and is reported through onSaveProblem on the main thread, at the next
    // frame (or the next Flush).
    static void Save();
    // Returns when every save asked for so far is on the disk (or failed), and reports
    // the failures here. Loading, a scene change and the store's end wait with it.
    static void Flush();
    // Reads the file into data and repairs it. A file that does not read as a record is
    // moved aside, and the backup is tried before a new record is used. A file that
    // cannot be read at all stays where it is and turns saving off.
    static void Load();
    static void AddGem(std::int32_t gemCount);

    void CheckAttendance();
    void InitConstellations();

    // Whether files are encoded: true unless the development switch is on and the game
    // runs in the development editor on Windows.
    static bool EncodeFlag(bool developMode, bool isEditor, bool onWindows);
    static bool EncodeFlag();
    // The form and password of the save file this run reads and writes.
    static SaveFileOptions FileOptions();

    // Replaces the save file with text, a whole save in the file's own form (a cloud entry,
    // a pasted save): waits for the writer, then writes it as the store does (read back as
    // a record first, the current good save kept as the backup, replaced durably). False,
    // logged with what as the text's origin, while saving is off or when the write fails.
    // The record in memory is left alone: Load() reads the new file.
    static bool ReplaceFileWith(const std::string& text, std::string_view what);
    static std::filesystem::path SavePath();
    static std::filesystem::path BackupPath();

    // How many saves were asked for, replaced while waiting, and finished, since the start.
    static SaveWriter::Counts WriterCounts();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RequestPushToken();
    static SaveWriter& Writer();
    // Reports the failures the writer finished with since the last call.
    static void ReportFinished();
    static void Report(SaveProblem problem, const std::string& detail, const std::filesystem::path& folder);

    std::set<SaveProblem> reported_;
    int sceneLoadHook_ = 0;
};
