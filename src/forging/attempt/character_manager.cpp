/*
 * Carries a hammer swing through to its result. PlayHammering starts the clips, their end events
 * return to HammeringEvent, and the last one starts TryUpgradeSword. That routine rolls the
 * chance, pays fragments, takes durability on a failure and starts WeaponBreak when none is left.
 * The routines share the live record, SaveManager::data, and change it in place, so the order of
 * reads and writes around each wait matters. The charge arrives through the static gauge value of
 * UpgradeButton, which must be read before it is reset.
 */
#include "forging/attempt/character_manager.h"
#include "core/game_scene_popup_index.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <limits>
#include <string_view>

#include "assist/global_event_module.h"
#include "assist/global_event_module_event_names.h"
#include "assist/sound_manager.h"
#include "assist/wait_for_second_pooler.h"
#include "base/log.h"
#include "base/random.h"
#include "core/player_data_class.h"
#include "core/saturating.h"
#include "core/saves/save_manager.h"
#include "effects/effect_text.h"
#include "effects/gold_ui_text.h"
#include "effects/weapon_piece_ui_text.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/animator.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/durability/sword_durability_manager.h"
#include "forging/forging_tutorials.h"
#include "forging/screen/camera_manager.h"
#include "forging/screen/hammer_effect_manager.h"
#include "forging/screen/sword_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "rules/forging_chances.h"
#include "rules/forging_rules.h"
#include "rules/formula_terms.h"
#include "ui/popup_manager.h"

using namespace Engine;
using Brannoc::Assist::GlobalEventModule;
using Brannoc::Assist::GlobalEventModule_EventNames;
using Brannoc::Assist::SoundManager;
using Brannoc::Assist::WaitForSecondPooler;

// Analytics and the clip recorder that an attempt notifies come with later systems; their
// calls join here through their instances as they are added.

CharacterManager* CharacterManager::instance = nullptr;

void CharacterManager::Awake() {
    instance = this;
    // The handler names must match the events in the clips. Without an animator no handler exists,
    // and PlayHammering then starts the attempt by itself.
    if (Animator* states = animator.get()) {
        states->RegisterEventHandler(
            "HammeringEvent", [this] { HammeringEvent(); }, this);
        states->RegisterEventHandler(
            "PlayHammeringHitEvent", [this] { PlayHammeringHitEvent(); }, this);
    }
    PlayIdle();
    LoadCostume();
    UpdateHammerImage();
}

void CharacterManager::OnDestroy() {
    // Cleared only while it still points here, so destroying an older blacksmith does not
    // unregister a newer one.
    if (instance == this) instance = nullptr;
}

namespace {

// The hammer button and its gauge come back for the next attempt.
void ShowUisForUpgrade() {
    if (UpgradeButton::instance) UpgradeButton::instance->ShowUisForUpgrade();
    if (UpgradeTabManager::instance) UpgradeTabManager::instance->ShowUisForUpgrade();
}

void RefreshScreen() {
    if (UpgradeTabManager::instance) UpgradeTabManager::instance->UpdateUI();
}

HammerEffectManager* Effects() { return HammerEffectManager::instance; }

// The success clip rises with the weapon: one of five, a new one every 30 levels.
void PlayUpgradeSound(std::int32_t swordLevel, bool useRewind) {
    // Levels 1 to 30 give band 0, since (30 - 1) / 30 is 0; level 31 gives 1, and 121 gives 4,
    // where the clamp holds every higher level.
    const std::int32_t band = std::clamp((swordLevel - 1) / 30, 0, 4);
    SoundManager::PlaySFX("Sounds/SFX/Upgrade" + std::to_string(band), useRewind);
}

void RefreshWeapon() {
    if (SwordManager::instance) SwordManager::instance->UpdateSprite();
}

}  // namespace

Routine CharacterManager::TryUpgradeSword() {
    PlayerDataClass& data = SaveManager::data;
    if (Effects()) Effects()->SetShadowLight();

    // Read before the reset below, which sets the charge it depends on to 0. The value belongs to
    // the starting level and is not computed again after the quick passes.
    const float percent = UpgradeButton::GetUpgradePercent();
    // The charge returns to 0 for the next press.
    if (UpgradeButton::instance) {
        UpgradeButton::instance->ResetGraph();
    } else {
        // With no button there is no bar to shrink, but the static charge must still be cleared or
        // the next attempt would inherit it.
        UpgradeButton::graphPercent = 0.0f;
    }

    // The sure levels below the record; the last of them is left to the roll.
    const std::int32_t sureLevels = Rules::SureLevelCount(data);
    // Four sure levels give three quick passes and one roll. With one or none the count is 0 or
    // -1, and the loop does not run.
    const std::int32_t skip100PercentCount = sureLevels - 1;

    for (std::int32_t i = 0; i < skip100PercentCount; ++i) {
        // The fragments are paid before the level rises, so the draw is based on the level being
        // left: a pass from 10 to 11 draws from 10 to 20.
        if (isGetFragmentWhenUpgradeSuccess()) AddFragment();
        data.swordLevel += 1;
        PlayUpgradeSound(data.swordLevel, true);
        if (Effects()) Effects()->PlayUpgradeSuccessEffect();
        if (UpgradeTabManager::instance) {
            UpgradeTabManager::instance->ShowPercentEffectText(UpgradeButton::GetUpgradeMinPercent(data.swordLevel));
        }
        RefreshWeapon();
        RefreshScreen();
        // Other code runs during this wait. The levels gained so far are in the live record but
        // are not saved by this routine until its end.
        co_await WaitForSecondPooler::GetWaitForRealSeconds(Rules::QuickPassWait(i, skip100PercentCount));
    }

    const float roll = Random::Range(0.0f, 100.0f);
    // The comparison is strict: with a chance of 42.5 a roll of 42.4 succeeds and a roll of 42.5
    // fails. A chance of 0 can never succeed, because the roll is not below 0.
    if (roll < percent) {
        // No wait follows in this routine, so the rest of the attempt, the save included, is done
        // before the returned button gets its next fixed step.
        ShowUisForUpgrade();
        data.swordLevel += 1;
        if (data.highestSwordLevel < data.swordLevel) data.highestSwordLevel = data.swordLevel;
        // The two records are compared separately. With highestSwordLevel 5 and
        // preservedHighestSwordLevel 20, reaching level 6 raises only the first, and the
        // celebration, the analytics and the shop refresh stay out.
        if (data.preservedHighestSwordLevel < data.swordLevel) {
            data.preservedHighestSwordLevel = data.swordLevel;
            if (refreshEventShopOpener) refreshEventShopOpener();
            if (Effects()) Effects()->PlayGodRayEffect();
            if (UpgradeTabManager::instance) UpgradeTabManager::instance->ShowUpgradeSuccessTouchPanel();
            if (levelUpSwordAnalytics) levelUpSwordAnalytics();
            // New records at 15, 17, 19 and so on pay a point; 14 and 16 pay none.
            if (data.swordLevel > 14 && data.swordLevel % 2 == 1) data.AddConstellationPoint("BigBear", 1);
        }
        // Here the level has already risen, so a success from 10 to 11 draws from 11 to 22.
        if (isGetFragmentWhenUpgradeSuccess()) AddFragment();
        PlayUpgradeSound(data.swordLevel, false);
        if (Effects()) Effects()->PlayUpgradeSuccessEffect();
    } else {
        SoundManager::PlaySFX("Sounds/SFX/UpgradeFailed");
        // A failure pays fragments without the roll that a success needs, and before a break can
        // set the level to 0, which would shrink the draw.
        AddFragment();
        if (Effects()) Effects()->PlayUpgradeFailedEffect();
        if (isProtected()) {
            if (Effects()) Effects()->PlayProtectionEffect();
        } else {
            data.swordDurability -= 1;
            if (SwordDurabilityManager::instance) SwordDurabilityManager::instance->PlayConsumeDurabilityMotion();
        }
        if (CameraManager::instance) {
            CameraManager::instance->ZoomOut();
            CameraManager::instance->ShakeCamera();
        }
        RefreshScreen();
        // At or below zero: a damaged record holding 0 would otherwise never break again.
        // A break keeps the button hidden until it shows it.
        if (data.swordDurability <= 0) {
            StartRoutine(WeaponBreak());
        } else {
            ShowUisForUpgrade();
            ForgingTutorials::PlayAscensionTutorialIfDue();
        }
    }

    RefreshWeapon();
    RefreshScreen();
    SaveManager::Save();
    // The old stop is cancelled before a new one starts, so at most one is pending. Two attempts
    // ending 0.3 seconds apart give a single stop, 0.5 seconds after the second.
    StopStopRecordingRoutine();
    stopRecordingHandle = StartRoutine(StopRecording());
    GlobalEventModule::EmitEvent(GlobalEventModule_EventNames::InGame::OnEndWeaponUpgrade);
}

// Every call rolls again, so ask once per failure and keep the answer if it is needed twice.
bool CharacterManager::isProtected() {
    const float chance = ForgingChances::GetProtectionChance(SaveManager::data);
    return Random::Range(0.0f, 100.0f) < chance;
}

bool CharacterManager::isGetFragmentWhenUpgradeSuccess() {
    const float chance = ForgingChances::GetFragmentOnSuccessChance(SaveManager::data);
    return Random::Range(0.0f, 100.0f) < chance;
}

void CharacterManager::AddFragment() {
    PlayerDataClass& data = SaveManager::data;
    const std::int32_t level = data.swordLevel;
    // Both ends included; the bound is widened so that no level overflows it.
    const std::int64_t upper =
        std::min<std::int64_t>(2 * static_cast<std::int64_t>(level) + 1, std::numeric_limits<std::int32_t>::max());
    const std::int32_t draw = Random::Range(level, static_cast<std::int32_t>(upper));
    const std::int32_t paid = ForgingChances::GetFragmentPayout(data, draw);
    data.weaponFragment = SaturatingAdd(data.weaponFragment, paid);
    if (WeaponPieceUIText::instance) WeaponPieceUIText::instance->AddFragment(paid);
}

Routine CharacterManager::WeaponBreak() {
    PlayerDataClass& data = SaveManager::data;
    // Copied before the level is cleared, because both the restore dialog and the sale need the
    // level that broke.
    const std::int32_t preservedSwordLevel = data.swordLevel;
    data.swordDurability = data.swordMaxDurability;
    data.swordLevel = 0;
    // Saved before the wait, so that leaving the game during that second cannot bring back the
    // weapon with its durability used up.
    SaveManager::Save();

    co_await WaitForSecondPooler::GetWaitForRealSeconds(Rules::kBreakWaitSeconds);

    ShowUisForUpgrade();
    // The dialog and the sale exclude each other. With the flag set, the routine opens the dialog
    // and ends without paying anything; otherwise it carries on and raises the flag for a later
    // break.
    if (data.canWatchRewardAndRevive) {
        if (PopupManager::instance) {
            // The level travels as a std::int32_t inside std::any, so the receiver must cast to
            // exactly that type.
            PopupManager::instance->Popup(GameScenePopupIndex::RestoreWeapon_Popup, std::any(preservedSwordLevel),
                                          true);
        } else {
            Log::Warning("No popup manager: the weapon of level {} cannot be restored", preservedSwordLevel);
        }
        co_return;
    }

    if (IsCostumeOwned(data, 10)) {
        // The broken weapon is sold for ten times its price.
        SoundManager::PlaySFX("Sounds/SFX/SellSword");
        if (GoldUIText::instance) GoldUIText::instance->AddMoney(transform());
        // Priced from the kept level, since the record already says 0. A price of 250 adds 2500 to
        // the money.
        const double price = UpgradeTabManager::GetSellSwordPrice(data, preservedSwordLevel);
        if (EffectText* text = targetEffectText.get()) {
            text->InitPercentText(Localization::GetTerm("Costume10Effects"), EffectText::kRewardColor);
        }
        data.money = data.money + price * 10.0;
    }
    if (SwordDurabilityManager::instance) SwordDurabilityManager::instance->InitSwordDurability();
    data.canWatchRewardAndRevive = true;
    RefreshWeapon();
    RefreshScreen();
    ForgingTutorials::PlayAscensionTutorialIfDue();
    // The first save came before the wait; this one keeps the sale money and the raised flag.
    SaveManager::Save();
}

void CharacterManager::StopStopRecordingRoutine() {
    if (stopRecordingHandle) StopRoutine(stopRecordingHandle);
    stopRecordingHandle = {};
}

Routine CharacterManager::StopRecording() {
    co_await WaitForSecondPooler::GetWaitForRealSeconds(0.5f);
    // Emptied before the callback runs, so the handle no longer names a routine that is finishing
    // and a later attempt has nothing to cancel.
    stopRecordingHandle = {};
    if (stopClipRecording) stopClipRecording();
}

// --- The look ---------------------------------------------------------------------------

void CharacterManager::LoadCostume() {
    const std::string folder = "Sprites/Characters/" + std::to_string(SaveManager::data.playerCostumeIndex);
    // Pairs each renderer with its picture, so costume 3 loads "Sprites/Characters/3/head" for the
    // head. A renderer that is not set is skipped.
    const struct {
        const Ref<SpriteRenderer>& renderer;
        const char* part;
    } parts[] = {{headSprite, "/head"}, {bodySprite, "/body"}, {handSprite, "/leftArm"}};
    for (const auto& p : parts) {
        if (SpriteRenderer* renderer = p.renderer.get()) renderer->set_sprite(Resources::Load<Sprite>(folder + p.part));
    }
}

void CharacterManager::UpdateHammerImage() {
    const PlayerDataClass& data = SaveManager::data;
    // An index of -1 means no hammer costume is chosen and the level decides: level 37 gives tier
    // 3. A chosen costume wins at any level, and both kinds of number name pictures in the same
    // folder.
    const std::int32_t tier = data.hammerCostumeIndex != -1 ? data.hammerCostumeIndex : data.hammerLevel / 10;
    if (SpriteRenderer* renderer = hammerSprite.get()) {
        renderer->set_sprite(Resources::Load<Sprite>("Sprites/Hammer/" + std::to_string(tier)));
    }
}

// --- The hammering ----------------------------------------------------------------------

void CharacterManager::PlayIdle() {
    if (Animator* states = animator.get()) states->Play("PlayerIdle");
}

void CharacterManager::PlayCharging() {
    if (Animator* states = animator.get()) states->Play("PlayerCharging");
}

void CharacterManager::PlayHammering(bool isPerfect) {
    isPerfectHit = isPerfect;
    hammeringCount = 0;
    const PlayerDataClass& data = SaveManager::data;
    Animator* states = animator.get();
    // Starting the count at 2 makes the end of the single clip count as the third blow, which
    // starts the attempt. At the record itself, say level 20 of 20, the test fails and the full
    // swing plays.
    if (data.skipDirection && data.swordLevel < data.preservedHighestSwordLevel) {
        // Below the record the skip switch leaves a single blow.
        hammeringCount = 2;
        if (states) states->Play("PlayerHammeringToIdle");
    } else if (states) {
        states->Play("PlayerHammering");
    }
    if (states == nullptr) {
        // Without the clips nothing would ever end the swing: the attempt runs at once.
        Log::Warning("The blacksmith has no animator: the attempt runs without a swing");
        hammeringCount = 3;
        StartRoutine(TryUpgradeSword());
    }
}

// Counts finished clips. From 0, the first end plays the same clip again, the second plays the
// closing clip, and the third starts the attempt. PlayHammering must reset the count before each
// swing.
void CharacterManager::HammeringEvent() {
    hammeringCount += 1;
    if (hammeringCount == 1) {
        if (Animator* states = animator.get()) states->Play("PlayerHammering");
    } else if (hammeringCount == 2) {
        if (Animator* states = animator.get()) states->Play("PlayerHammeringToIdle");
    } else {
        StartRoutine(TryUpgradeSword());
        PlayIdle();
    }
}

// A perfect blow adds its sound to the normal one but replaces the normal effect. The flag is set
// once by PlayHammering, so all blows of a swing look alike.
void CharacterManager::PlayHammeringHitEvent() {
    SoundManager::PlaySFX("Sounds/SFX/NormalHammering");
    HammerEffectManager* effects = HammerEffectManager::instance;
    if (isPerfectHit) {
        SoundManager::PlaySFX("Sounds/SFX/PerfectHammering");
        if (effects) effects->PlayPerfectHitEffect();
    } else if (effects) {
        effects->PlayHitEffect();
    }
}
