/*
 * Runs a button that flips one static flag, useAutoUpgrade, provided a certain costume is owned.
 * Start subscribes to costume purchases and draws the lock and the ON/OFF label. A tap either
 * raises an alert or flips the flag, redraws the label, emits an event for other code and plays a
 * short scale pop.
 */
#include "forging/attempt/auto_upgrade_button.h"
#include "core/game_scene_popup_index.h"

#include "assist/event_action.h"
#include "assist/global_event_module.h"
#include "assist/global_event_module_event_names.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/objects/transform.h"
#include "engine/text/text.h"
#include "engine/tweens/tweens.h"
#include "rules/formula_terms.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using Brannoc::Assist::EventAction;
using Brannoc::Assist::GlobalEventModule;
using Brannoc::Assist::GlobalEventModule_EventNames;

namespace {

constexpr std::size_t kAutoCostume = 9;
constexpr Engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Engine::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// Taken before any pop, so it is the size each pop is measured from and returns to.
void AutoUpgradeButton::Awake() { normalScale_ = transform()->localScale(); }

void AutoUpgradeButton::Start() {
    costumeListener_ = GlobalEventModule::AddEvent(GlobalEventModule_EventNames::InGame::OnCostumeBought,
                                                   EventAction::Bind(this, &AutoUpgradeButton::UpdateLockedStatus));
    UpdateLockedStatus();
    UpdateUI();
}

void AutoUpgradeButton::OnDestroy() {
    // The id stays at -1 until Start has subscribed, so there is nothing to remove if Start never
    // ran. The callback is bound to this object and must not outlive it.
    if (costumeListener_ >= 0) {
        GlobalEventModule::RemoveEvent(GlobalEventModule_EventNames::InGame::OnCostumeBought, costumeListener_);
    }
}

void AutoUpgradeButton::UpdateLockedStatus(const std::any& /*args*/) {
    const bool unlocked = IsCostumeOwned(SaveManager::data, kAutoCostume);
    if (Engine::Image* lock = lockedImage.get()) lock->gameObject()->SetActive(!unlocked);
    if (Engine::Image* image = buttonImage.get()) image->set_color(unlocked ? Engine::Color::White() : kGrey);
}

void AutoUpgradeButton::UpdateUI(const std::any& /*args*/) {
    Engine::Text* text = onOffStatusText.get();
    if (text == nullptr) return;
    text->set_text(useAutoUpgrade ? "ON" : "OFF");
    text->set_color(useAutoUpgrade ? kCyan : kGrey);
}

void AutoUpgradeButton::TurnOnOffAutoUpgrade() {
    // Grey colouring does not stop a tap, so ownership is checked again here.
    if (!IsCostumeOwned(SaveManager::data, kAutoCostume)) {
        if (PopupManager::instance) {
            PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup,
                                          PopupTermList{"cannotUseAutoUpgradeTitle", "cannotUseAutoUpgradeContent"});
        }
        return;
    }
    // Flipped before the label and the event, so the label and listeners that read the flag see
    // the new value.
    useAutoUpgrade = !useAutoUpgrade;
    UpdateUI();
    GlobalEventModule::EmitEvent(GlobalEventModule_EventNames::InGame::OnChangedAutoUpgradeStatus);

    // A short pop of the button; a tap during the pop starts it from where it is.
    Engine::Transform* self = transform();
    Engine::KillTweensOf(self);
    const Engine::Vector3 normal = normalScale_;
    // The target comes from the stored scale, not the current one, so quick taps do not add up:
    // from 1 it is 1.25 each time, never 1.5625. After 0.05 seconds the scale jumps straight back
    // to normal.
    Engine::DOScale(self, normal * 1.25f, 0.05f).OnComplete([self, normal] { self->set_localScale(normal); });
}
