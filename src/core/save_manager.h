#pragma once

#include <cstdint>
#include <filesystem>

#include "core/player_data_class.h"
#include "platform/component.h"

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

    // Writes data to "save" in the persistent data folder (and keeps the previous good
    // file as "save.bak").
    static void Save();
    // Reads the file into data and repairs it. A file that exists but cannot be read is
    // moved aside and the backup is tried before a new record is used.
    static void Load();
    static void AddGem(std::int32_t gemCount);

    void CheckAttendance();
    void InitConstellations();

    // Whether files are encoded: true unless the development switch is on and the game
    // runs in the development editor on Windows.
    static bool EncodeFlag(bool developMode, bool isEditor, bool onWindows);
    static bool EncodeFlag();

    static std::filesystem::path SavePath();
    static std::filesystem::path BackupPath();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RequestPushToken();
};
