/*
 * Fills one panel of the hammer tab from a hammer level and shakes its picture when an upgrade
 * starts. UpdateUI asks the hammer rules whether the level has a hammer, then writes either that
 * level's picture and texts or the MAX view. Awake checks the wiring once; the other methods still
 * skip a missing widget, so one gap does not stop the rest from being filled.
 */
#include "progression/hammer/upgrade_hammer_info_group.h"

#include <string>

#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/number_format.h"
#include "engine/text/text.h"
#include "engine/tweens/tweens.h"
#include "progression/hammer/upgrade_hammer_tab.h"
#include "rules/hammer_rules.h"

namespace {

constexpr const char* kMax = "MAX";

void ShowMax(Engine::LocalizedText* text) {
    if (text == nullptr) return;
    text->SetTerm("");
    if (auto* label = text->GetComponent<Engine::Text>()) label->set_text(kMax);
}

}  // namespace

void UpgradeHammerInfoGroup::Awake() {
    RequireWire(static_cast<bool>(hammerImage), "UpgradeHammerInfoGroup", "hammerImage");
    RequireWire(static_cast<bool>(levelText), "UpgradeHammerInfoGroup", "levelText");
    RequireWire(static_cast<bool>(nameText), "UpgradeHammerInfoGroup", "nameText");
    RequireWire(static_cast<bool>(effectText), "UpgradeHammerInfoGroup", "effectText");
}

void UpgradeHammerInfoGroup::UpdateUI(std::int32_t hammerLevel) {
    Engine::Image* image = hammerImage.get();
    Engine::Text* level = levelText.get();
    Engine::LocalizedText* name = nameText.get();
    Engine::LocalizedText* effect = effectText.get();
    if (!Rules::HasHammerLevel(hammerLevel)) {
        if (image != nullptr) image->gameObject()->SetActive(false);
        if (level != nullptr) level->set_text(kMax);
        ShowMax(name);
        // The effect keeps its template and only the parameter becomes MAX, unlike the name, whose
        // term is replaced.
        if (effect != nullptr) effect->SetParam("bonusMultiplier", kMax);
        return;
    }
    // Integer division gives ten levels one tier: level 37 has tier 3, so it loads
    // Sprites/Hammer/3, shows Lv.38 and takes the term HammerName3.
    const std::string tier = std::to_string(hammerLevel / 10);
    if (image != nullptr) {
        // The MAX view hides the picture, so a panel that later gets a real level has to show it
        // again.
        image->gameObject()->SetActive(true);
        image->set_sprite(Engine::Resources::Load<Engine::Sprite>("Sprites/Hammer/" + tier));
    }
    if (level != nullptr) level->set_text("Lv." + std::to_string(static_cast<std::int64_t>(hammerLevel) + 1));
    if (name != nullptr) name->SetTerm("HammerName" + tier);
    if (effect != nullptr) {
        const float bonus = UpgradeHammerTab::GetHammerSuccessRateBonus(hammerLevel);
        effect->SetParam("bonusMultiplier", "x" + Engine::NumberFormat::Format(bonus, 1));
    }
}

void UpgradeHammerInfoGroup::ShakeHammerImage() {
    Engine::Image* image = hammerImage.get();
    if (image == nullptr) return;
    Engine::Transform* picture = image->transform();
    // Kill, reset, then shake: a tween still alive could turn the picture again after the reset.
    Engine::KillTweensOf(picture);
    picture->set_localEulerAngles(Engine::Vector3::Zero());
    Engine::DOShakeRotation(picture, 1.0f, 30.0f, 20, 90.0f, false);
}
