/*
 * Shows the hammer's transcendence level with its prices and chances, and runs the attempts to
 * raise it. Upgrade settles everything at once in the live record: payment, roll, level and save.
 * It then starts a routine that only presents the result, so the view shows the new numbers about
 * a second later than the record holds them. Several routines may overlap, and for that reason the
 * shake and the particles first cancel their running tweens and return to the positions and scales
 * recorded in Awake.
 */
#include "progression/hammer/hammer_trans_tab.h"

#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "assist/sound_manager.h"
#include "assist/to_string_with_unit.h"
#include "assist/wait_for_second_pooler.h"
#include "base/random.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/effect_text.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/number_format.h"
#include "engine/text/text.h"
#include "engine/tweens/tweens.h"
#include "engine/widgets/button.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "rules/forging_rules.h"
#include "rules/transcendence_rules.h"

using Brannoc::Assist::SoundManager;

namespace {

constexpr float kMaxTilt = 25.0f;
constexpr float kParticleTurnDuration = 1.0f;
constexpr float kParticleShrinkMin = 0.8f;
constexpr float kParticleShrinkMax = 1.0f;
constexpr float kShakeDuration = 1.0f;
constexpr float kShakeRandomness = 90.0f;
constexpr float kAttemptShakeStrength = 50.0f;
constexpr int kAttemptShakeVibrato = 15;
constexpr float kFailedShakeStrength = 75.0f;
constexpr int kFailedShakeVibrato = 20;

// The particles' tilt is decoration: it draws from a source of its own so that a seeded
// run's rolls do not depend on how often the view played.
std::mt19937& DecorationSource() {
    // Created at the first call with a fixed seed and shared by reference, so each draw advances
    // the one sequence.
    static std::mt19937 source{0x7a4e5u};
    return source;
}

std::string ChanceText(float percent) {
    return Engine::NumberFormat::Format(percent, HammerTransTab::GetProperNFormat(percent)) + "%";
}

void ShowChance(Engine::Text* text, float percent) {
    if (text == nullptr) return;
    text->set_text(ChanceText(percent));
    text->set_color(UpgradeTabManager::GetColorByPercent(percent));
}

// Only the part above 1 is the bonus: a factor of 1.05 reads as 5 per cent, and level 0 with
// factor 1 as 0.
std::string BonusText(float factor) { return Engine::NumberFormat::Format((factor - 1.0f) * 100.0f, 1) + "%"; }

}  // namespace

// --- The numbers -----------------------------------------------------------------------

std::int32_t HammerTransTab::GetAltagraPrice(std::int32_t level) { return Rules::TranscendenceAltagraPrice(level); }

std::int32_t HammerTransTab::GetGemPrice(std::int32_t level) { return Rules::TranscendenceGemPrice(level); }

float HammerTransTab::GetHammerTransLevelUpgradeRate(std::int32_t level) {
    return Rules::TranscendenceAltagraChance(level);
}

float HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(std::int32_t level) {
    return Rules::TranscendenceFactor(level);
}

float HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel(const PlayerDataClass& data) {
    return Rules::TranscendenceFactor(data.hammerTransLevel);
}

float HammerTransTab::GetWeaopnUpgradeRateByHammerTransLevel() {
    return GetWeaopnUpgradeRateByHammerTransLevel(SaveManager::data);
}

std::int32_t HammerTransTab::GetProperNFormat(float target) { return Rules::TranscendenceChanceDecimals(target); }

// --- The view --------------------------------------------------------------------------

void HammerTransTab::Awake() {
    RequireWire(static_cast<bool>(hammerImage), "HammerTransTab", "hammerImage");
    RequireWire(static_cast<bool>(altagraButton) && static_cast<bool>(gemButton), "HammerTransTab",
                "altagraButton and gemButton");
    // Taken once, before the first shake; a later reading could catch the picture in mid-swing and
    // make that its resting place.
    if (Engine::Image* hammer = hammerImage.get()) hammerRestPosition_ = hammer->transform()->localPosition();
    StoreUpgradeParticleScales();
    // The listeners hold a handle and test it at each press, since a button may outlive this view.
    const Engine::Ref<HammerTransTab> self = this;
    if (Engine::Button* button = altagraButton.get()) {
        button->onClick.AddListener([self] {
            if (self) self->Upgrade(true);
        });
    }
    if (Engine::Button* button = gemButton.get()) {
        button->onClick.AddListener([self] {
            if (self) self->Upgrade(false);
        });
    }
}

void HammerTransTab::OnEnable() { UpdateUI(); }

// Must run before the first play. PlayUpgradeParticles shrinks the systems to zero, so a later
// call would record the shrunken scales and the particles would stay invisible.
void HammerTransTab::StoreUpgradeParticleScales() {
    upgradeParticlesScaleList.clear();
    for (const Engine::Ref<Engine::ParticleSystem>& particle : upgradeParticlesList) {
        // A missing system still gets an entry, so index i means the same particle in both lists.
        upgradeParticlesScaleList.push_back(particle ? particle->transform()->localScale() : Engine::Vector3::One());
    }
}

void HammerTransTab::UpdateUI() {
    const PlayerDataClass& data = SaveManager::data;
    const std::int32_t level = data.hammerTransLevel;

    if (Engine::Image* hammer = hammerImage.get()) {
        // -1 means that no hammer costume is set, and the picture then changes every ten hammer
        // levels: level 37 gives 37 / 10 = 3. A costume index of 12 loads picture 12 from the same
        // folder.
        const std::int32_t picture = data.hammerCostumeIndex != -1 ? data.hammerCostumeIndex : data.hammerLevel / 10;
        hammer->set_sprite(Engine::Resources::Load<Engine::Sprite>("Sprites/Hammer/" + std::to_string(picture)));
    }
    if (Engine::LocalizedText* text = levelParam.get()) text->SetParam("level", std::to_string(level));

    ShowChance(altagraRateText.get(), Rules::TranscendenceAltagraChance(level));
    // Gems give ten times the altagra chance, so an altagra chance of 25 would read as 250 per
    // cent without the cap.
    ShowChance(gemRateText.get(), std::min(100.0f, Rules::TranscendenceGemChance(level)));

    if (Engine::LocalizedText* text = effectParam.get()) {
        text->SetParam("prev", BonusText(Rules::TranscendenceFactor(level)));
        // The next level of an endless record is no level at all: it stays where it is.
        const std::int32_t next = level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level;
        text->SetParam("next", BonusText(Rules::TranscendenceFactor(next)));
    }

    const std::int32_t altagraPrice = GetAltagraPrice(level);
    const std::int32_t gemPrice = GetGemPrice(level);
    if (Engine::Text* text = altagraPriceText.get()) {
        text->set_text(Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(static_cast<double>(altagraPrice)));
    }
    if (Engine::Text* text = gemPriceText.get()) text->set_text(Engine::NumberFormat::Format(gemPrice, 0));
    // Holding exactly the price is enough, which matches the test in Upgrade.
    if (Engine::Button* button = altagraButton.get()) button->set_interactable(data.altagra >= altagraPrice);
    if (Engine::Button* button = gemButton.get()) button->set_interactable(data.gem >= gemPrice);
}

void HammerTransTab::Upgrade(bool useAltagra) {
    PlayerDataClass& data = SaveManager::data;
    const std::int32_t level = data.hammerTransLevel;
    // A reference into the live record, so the subtraction below changes the altagra or gems
    // actually held.
    std::int32_t& held = useAltagra ? data.altagra : data.gem;
    const std::int32_t price = useAltagra ? GetAltagraPrice(level) : GetGemPrice(level);
    // The buttons are refreshed only when a result is shown, about a second after the payment.
    // With 150 held and a price of 100, a quick second press still finds the button enabled but
    // only 50 left, and is turned away here.
    if (held < price) return;
    // Paid before the roll, so a failed attempt costs the same as a successful one.
    held -= price;

    // On the same 0 to 100 scale as the chances, and drawn from the game's own source, not from
    // DecorationSource.
    const float roll = Engine::Random::Range(0.0f, 100.0f);
    const bool success = Rules::TranscendenceAttemptSucceeds(level, useAltagra, roll);
    // A level without any chance left never succeeds, so the increment cannot overflow.
    if (success) data.hammerTransLevel = level + 1;

    // Saved before the presentation starts, so closing the view or quitting during the delay
    // cannot change the outcome.
    SaveManager::Save();
    StartRoutine(UpgradeDirectionRoutine(success));
}

// Receives the outcome as a bool and leaves the record alone. If two quick attempts both succeed
// from level 7, the first routine's UpdateUI already shows 9, because it reads the live record and
// not the result of its own attempt.
Engine::Routine HammerTransTab::UpgradeDirectionRoutine(bool isSuccess) {
    SoundManager::PlaySFX(kUpgradeSound, true);
    PlayUpgradeParticles();
    ShakeHammer(kAttemptShakeStrength, kAttemptShakeVibrato);
    co_await Brannoc::Assist::WaitForSecondPooler::GetWaitForRealSeconds(kResultDelay);

    // Looked up after the wait, not before, so the pointer is not carried across the suspension.
    EffectText* floating = targetEffectText.get();
    if (isSuccess) {
        if (floating != nullptr) floating->InitPercentText(Engine::Localization::GetTerm(kLevelUpTerm), kLevelUpColor);
        SoundManager::PlaySFX(kLevelUpSound, true);
        // The effect may be switched off in the scene, so its object is activated before Play; the
        // failure branch does the same.
        if (Engine::ParticleSystem* particle = successParticle.get()) {
            particle->gameObject()->SetActive(true);
            particle->Play();
        }
    } else {
        if (floating != nullptr) floating->InitPercentText(Engine::Localization::GetTerm(kFailedTerm), kFailedColor);
        SoundManager::PlaySFX(kFailedSound, true);
        if (Engine::ParticleSystem* particle = failedParticle.get()) {
            particle->gameObject()->SetActive(true);
            particle->Play();
        }
        // The attempt's shake lasts one second, as long as the delay, and may still be ending;
        // ShakeHammer cancels it before starting this stronger one.
        ShakeHammer(kFailedShakeStrength, kFailedShakeVibrato);
    }
    // Only now do the level, prices and buttons follow the payment, so the new level does not give
    // the result away early.
    UpdateUI();
}

void HammerTransTab::ShakeHammer(float strength, int vibrato) {
    Engine::Image* hammer = hammerImage.get();
    if (hammer == nullptr) return;
    Engine::Transform* picture = hammer->transform();
    // The old shake has to be stopped before the position is set, or its next step would overwrite
    // it.
    Engine::KillTweensOf(picture);
    // A shake stopped part way leaves the picture off its place, and the next shake swings
    // around wherever it is: rapid attempts would walk the hammer across the view.
    picture->set_localPosition(hammerRestPosition_);
    Engine::DOShakePosition(picture, kShakeDuration, strength, vibrato, kShakeRandomness, false, true);
}

void HammerTransTab::PlayUpgradeParticles() {
    for (std::size_t i = 0; i < upgradeParticlesList.size(); ++i) {
        Engine::ParticleSystem* particle = upgradeParticlesList[i].get();
        // A missing system is skipped while i still advances, which keeps the scales aligned.
        if (particle == nullptr) continue;
        Engine::Transform* t = particle->transform();
        // The last attempt's shrink may still run; this one starts from the recorded size.
        Engine::KillTweensOf(t);
        // Systems added to the list after the scales were recorded have no entry here and keep the
        // scale they have.
        if (i < upgradeParticlesScaleList.size()) t->set_localScale(upgradeParticlesScaleList[i]);
        particle->gameObject()->SetActive(true);
        // Two independent draws: this one sets the starting tilt, the next the tilt it turns to.
        t->set_localEulerAngles(Engine::Vector3(GetRandom25DegreeVector()));
        Engine::DOLocalRotate(t, Engine::Vector3(GetRandom25DegreeVector()), kParticleTurnDuration);
        // Between 0.8 and 1.0 seconds, so a particle has vanished no later than its one-second
        // turn ends.
        const float shrink = Engine::Random::Range(DecorationSource(), kParticleShrinkMin, kParticleShrinkMax);
        // InBack first pulls the other way, so the particle swells slightly before it shrinks to
        // nothing.
        Engine::DOScale(t, Engine::Vector3::Zero(), shrink).SetEase(Engine::Ease::InBack);
        particle->Play();
    }
}

Engine::Vector2 HammerTransTab::GetRandom25DegreeVector() {
    std::mt19937& source = DecorationSource();
    const float x = Engine::Random::Range(source, -kMaxTilt, kMaxTilt);
    const float y = Engine::Random::Range(source, -kMaxTilt, kMaxTilt);
    return {x, y};
}
