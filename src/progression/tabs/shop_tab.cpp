/*
 * Runs the base ShowTab first, so the override only adds sound.
 */
#include "progression/tabs/shop_tab.h"

#include "assist/sound_manager.h"

void ShopTab::ShowTab() {
    UnderTab::ShowTab();
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/MoneyTabOpen", true);
}
