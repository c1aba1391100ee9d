#include "forging/upgrade_button.h"

#include <algorithm>
#include <cmath>

#include "assist/sound_manager.h"
#include "assist/wait_for_second_pooler.h"
#include "core/env_var.h"
#include "core/player_data_class.h"
#include "core/save_manager.h"
#include "effects/gold_ui_text.h"
#include "forging/auto_upgrade_button.h"
#include "forging/camera_manager.h"
#include "forging/character_manager.h"
#include "forging/formula_terms.h"
#include "forging/hammer_effect_manager.h"
#include "forging/restore_weapon_popup.h"
#include "forging/upgrade_tab_manager.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "progression/hammer_trans_tab.h"
#include "progression/upgrade_hammer_tab.h"
#include "ui/popup_manager.h"
#include "ui/pressed_image_button.h"
#include "ui/standard_popups.h"

namespace {

// The factor (1 + bonus * owned) of one ascension item, in single precision.
float ItemFactor(const PlayerDataClass& data, float bonus, const char* itemId) {
    const float owned = OwnedCount(data, itemId) != 0 ? 1.0f : 0.0f;
    const float scaled = bonus * owned;
    return 1.0f + scaled;
}

// The factor base^(costumes owned * owned) of an item that grows with the costume collection.
float CollectionFactor(const PlayerDataClass& data, float base, const char* itemId) {
    const std::int32_t exponent = data.GetCostumeUnlockCount() * OwnedCount(data, itemId);
    return PowSingle(base, static_cast<float>(exponent));
}

}  // namespace

// Every line is one single-precision product, in the order the chance is defined; the
// order matters for the last bit (level 1 gives 85.4, not 85.5).
float UpgradeButton::GetUpgradeMinPercent(const PlayerDataClass& data, std::int32_t swordLevel) {
    const bool lastDurability = data.swordDurability <= 1;

    float c = PowSingle(0.9f, static_cast<float>(swordLevel));
    c = c * 0.95f;
    c = c * UpgradeHammerTab::GetHammerSuccessRateBonus(data.hammerLevel);

    if (IsCostumeOwned(data, 5)) c = c * 1.4f;
    if (IsCostumeOwned(data, 6) && lastDurability) c = c * 1.35f;
    if (IsCostumeOwned(data, 7)) c = c * 1.15f;
    if (IsCostumeOwned(data, 8)) c = c * 1.15f;
    if (IsCostumeOwned(data, 9)) c = c * 1.2f;
    if (IsCostumeOwned(data, 10)) c = c * 1.2f;

    c = c * ItemFactor(data, 0.05f, "CopperIngot");
    c = c * ItemFactor(data, 0.1f, "IronIngot");
    c = c * ItemFactor(data, 0.2f, "SilverIngot");

    if (lastDurability) {
        c = c * ItemFactor(data, 0.07f, "BrownShoe");
        c = c * ItemFactor(data, 0.1f, "WhiteShoe");
        c = c * ItemFactor(data, 0.12f, "BlueShoe");
        c = c * ItemFactor(data, 0.15f, "YellowShoe");
    }

    c = c * ItemFactor(data, 0.2f, "WhiteSkull");
    c = c * ItemFactor(data, 0.35f, "RedSkull");

    c = c * CollectionFactor(data, 1.03f, "WhiteKiteShield");
    c = c * CollectionFactor(data, 1.04f, "BlueKiteShield");
    c = c * CollectionFactor(data, 1.06f, "RedKiteShield");
    c = c * CollectionFactor(data, 1.1f, "RedSkullShield");

    c = c * AbilityEffect(data, 0);
    c = c * HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(data.hammerTransLevel);

    c = c * 1000.0f;
    return std::floor(c) / 10.0f;
}

float UpgradeButton::GetUpgradeMinPercent(const PlayerDataClass& data) {
    return GetUpgradeMinPercent(data, data.swordLevel);
}

float UpgradeButton::GetUpgradePercent(const PlayerDataClass& data, float chargingPercent) {
    const float charge = std::clamp(chargingPercent, 0.0f, 100.0f);
    const float scaled = charge * 5.0f;
    const float bonus = scaled / 100.0f;
    return GetUpgradeMinPercent(data) + bonus;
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
    if (UpgradeButton::instance) UpgradeButton::instance->ZoomInIfHighestSwordLevel();
    if (CharacterManager::instance) CharacterManager::instance->PlayHammering(true);
}

}  // namespace

void UpgradeButton::Awake() {
    instance = this;
    if (auto* picture = GetComponent<PressedImageButton>()) {
        picture->onPressed = [this] { OnPressed(); };
        picture->onUnpressed = [this] { OnUnPressed(); };
    }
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
    if (button != nullptr) button->set_interactable(data.money >= UpgradeTabManager::GetCostSwordPrice());

    // The release hides this object until the attempt ends, and a hidden component gets no
    // fixed steps: auto mode presses again at the first step after the button is back. A
    // charge held by the player is left alone.
    if (AutoUpgradeButton::useAutoUpgrade && gameObject()->activeSelf() && button != nullptr &&
        button->interactable() && !RestoreWeapon_Popup::isPopupOn && !graphHandle) {
        TryingAutoUpgrade();
    }
}

void UpgradeButton::TryingAutoUpgrade() {
    OnPressed();
    OnUnPressed();
}

void UpgradeButton::OnPressed() {
    // A second press while charging, or a press that reaches the hidden button during an
    // attempt (the hold key, auto mode), would start a second gauge or pay twice.
    if (graphHandle || !gameObject()->activeInHierarchy()) return;

    PlayerDataClass& data = SaveManager::data;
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

    realGraphPercentDelta = graphPercentDelta;
    graphHandle = StartRoutine(GraphRoutine());
}

Engine::Routine UpgradeButton::GraphRoutine() {
    SetGraphScale(0.0f);
    co_await Engine::NextFrame{};
    while (true) {
        graphPercent = graphPercent + realGraphPercentDelta * Engine::Time::deltaTime() * 60.0f;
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
    if (!graphHandle) return;

    const PlayerDataClass& data = SaveManager::data;
    if (IsCostumeOwned(data, 3)) graphPercent = 100.0f;

    HideUisForUpgrade();
    if (UpgradeTabManager::instance) UpgradeTabManager::instance->HideUisForUpgrade();
    StopRoutine(graphHandle);
    graphHandle = {};
    if (HammerEffectManager::instance) HammerEffectManager::instance->StopChargingEffect();

    if (debugPerfect && Engine::Application::isEditor() &&
        Engine::Application::platform() == Engine::RuntimePlatform::WindowsEditor) {
        graphPercent = 100.0f;
    }

    if (graphPercent >= 100.0f) {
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
    if (data.swordLevel != data.preservedHighestSwordLevel) return;
    if (CameraManager::instance) CameraManager::instance->HighestUpgradeZoomIn();
}

void UpgradeButton::PerfectChargingEffect() {
    using Brannoc::Assist::SoundManager;
    if (SoundManager::instance) SoundManager::instance->Play("Sounds/SFX/PerfectHit", false, false, 0.5f, "SFX");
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

void UpgradeButton::ShowUisForUpgrade() {
    gameObject()->SetActive(true);
    if (Engine::GameObject* graph = graphRootObject.get()) graph->SetActive(true);
}
