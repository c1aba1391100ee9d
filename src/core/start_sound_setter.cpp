/*
 * Sets each sound group's user volume to 0 or 1 from its saved mute flag, once at start; without a
 * sound manager it does nothing.
 */
#include "core/start_sound_setter.h"

#include "assist/sound_manager.h"
#include "core/saves/save_manager.h"

using Brannoc::Assist::SoundManager;

void StartSoundSetter::Start() {
    SoundManager* manager = SoundManager::instance;
    if (manager == nullptr) return;
    manager->SetUserVolumeByGroup("SFX", SaveManager::data.muteSFX ? 0.0f : 1.0f);
    manager->SetUserVolumeByGroup("BGM", SaveManager::data.muteBGM ? 0.0f : 1.0f);
}
