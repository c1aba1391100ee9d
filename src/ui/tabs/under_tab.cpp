/*
 * Slides a panel between two local heights and keeps the last one shown in the shared openedTab,
 * which the shade's press reads. The panel's object is switched on before sliding up and off only
 * after sliding down.
 */
#include "ui/tabs/under_tab.h"

#include "assist/sound_manager.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/tweens/tweens.h"

namespace Brannoc::Reflection::UI {

void UnderTab::Awake() { RequireWire(static_cast<bool>(backPanel), className(), "backPanel"); }

void UnderTab::ShowTab() {
    if (Engine::GameObject* shade = backPanel.get()) shade->SetActive(true);
    // Replaces a tab shown earlier without hiding it.
    openedTab = this;
    Engine::Transform* panel = transform();
    // A hide still sliding would switch the panel off when it completes.
    Engine::KillTweensOf(panel, false);
    gameObject()->SetActive(true);
    Engine::DOLocalMoveY(panel, showLocalY, kSlideDuration).SetEase(Engine::Ease::OutBack);
    UpdateUI();
}

void UnderTab::HideTab() {
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/pop", true);
    if (Engine::GameObject* shade = backPanel.get()) shade->SetActive(false);
    // Another tab shown since stays the one the shade closes.
    if (openedTab == this) openedTab.reset();
    Engine::DOLocalMoveY(transform(), hideLocalY, kSlideDuration)
        .SetEase(Engine::Ease::OutQuart)
        .OnComplete([self = Engine::Ref<UnderTab>(this)] {
            // The reference is empty if the tab was destroyed during the slide, and the completion
            // then does nothing.
            if (UnderTab* tab = self.get()) tab->gameObject()->SetActive(false);
        });
}

void UnderTab::TouchBackPanel() {
    UnderTab* shown = openedTab.get();
    (shown != nullptr ? shown : this)->HideTab();
}

}  // namespace Brannoc::Reflection::UI
