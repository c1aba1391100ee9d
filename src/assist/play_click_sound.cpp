/*
 * Plays one click in the SFX group; without a live SoundManager the call does nothing.
 */
#include "assist/play_click_sound.h"

#include "assist/sound_manager.h"

namespace Brannoc::Assist {

void PlayClickSound::Play() {
    if (SoundManager::instance != nullptr) SoundManager::instance->Play(kClickClip, false, false, 0.0f, "SFX");
}

}  // namespace Brannoc::Assist
