/*
 * Draws the upgrade tab from the player record and supplies the prices it shows. The prices come
 * from Rules; the overloads that take a record work on the one passed in, and the others pass the
 * saved one. UpdateUI draws a snapshot, so it must be called again after a change to level, money
 * or odds. HideUisForUpgrade and ShowUisForUpgrade swap the button and percent graph for the
 * percent text around an attempt.
 */
#include "forging/screen/upgrade_tab_manager.h"

#include <algorithm>
#include <cmath>

#include "assist/to_string_with_unit.h"
#include "core/env_var.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/effect_text.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/text/localization.h"
#include "engine/text/number_format.h"
#include "engine/text/text.h"
#include "engine/widgets/toggle.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/screen/sword_upgrade_success_touch_panel.h"
#include "rules/forging_rules.h"

double UpgradeTabManager::GetCostSwordPrice(const PlayerDataClass& data) { return Rules::AttemptPrice(data); }

double UpgradeTabManager::GetSellSwordPrice(const PlayerDataClass& data, std::int32_t swordLevel) {
    return Rules::SalePrice(data, swordLevel);
}

double UpgradeTabManager::GetSellSwordPrice(const PlayerDataClass& data) {
    return Rules::SalePrice(data, data.swordLevel);
}

// Runs from red through yellow to green. As red and green parts, 0 gives (1, 0), 25 gives (1,
// 0.5), 50 gives (1, 1), 75 gives (0.5, 1) and 100 gives (0, 1).
Engine::Color UpgradeTabManager::GetColorByPercent(float percent) {
    const float red = percent > 50.0f ? (100.0f - percent) / 50.0f : 1.0f;
    const float green = percent < 50.0f ? percent / 50.0f : 1.0f;
    return Engine::Color{red, green, 0.0f, 1.0f};
}

double UpgradeTabManager::GetCostSwordPrice() { return GetCostSwordPrice(SaveManager::data); }

double UpgradeTabManager::GetSellSwordPrice(std::int32_t swordLevel) {
    return GetSellSwordPrice(SaveManager::data, swordLevel);
}

double UpgradeTabManager::GetSellSwordPrice() { return GetSellSwordPrice(SaveManager::data); }

// --- The screen -------------------------------------------------------------------------

UpgradeTabManager* UpgradeTabManager::instance = nullptr;

void UpgradeTabManager::Awake() {
    instance = this;
    RequireWire(static_cast<bool>(swordNameText), "UpgradeTabManager", "swordNameText");
    RequireWire(static_cast<bool>(minPercentText), "UpgradeTabManager", "minPercentText");
    // The record is loaded by now. Registered before the switch's lock listens, so that a
    // refused switch-on ends with the lock's switch-off saved last.
    if (Engine::Toggle* skip = skipDirectionToggle.get()) {
        // Shows the saved choice without raising the change event, so that loading it does not
        // count as a press.
        skip->SetIsOnWithoutNotify(SaveManager::data.skipDirection);
        skip->onValueChanged.AddListener(this, &UpgradeTabManager::OnToggleChanged);
    }
}

void UpgradeTabManager::OnToggleChanged(bool value) {
    SaveManager::data.skipDirection = value;
    SaveManager::Save();
}

void UpgradeTabManager::Start() { UpdateUI(); }

void UpgradeTabManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string UpgradeTabManager::FormatPercent(float percent) { return Engine::NumberFormat::Format(percent, 1) + "%"; }

// Both limits belong to the middle sign: 24.9 gives the down triangle, 25 and 75 give the circle,
// and 75.1 gives the up triangle.
std::string_view UpgradeTabManager::GetSignByPercent(float percent) {
    if (percent < 25.0f) return "\u25BC";
    if (percent <= 75.0f) return "\u25CF";
    return "\u25B2";
}

void UpgradeTabManager::UpdateUI() {
    using Brannoc::Assist::ToStringWithUnit;
    const PlayerDataClass& data = SaveManager::data;
    const std::int32_t level = data.swordLevel;

    if (Engine::Text* name = swordNameText.get()) {
        // The name wraps like the pictures while the label shows the real level: with 154 names,
        // level 160 reads Lv.160 with the term SwordName6.
        std::int32_t kind = level % EnvVar::swordCount;
        if (kind < 0) kind += EnvVar::swordCount;  // a damaged record's negative level
        name->set_text("Lv." + std::to_string(level) + " " +
                       Engine::Localization::GetTerm("SwordName" + std::to_string(kind)));
    }
    if (Engine::Text* sell = sellPriceText.get())
        sell->set_text(ToStringWithUnit::GetValueWithUnit(GetSellSwordPrice()));

    const double cost = GetCostSwordPrice();
    // Having exactly the price counts as affordable. The result only colours the price and the
    // button here; it does not switch the button off.
    const bool affordable = cost <= data.money;
    if (Engine::Text* price = upgradeCostGoldText.get()) {
        price->set_text(ToStringWithUnit::GetValueWithUnit(cost));
        price->set_color(affordable ? Engine::Color::White() : Engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    if (Engine::Image* button = upgradeButton.get()) {
        button->set_color(affordable ? Engine::Color::White() : Engine::Color{0.6f, 0.6f, 0.6f, 1.0f});
    }

    const float minPercent = UpgradeButton::GetUpgradeMinPercent();
    // The range shown is 5 points wide, and each end gets its own colour and sign: a minimum of 72
    // shows a circle, its maximum of 77 an up triangle.
    const float maxPercent = minPercent + 5.0f;
    if (Engine::Text* low = minPercentText.get()) {
        low->set_text(FormatPercent(minPercent));
        low->set_color(GetColorByPercent(minPercent));
    }
    if (Engine::Text* high = maxPercentText.get()) {
        high->set_text(FormatPercent(maxPercent));
        high->set_color(GetColorByPercent(maxPercent));
    }
    if (Engine::Text* sign = minSignText.get()) {
        sign->set_text(std::string(GetSignByPercent(minPercent)));
        sign->set_color(GetColorByPercent(minPercent));
    }
    if (Engine::Text* sign = maxSignText.get()) {
        sign->set_text(std::string(GetSignByPercent(maxPercent)));
        sign->set_color(GetColorByPercent(maxPercent));
    }

    // At level 0 the sell button is hidden; it comes back on the first refresh after the level
    // rises.
    if (Engine::GameObject* sell = sellButton.get()) sell->SetActive(level > 0);
}

void UpgradeTabManager::HideUisForUpgrade() {
    if (Engine::Image* button = upgradeButton.get()) button->gameObject()->SetActive(false);
    if (Engine::GameObject* graph = graphRootObject.get()) graph->SetActive(false);
    // Switched on before the call below, because ShowPercentEffectText returns early while the
    // object is inactive.
    if (Engine::GameObject* effect = percentEffectObject.get()) effect->SetActive(true);
    ShowPercentEffectText(UpgradeButton::GetUpgradePercent());
}

// Undoes HideUisForUpgrade but does not refresh the texts, so a changed level or price needs
// UpdateUI as well.
void UpgradeTabManager::ShowUisForUpgrade() {
    if (Engine::Image* button = upgradeButton.get()) button->gameObject()->SetActive(true);
    if (Engine::GameObject* graph = graphRootObject.get()) graph->SetActive(true);
    if (Engine::GameObject* effect = percentEffectObject.get()) effect->SetActive(false);
}

void UpgradeTabManager::ShowPercentEffectText(float upgradePercent) {
    Engine::GameObject* effectObject = percentEffectObject.get();
    // Hidden between attempts (ShowUisForUpgrade); a hidden text cannot run its fade.
    if (effectObject == nullptr || !effectObject->activeInHierarchy()) return;
    if (auto* text = effectObject->GetComponentInChildren<EffectText>(true)) {
        text->InitPercentText(FormatPercent(upgradePercent), GetColorByPercent(upgradePercent));
    }
}

void UpgradeTabManager::ShowUpgradeSuccessTouchPanel() {
    Engine::GameObject* panel = upgradeSuccessTouchPanel.get();
    if (panel == nullptr) return;
    // Activated before Init, which starts the panel's animator state; the panel's own Touched
    // switches it off again. Passing true asks for the weapon form, not the hammer.
    panel->SetActive(true);
    if (auto* touchPanel = panel->GetComponent<SwordUpgradeSuccessTouch_Panel>()) touchPanel->Init(true);
}
