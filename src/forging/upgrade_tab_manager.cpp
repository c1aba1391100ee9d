/*
 * Computes the money side of forging and draws the forging screen from the live record. UpdateUI
 * reads SaveManager::data afresh, runs the price formulas and UpgradeButton's chance, and writes
 * the results into the widgets; nothing is cached, so a change of the record shows only after the
 * next call. HideUisForUpgrade, called by UpgradeButton at release, swaps the button and gauge for
 * the floating chance, and ShowUisForUpgrade swaps them back. A widget that is not set is skipped.
 */
#include "forging/upgrade_tab_manager.h"

#include <algorithm>
#include <cmath>

#include "assist/to_string_with_unit.h"
#include "core/env_var.h"
#include "core/player_data_class.h"
#include "core/save_manager.h"
#include "effects/effect_text.h"
#include "forging/formula_terms.h"
#include "forging/sword_upgrade_success_touch_panel.h"
#include "forging/upgrade_button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/localization.h"
#include "platform/number_format.h"
#include "platform/text.h"

namespace {

// (1 + bonus * owned) of one ascension item, computed in single precision and widened.
double ItemFactor(const PlayerDataClass& data, float bonus, const char* itemId) {
    // Owning several counts as owning one: a bonus of 0.1 gives 1.1 for one copy or three, and
    // exactly 1 for none.
    const float owned = OwnedCount(data, itemId) != 0 ? 1.0f : 0.0f;
    const float scaled = bonus * owned;
    const float factor = 1.0f + scaled;
    return static_cast<double>(factor);
}

// base^(costumes owned * owned) of a collection item, the power in single precision, widened.
double CollectionFactor(const PlayerDataClass& data, float base, const char* itemId) {
    // Here the count does matter, as it multiplies the exponent: 4 costumes and 1 item give
    // base^4. With no item the exponent is 0 and the factor 1.
    const std::int32_t exponent = data.GetCostumeUnlockCount() * OwnedCount(data, itemId);
    return static_cast<double>(PowSingle(base, static_cast<float>(exponent)));
}

// A decimal constant of the sale price: the single-precision value, widened
// (1.1 is 1.100000023841858).
constexpr double Widened(float factor) { return static_cast<double>(factor); }

}  // namespace

double UpgradeTabManager::GetCostSwordPrice(const PlayerDataClass& data) {
    const std::int32_t level = data.swordLevel;
    if (level == 0) return 0.0;  // the first attempt on a fresh weapon is free
    // The subtraction is done in 64 bits so that the lowest 32-bit level cannot overflow. A
    // negative level gives a power below 1, which floors to a price of 0.
    const float power = PowSingle(1.8f, static_cast<float>(static_cast<std::int64_t>(level) - 1));
    // The floor comes before the product by 30, so with an ability factor of 1 level 3 costs 30 *
    // floor(3.24) = 90, not 97.
    const float b = std::floor(power);
    const float p = b * 30.0f;
    return std::floor(static_cast<double>(p) * static_cast<double>(AbilityEffect(data, 4)));
}

double UpgradeTabManager::GetSellSwordPrice(const PlayerDataClass& data, std::int32_t swordLevel) {
    // Level 3 without any bonus and with an ability factor of 1 gives 8 * 100 = 800, doubled to
    // 1600. Only the end result is floored, so reordering the products can shift the last bits and
    // with them the price.
    double p = std::pow(2.0, static_cast<double>(swordLevel)) * 100.0;

    // Integer division makes a tier of each full ten levels: hammerLevel 25 is tier 2, and 280
    // would be 28 but is held at the cap.
    const std::int32_t tier = std::min(EnvVar::hammerCount, data.hammerLevel / 10);
    p = p * std::pow(Widened(1.1f), static_cast<double>(tier));

    // The costume bonuses multiply rather than add: costumes 1 and 2 together give about 1.32, not
    // 1.3.
    if (IsCostumeOwned(data, 1)) p = p * Widened(1.1f);
    if (IsCostumeOwned(data, 2)) p = p * Widened(1.2f);
    if (IsCostumeOwned(data, 3)) p = p * Widened(1.2f);
    if (IsCostumeOwned(data, 4)) p = p * Widened(1.25f);
    if (IsCostumeOwned(data, 5)) p = p * Widened(1.25f);
    if (IsCostumeOwned(data, 6)) p = p * Widened(1.25f);

    p = p * ItemFactor(data, 0.1f, "RedLeather");
    p = p * ItemFactor(data, 0.15f, "BlackLeather");
    p = p * ItemFactor(data, 0.2f, "GrayLeather");
    p = p * ItemFactor(data, 0.3f, "BrownLeather");
    p = p * ItemFactor(data, 0.5f, "GoldLeather");

    p = p * CollectionFactor(data, 1.03f, "WoodenShield");
    p = p * CollectionFactor(data, 1.05f, "WhiteShield");
    p = p * CollectionFactor(data, 1.08f, "RedShield");

    p = p * static_cast<double>(AbilityEffect(data, 3));
    p = p * 2.0;
    return std::floor(p);
}

double UpgradeTabManager::GetSellSwordPrice(const PlayerDataClass& data) {
    return GetSellSwordPrice(data, data.swordLevel);
}

Engine::Color UpgradeTabManager::GetColorByPercent(float percent) {
    // One channel moves while the other stays at 1: a chance of 25 gives red 1 and green 0.5, 75
    // gives red 0.5 and green 1. At exactly 50 neither condition holds, so both are 1.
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

void UpgradeTabManager::Awake() { instance = this; }

void UpgradeTabManager::Start() { UpdateUI(); }

void UpgradeTabManager::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a manager that woke later
    // stays registered.
    if (instance == this) instance = nullptr;
}

std::string UpgradeTabManager::FormatPercent(float percent) { return Engine::NumberFormat::Format(percent, 1) + "%"; }

void UpgradeTabManager::UpdateUI() {
    using Brannoc::Assist::ToStringWithUnit;
    const PlayerDataClass& data = SaveManager::data;
    const std::int32_t level = data.swordLevel;

    if (Engine::Text* name = swordNameText.get()) {
        // The remainder keeps the name index below swordCount, but in C++ it takes the sign of the
        // level, hence the correction on the next line.
        std::int32_t kind = level % EnvVar::swordCount;
        if (kind < 0) kind += EnvVar::swordCount;  // a damaged record's negative level
        name->set_text("Lv." + std::to_string(level) + " " +
                       Engine::Localization::GetTerm("SwordName" + std::to_string(kind)));
    }
    if (Engine::Text* sell = sellPriceText.get())
        sell->set_text(ToStringWithUnit::GetValueWithUnit(GetSellSwordPrice()));

    const double cost = GetCostSwordPrice();
    // The same comparison by which UpgradeButton::FixedUpdate makes the button interactable. The
    // colours below only show the result; they do not block a press.
    const bool affordable = cost <= data.money;
    if (Engine::Text* price = upgradeCostGoldText.get()) {
        price->set_text(ToStringWithUnit::GetValueWithUnit(cost));
        price->set_color(affordable ? Engine::Color::White() : Engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    if (Engine::Image* button = upgradeButton.get()) {
        button->set_color(affordable ? Engine::Color::White() : Engine::Color{0.6f, 0.6f, 0.6f, 1.0f});
    }

    const float minPercent = UpgradeButton::GetUpgradeMinPercent();
    // The 5 points are what UpgradeButton::GetUpgradePercent adds at full charge, so the two must
    // change together: a minimum of 85.4 shows a maximum of 90.4.
    const float maxPercent = minPercent + 5.0f;
    if (Engine::Text* low = minPercentText.get()) {
        low->set_text(FormatPercent(minPercent));
        low->set_color(GetColorByPercent(minPercent));
    }
    if (Engine::Text* high = maxPercentText.get()) {
        high->set_text(FormatPercent(maxPercent));
        high->set_color(GetColorByPercent(maxPercent));
    }

    // Matches SellButton::SellSword, which drops the sale of a weapon at level 0 or below.
    if (Engine::GameObject* sell = sellButton.get()) sell->SetActive(level > 0);
}

void UpgradeTabManager::HideUisForUpgrade() {
    if (Engine::Image* button = upgradeButton.get()) button->gameObject()->SetActive(false);
    if (Engine::GameObject* graph = graphRootObject.get()) graph->SetActive(false);
    // Must come before the call below, which returns without showing anything while this object is
    // inactive.
    if (Engine::GameObject* effect = percentEffectObject.get()) effect->SetActive(true);
    // Reads graphPercent as the release left it; UpgradeButton::OnUnPressed raises it to 100 for
    // costume 3 before calling here.
    ShowPercentEffectText(UpgradeButton::GetUpgradePercent());
}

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
    // The panel is switched on before Init runs, and is shown even if it carries no touch
    // component.
    panel->SetActive(true);
    if (auto* touchPanel = panel->GetComponent<SwordUpgradeSuccessTouch_Panel>()) touchPanel->Init(true);
}
