/*
 * Each time a player is enabled or disabled, updates the shared list and asks the manager for the
 * music of its last entry.
 */
#include "assist/bgm_player.h"

#include "assist/bgm_manager.h"

namespace Kestrun::MainScene {

Brannoc::Assist::PriorityList<BGMPlayer*> BGMPlayer::bgmPlayerList;

void BGMPlayer::OnEnable() {
    bgmPlayerList.Enqueue(priority, this);
    PlayBGM();
}

void BGMPlayer::OnDisable() {
    bgmPlayerList.RemoveValue(this);
    PlayBGM();
}

void BGMPlayer::PlayBGM() {
    Kestrun::Assist::BGMManager* manager = Kestrun::Assist::BGMManager::instance;
    if (manager == nullptr) return;
    // An empty list sends no request, so disabling the last player does not stop the music.
    if (const auto last = bgmPlayerList.PeekLast()) {
        const BGMPlayer* chosen = *last;
        manager->PlayBGM(chosen->clipPath, chosen->startTime, chosen->volume);
    }
}

}  // namespace Kestrun::MainScene
