/*
 * Runs the base show first, then plays the opening sound.
 */
#include "progression/collection/collection_tab.h"

#include "assist/sound_manager.h"

void CollectionTab::ShowTab() {
    UnderTab::ShowTab();
    Brannoc::Assist::SoundManager::PlaySFX(kOpenSound, true);
}
