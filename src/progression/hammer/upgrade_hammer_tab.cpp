/*
 * Sells hammer levels for money and shows the current level beside the next. A press on the button
 * goes through TryUpgradeHammer, which either starts the animation or, with the skip switch on,
 * calls OnUpgradeAnimationEnd directly; that method checks, charges, raises the level, refreshes
 * the screens and saves. The level, money and skip choice live in SaveManager::data, so the tab
 * itself keeps only isPlayingAnimation, which blocks closing and a second animated press until the
 * end handler clears it.
 */
#include "progression/hammer/upgrade_hammer_tab.h"

#include <algorithm>
#include <limits>

#include "assist/sound_manager.h"
#include "assist/to_string_with_unit.h"
#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/motion/animator.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"
#include "forging/attempt/character_manager.h"
#include "forging/screen/sword_upgrade_success_touch_panel.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "progression/hammer/upgrade_hammer_info_group.h"
#include "rules/forging_rules.h"
#include "rules/hammer_rules.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using Brannoc::Assist::SoundManager;

float UpgradeHammerTab::GetHammerSuccessRateBonus(std::int32_t hammerLevel) {
    return Rules::HammerSuccessRateBonus(hammerLevel);
}

// Reads only hammerLevel from the given record, which need not be the live one.
float UpgradeHammerTab::GetHammerSuccessRateBonus(const PlayerDataClass& data) {
    return Rules::HammerSuccessRateBonus(data.hammerLevel);
}

float UpgradeHammerTab::GetHammerSuccessRateBonus() { return GetHammerSuccessRateBonus(SaveManager::data); }

// Only the level is the caller's; whatever else the price depends on comes from the live record.
double UpgradeHammerTab::GetHammerUpgradeCost(std::int32_t hammerLevel) {
    return Rules::HammerUpgradeCost(SaveManager::data, hammerLevel);
}

double UpgradeHammerTab::GetHammerUpgradeCost() { return Rules::HammerUpgradeCost(SaveManager::data); }

void UpgradeHammerTab::Awake() {
    UnderTab::Awake();
    RequireWire(static_cast<bool>(currentInfoGroup), className(), "currentInfoGroup");
    RequireWire(static_cast<bool>(nextInfoGroup), className(), "nextInfoGroup");
    RequireWire(static_cast<bool>(upgradeButton), className(), "upgradeButton");
    RequireWire(static_cast<bool>(upgradeCostText), className(), "upgradeCostText");
    RequireWire(static_cast<bool>(hammerUpgradeSkipToggle), className(), "hammerUpgradeSkipToggle");
    // The end event is hooked up only when the state exists. TryUpgradeHammer makes the same test
    // and upgrades directly when it fails, so it never waits for an event that cannot come.
    Engine::Animator* states = animator();
    if (RequireWire(states != nullptr && states->HasState(kAnimationState), className(),
                    "an Animator with the state \"UpgradeHammerAnimation\" on the tab's object")) {
        states->RegisterEventHandler(
            kAnimationEndEvent, [this] { OnUpgradeAnimationEnd(); }, this);
    }
}

Engine::Animator* UpgradeHammerTab::animator() const { return GetComponent<Engine::Animator>(); }

void UpgradeHammerTab::ShowTab() {
    UnderTab::ShowTab();
    if (Engine::Toggle* skip = hammerUpgradeSkipToggle.get()) {
        // The handler would save the record and could open the locked alert, neither of which
        // belongs to merely showing the tab.
        skip->SetIsOnWithoutNotify(SaveManager::data.skipHammerDirection);
    }
    SoundManager::PlaySFX(kOpenSound, true);
}

void UpgradeHammerTab::HideTab() {
    if (isPlayingAnimation) return;
    if (Engine::Animator* states = animator()) states->set_enabled(false);
    UnderTab::HideTab();
}

void UpgradeHammerTab::UpdateUI() {
    const PlayerDataClass& data = SaveManager::data;
    const std::int32_t level = data.hammerLevel;
    if (UpgradeHammerInfoGroup* current = currentInfoGroup.get()) current->UpdateUI(level);
    if (UpgradeHammerInfoGroup* next = nextInfoGroup.get()) {
        // At the last level, 269, the next panel is asked for 270 and shows MAX. The guard keeps
        // level + 1 from overflowing.
        next->UpdateUI(level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level);
    }

    const double cost = GetHammerUpgradeCost();
    Engine::Text* costText = upgradeCostText.get();
    Engine::Button* button = upgradeButton.get();
    if (costText != nullptr) costText->set_text(Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(cost));
    if (button != nullptr) button->set_interactable(data.money >= cost);
    // Has to follow the ordinary price and money test, because it overrides both: a rich player at
    // the last level would otherwise keep an enabled button.
    if (Rules::IsMaxHammerLevel(level)) {
        if (button != nullptr) button->set_interactable(false);
        if (costText != nullptr) costText->set_text("MAX");
    }

    if (Engine::GameObject* lock = hammerUpgradeSkipLockedImage.get()) {
        lock->SetActive(!data.GetAscensionItemEnabled(kSkipItem));
    }
}

void UpgradeHammerTab::TryUpgradeHammer() {
    // The switch itself decides here, not the stored skipHammerDirection. The branch comes before
    // the isPlayingAnimation test, so a skip press also works while an animation runs.
    Engine::Toggle* skip = hammerUpgradeSkipToggle.get();
    if (skip != nullptr && skip->isOn()) {
        if (Engine::ParticleSystem* burst = enchantParticle.get()) {
            burst->gameObject()->SetActive(true);
            // Stopped first so that quick presses in a row restart the burst.
            burst->Stop(true);
            burst->Play();
        }
        OnUpgradeAnimationEnd();
        return;
    }
    if (isPlayingAnimation) return;

    Engine::Animator* states = animator();
    if (states == nullptr || !states->HasState(kAnimationState)) {
        // Awake has said what to wire; the upgrade itself must not hang on the missing show.
        OnUpgradeAnimationEnd();
        return;
    }
    // Set before the show starts; from here HideTab and further animated presses are refused until
    // OnUpgradeAnimationEnd runs.
    isPlayingAnimation = true;
    SoundManager::PlaySFX(kStartSound, false);
    if (UpgradeHammerInfoGroup* current = currentInfoGroup.get()) current->ShakeHammerImage();
    if (UpgradeHammerInfoGroup* next = nextInfoGroup.get()) next->ShakeHammerImage();
    // HideTab leaves the animator disabled, so it must be enabled again for the state to play.
    states->set_enabled(true);
    states->Play(kAnimationState, 0.0f);
}

void UpgradeHammerTab::OnUpgradeAnimationEnd() {
    // Cleared ahead of the early returns below, so an upgrade that is refused still frees the
    // button and lets the tab close.
    isPlayingAnimation = false;
    PlayerDataClass& data = SaveManager::data;
    // A skip press while the animation plays upgrades at once and the animation's end
    // comes after it: at the last level that second end must not buy a level past it.
    if (Rules::IsMaxHammerLevel(data.hammerLevel)) return;
    // The press checks neither price nor money, and money may change while the animation plays, so
    // both are read now, for the level held at this moment.
    const double cost = GetHammerUpgradeCost();
    if (data.money < cost) return;

    SoundManager::PlaySFX(kUpgradeSound, true);
    data.money -= cost;
    data.hammerLevel += 1;

    // The refreshes come after the charge and the new level, since they read the live record.
    UpdateUI();
    if (UpgradeTabManager::instance) UpgradeTabManager::instance->UpdateUI();
    if (CharacterManager::instance) CharacterManager::instance->UpdateHammerImage();

    // A panel appears only for a new tier that beats the record: going from 29 to 30 with a best
    // of 29 shows it, while reaching 30 again with a best of 30 does not. The best level must
    // therefore be raised after this test.
    if (data.hammerLevel % 10 == 0 && data.hammerLevel > data.preservedHighestHammerLevel) {
        ShowUpgradeSuccessTouchPanel();
    }
    data.preservedHighestHammerLevel = std::max(data.preservedHighestHammerLevel, data.hammerLevel);
    // One save at the end covers the money, the level and the best level together.
    SaveManager::Save();
}

// Only switching on needs the item; switching off is accepted without it. Both outcomes are stored
// and saved.
void UpgradeHammerTab::HammerUpgradeSkipToggleTouched(bool status) {
    PlayerDataClass& data = SaveManager::data;
    if (status && !data.GetAscensionItemEnabled(kSkipItem)) {
        // Set back quietly: this handler stores the refusal itself.
        if (Engine::Toggle* skip = hammerUpgradeSkipToggle.get()) skip->SetIsOnWithoutNotify(false);
        if (PopupManager::instance) {
            PopupManager::instance->Popup(
                GameScenePopupIndex::Alert_Popup,
                PopupTermList{"SkipHammerDirectionLockedTitle", "SkipHammerDirectionLockedContext"}, true);
        }
        data.skipHammerDirection = false;
    } else {
        data.skipHammerDirection = status;
    }
    SaveManager::Save();
}

void UpgradeHammerTab::ShowUpgradeSuccessTouchPanel() {
    Engine::GameObject* panel = upgradeSuccessTouchPanel.get();
    // A missing panel costs only the celebration: the caller still goes on to record the best
    // level and save.
    if (panel == nullptr) {
        Engine::Log::Warning("UpgradeHammerTab: no upgradeSuccessTouchPanel to show the new hammer on");
        return;
    }
    panel->SetActive(true);
    if (auto* touchPanel = panel->GetComponent<SwordUpgradeSuccessTouch_Panel>()) touchPanel->Init(false);
}
