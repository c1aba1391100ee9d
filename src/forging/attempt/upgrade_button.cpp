/*
 * Takes the payment for an attempt, runs the charge gauge and hands the result to the blacksmith.
 * OnPressed pays and starts GraphRoutine; OnUnPressed stops it, hides the controls and starts the
 * swing, at once or after a second of darkness. graphHandle is set only between those two calls
 * and is what tells a running charge from a refused press. The charge stays in the static
 * graphPercent until the attempt has read it and calls ResetGraph. The chance functions only
 * forward to the shared rules.
 */
#include "forging/attempt/upgrade_button.h"
#include "core/game_scene_popup_index.h"
#include "effects/effect_text.h"
#include "engine/text/localization.h"

#include <algorithm>
#include <cmath>

#include "assist/sound_manager.h"
#include "assist/wait_for_second_pooler.h"
#include "base/log.h"
#include "core/env_var.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/gold_ui_text.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"
#include "engine/widgets/button.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/character_manager.h"
#include "forging/durability/restore_weapon_popup.h"
#include "forging/screen/camera_manager.h"
#include "forging/screen/hammer_effect_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "platform/application.h"
#include "rules/forging_rules.h"
#include "rules/formula_terms.h"
#include "ui/popup_manager.h"
#include "ui/pressed_image_button.h"
#include "ui/standard_popups.h"

float UpgradeButton::GetUpgradeMinPercent(const PlayerDataClass& data, std::int32_t swordLevel) {
    return Rules::UpgradeMinPercent(data, swordLevel);
}

float UpgradeButton::GetUpgradeMinPercent(const PlayerDataClass& data) {
    return Rules::UpgradeMinPercent(data, data.swordLevel);
}

float UpgradeButton::GetUpgradePercent(const PlayerDataClass& data, float chargingPercent) {
    return Rules::UpgradePercent(data, chargingPercent);
}

float UpgradeButton::GetUpgradeMinPercent(std::int32_t swordLevel) {
    return GetUpgradeMinPercent(SaveManager::data, swordLevel);
}

float UpgradeButton::GetUpgradeMinPercent() { return GetUpgradeMinPercent(SaveManager::data); }

float UpgradeButton::GetUpgradePercent(float chargingPercent) {
    return GetUpgradePercent(SaveManager::data, chargingPercent);
}

float UpgradeButton::GetUpgradePercent() { return GetUpgradePercent(SaveManager::data, graphPercent); }

// --- The button and its gauge ---------------------------------------------------------
//
// The clip recorder belongs to a later system; its calls join here through its instance
// when it is added.

namespace {

// The second of darkness before a perfect swing, run on the blacksmith so that it
// outlives the hidden button.
Engine::Routine PerfectCharging() {
    if (HammerEffectManager::instance) {
        HammerEffectManager::instance->SetShadowDark();
        HammerEffectManager::instance->PlayPerfectChargingEffect();
    }
    co_await Brannoc::Assist::WaitForSecondPooler::GetWaitForRealSeconds(1.0f);
    // Both instances are looked up after the wait, since either object may have gone during that
    // second.
    if (UpgradeButton::instance) UpgradeButton::instance->ZoomInIfHighestSwordLevel();
    if (CharacterManager::instance) CharacterManager::instance->PlayHammering(true);
}

}  // namespace

void UpgradeButton::Awake() {
    instance = this;
    RequireWire(static_cast<bool>(targetButton), "UpgradeButton", "targetButton");
    RequireWire(static_cast<bool>(graphImage), "UpgradeButton", "graphImage");
    // Press and release are taken separately, because the gauge needs both ends of a hold and a
    // click reports only one moment.
    if (auto* picture = GetComponent<PressedImageButton>()) {
        picture->onPressed = [this] { OnPressed(); };
        picture->onUnpressed = [this] { OnUnPressed(); };
    }
    // The charge is static and outlives the component, so a value left by an earlier button is
    // cleared here.
    ResetGraph();
}

void UpgradeButton::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UpgradeButton::ResetGraph() {
    SetGraphScale(0.0f);
    graphPercent = 0.0f;
}

void UpgradeButton::SetGraphScale(float x) {
    if (Engine::Transform* bar = graphImage.get()) bar->set_localScale({x, 1.0f, 1.0f});
}

void UpgradeButton::FixedUpdate() {
    const PlayerDataClass& data = SaveManager::data;
    Engine::Button* button = targetButton.get();
    // Checked at every fixed step, because both the money and the price can change while the
    // button is on screen.
    if (button != nullptr) button->set_interactable(data.money >= UpgradeTabManager::GetCostSwordPrice());

    // The release hides this object until the attempt ends, and a hidden component gets no
    // fixed steps: auto mode presses again at the first step after the button is back. A
    // charge held by the player is left alone.
    if (AutoUpgradeButton::useAutoUpgrade && !autoUpgradeOnHold && gameObject()->activeSelf() && button != nullptr &&
        button->interactable() && !RestoreWeapon_Popup::isPopupOn && !graphHandle) {
        TryingAutoUpgrade();
    }
}

void UpgradeButton::TryingAutoUpgrade() {
    // Both calls run before the gauge has taken a step, so an automatic attempt carries a charge
    // of 0 unless the release raises it to 100. If the press is refused, no gauge is running and
    // the release pays and starts nothing.
    OnPressed();
    OnUnPressed();
}

void UpgradeButton::OnPressed() {
    // A second press while charging, or a press that reaches the hidden button during an
    // attempt (the hold key, auto mode), would start a second gauge or pay twice.
    if (graphHandle || !gameObject()->activeInHierarchy()) return;

    PlayerDataClass& data = SaveManager::data;
    // Tested before the price, so a weapon at its top level costs nothing to press.
    if (data.swordLevel >= EnvVar::swordCount) {
        if (PopupManager::instance) {
            PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup,
                                          PopupTermList{"SwordMaxLevelTitle", "SwordMaxLevelContext"});
        }
        return;
    }
    const double price = UpgradeTabManager::GetCostSwordPrice();
    if (data.money < price) return;

    // No save here: the attempt saves when it ends.
    data.money = data.money - price;
    if (price > 0.0 && GoldUIText::instance) GoldUIText::instance->ConsumeMoney(transform());

    graphPercent = 0.0f;
    if (HammerEffectManager::instance) HammerEffectManager::instance->PlayChargingEffect();
    if (CharacterManager::instance) CharacterManager::instance->PlayCharging();

    // The last release may have come on a falling sweep and left the step negative. Starting from
    // 0 with -2 would waste the first step at the bottom.
    realGraphPercentDelta = graphPercentDelta;
    graphHandle = StartRoutine(GraphRoutine());
}

Engine::Routine UpgradeButton::GraphRoutine() {
    SetGraphScale(0.0f);
    co_await Engine::NextFrame{};
    while (true) {
        // The factor 60 turns the step into points per 1/60 second. With a step of 2, a frame of
        // 1/60 second adds 2 points and one of 1/30 second adds 4, so the sweep to the top takes
        // about 0.83 seconds at either rate.
        graphPercent = graphPercent + realGraphPercentDelta * Engine::Time::deltaTime() * 60.0f;
        // The bar is drawn before the charge is limited, so it needs its own clamp: 98 plus a step
        // of 4 is 102, drawn as a full bar and then set to 100.
        SetGraphScale(std::clamp(graphPercent / 100.0f, 0.0f, 1.0f));
        // Exactly 100 only in the frame a rising sweep reaches the top: the perfect window.
        if (graphPercent >= 100.0f) {
            graphPercent = 100.0f;
            realGraphPercentDelta = -graphPercentDelta;
        } else if (graphPercent <= 0.0f) {
            graphPercent = 0.0f;
            realGraphPercentDelta = graphPercentDelta;
        }
        co_await Engine::NextFrame{};
    }
}

void UpgradeButton::OnUnPressed() {
    // As a click would, so that a refused press can still answer.
    if (Engine::Button* button = targetButton.get()) button->onClick.Invoke();
    // An empty handle means that the press was refused or the charge has already been released, so
    // there is no paid attempt to start.
    if (!graphHandle) return;

    const PlayerDataClass& data = SaveManager::data;
    // With costume 3 every release counts as perfect, wherever the gauge stood.
    if (IsCostumeOwned(data, 3)) graphPercent = 100.0f;

    HideUisForUpgrade();
    if (UpgradeTabManager::instance) UpgradeTabManager::instance->HideUisForUpgrade();
    StopRoutine(graphHandle);
    // Must be emptied: OnPressed and auto mode take a set handle as a charge in progress and would
    // refuse every later press.
    graphHandle = {};
    if (onChargeReleased) onChargeReleased();
    if (HammerEffectManager::instance) HammerEffectManager::instance->StopChargingEffect();

    if (debugPerfect && Engine::Application::isEditor() &&
        Engine::Application::platform() == Engine::RuntimePlatform::WindowsEditor) {
        graphPercent = 100.0f;
    }

    if (graphPercent >= 100.0f) {
        if (EffectText* text = perfectEffectText.get()) {
            text->InitPercentText(Engine::Localization::GetTerm(kPerfectTerm), kPerfectColor);
        }
        // With the skip switch off, PerfectCharging does the zoom and the swing after its wait, so
        // this path must return before doing them itself. With it on, both follow immediately.
        if (!data.skipDirection) {
            PerfectChargingEffect();
            return;
        }
        ZoomInIfHighestSwordLevel();
        if (CharacterManager::instance) CharacterManager::instance->PlayHammering(true);
        return;
    }
    ZoomInIfHighestSwordLevel();
    if (CharacterManager::instance) CharacterManager::instance->PlayHammering(false);
}

void UpgradeButton::ZoomInIfHighestSwordLevel() {
    const PlayerDataClass& data = SaveManager::data;
    // Zooms only when a success would set a new record: level 12 with a record of 12 does, level
    // 11 does not.
    if (data.swordLevel != data.preservedHighestSwordLevel) return;
    if (CameraManager::instance) CameraManager::instance->HighestUpgradeZoomIn();
}

void UpgradeButton::PerfectChargingEffect() {
    using Brannoc::Assist::SoundManager;
    SoundManager::PlaySFX("Sounds/SFX/PerfectHit", false, 0.5f);
    if (CharacterManager::instance) {
        CharacterManager::instance->StartRoutine(PerfectCharging());
    } else {
        Engine::Log::Warning("No blacksmith: the perfect release has nobody to swing");
    }
}

void UpgradeButton::HideUisForUpgrade() {
    gameObject()->SetActive(false);
    if (Engine::GameObject* graph = graphRootObject.get()) graph->SetActive(false);
}

// Reached through the static instance, because the hidden object gets no updates and cannot bring
// itself back. Hiding leaves that pointer set; only destruction clears it.
void UpgradeButton::ShowUisForUpgrade() {
    gameObject()->SetActive(true);
    if (Engine::GameObject* graph = graphRootObject.get()) graph->SetActive(true);
}
