#pragma once

#include <string_view>

#include "assist/sound_manager.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"

#include <gtest/gtest.h>

// What scene tests read back from the game: the clips played and the record saved.
namespace GameChecks {

// How many sources of clip the sound manager has started. A rewinding clip restarts its
// live source instead: stop all sounds before a play that is to be counted.
inline int Plays(std::string_view clip) {
    if (Brannoc::Assist::SoundManager::instance == nullptr) return 0;
    const auto& counter = Brannoc::Assist::SoundManager::instance->audioIdCounter;
    const auto found = counter.find(clip);
    return found == counter.end() ? 0 : found->second;
}

// The record in the save file as written last (saves reach the disk on the writer thread).
inline PlayerDataClass Saved() {
    SaveManager::Flush();
    const SaveReadResult read =
        SaveFile::Read(SaveManager::SavePath().string(), {SaveManager::EncodeFlag(), SaveSettings::Password()});
    EXPECT_TRUE(read.ok()) << read.detail;
    return read.record.value_or(PlayerDataClass{});
}

}  // namespace GameChecks
