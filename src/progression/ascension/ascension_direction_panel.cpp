/*
 * Plays the ascension from start to finish: money and fragments go into the weapon, a veil fades
 * in, a copy of the hammer flies off, and behind an opaque white cover the record is paid out and
 * reset. StartDirection raises the cover and the auto-upgrade hold, then DirectionRoutine takes
 * the steps in order on fixed waits. PayOutAndReset does the payout, reset and save without a wait
 * between them. Afterwards the cover and the hold are lowered, and the altagra icons and perhaps a
 * tutorial follow.
 */
#include "progression/ascension/ascension_direction_panel.h"

#include "assist/sound_manager.h"
#include "assist/wait_for_second_pooler.h"
#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/gold_ui_text.h"
#include "effects/goods_move_effect.h"
#include "effects/weapon_piece_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/tweens/tweens.h"
#include "forging/attempt/character_manager.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/durability/sword_durability_manager.h"
#include "forging/screen/sword_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "rules/ascension_rules.h"
#include "ui/tutorial/tutorial_manager.h"

using namespace Engine;
using Brannoc::Assist::SoundManager;
using Brannoc::Assist::WaitForSecondPooler;

namespace {

constexpr Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

void AscensionDirection_Panel::Awake() {
    RequireWire(static_cast<bool>(panelImage), className(), "panelImage");
    RequireWire(static_cast<bool>(weaponUIPosition), className(), "weaponUIPosition");
    RequireWire(static_cast<bool>(ascensionTabButton), className(), "ascensionTabButton");
    RequireWire(static_cast<bool>(hammerObject), className(), "hammerObject");
}

// Lowers the hold if the sequence has not reached its own release, so auto-upgrade is not left
// held by a panel that is switched off.
void AscensionDirection_Panel::OnDisable() { HoldAutoUpgrade(false); }

// After OnDisable has released the hold this call changes nothing, since HoldAutoUpgrade returns
// when the state is already the wanted one.
void AscensionDirection_Panel::OnDestroy() { HoldAutoUpgrade(false); }

void AscensionDirection_Panel::HoldAutoUpgrade(bool hold) {
    // Only the hold this panel raised is lowered, so a panel torn down idle leaves the flag alone.
    if (hold == holdingAutoUpgrade_) return;
    holdingAutoUpgrade_ = hold;
    UpgradeButton::autoUpgradeOnHold = hold;
}

void AscensionDirection_Panel::SetCover(Color color) {
    Image* cover = panelImage.get();
    if (cover == nullptr) return;
    // The veil's tween ends in about the frame of the next colour: left running, its last
    // step would paint over that colour.
    KillTweensOf(cover, false);
    cover->set_color(color);
}

void AscensionDirection_Panel::ShowCover(bool shown) {
    if (Image* cover = panelImage.get()) cover->gameObject()->SetActive(shown);
}

void AscensionDirection_Panel::StartDirection() {
    // One run at a time: a second would pay out and reset the record again.
    if (IsPlaying()) {
        Log::Warning("AscensionDirection_Panel: an ascension is already under way; the second start is dropped");
        return;
    }
    ShowCover(true);
    // Raised before the routine starts, so the hold covers its opening wait too.
    HoldAutoUpgrade(true);
    directionHandle_ = StartRoutine(DirectionRoutine());
}

Routine AscensionDirection_Panel::DirectionRoutine() {
    SoundManager::PlaySFX(kStartSound, false);
    co_await WaitForSecondPooler::GetWaitForRealSeconds(0.25f);

    // The run's money and fragments go into the weapon before the reset takes them.
    if (GoldUIText* money = GoldUIText::instance) money->ConsumeMoney(weaponUIPosition.get());
    if (WeaponPieceUIText* fragments = WeaponPieceUIText::instance) fragments->ConsumeFragment(weaponUIPosition.get());
    if (Image* cover = panelImage.get()) DOColor(cover, kVeilColor, kVeilSeconds).SetEase(Ease::InQuad);
    co_await WaitForSecondPooler::GetWaitForRealSeconds(1.0f);

    LaunchHammerCopy();
    // LaunchHammerCopy only starts the tweens and returns; this wait gives the flight its time
    // before the screen turns white.
    co_await WaitForSecondPooler::GetWaitForRealSeconds(1.0f);

    SetCover(kOpaqueWhite);
    // Two frames let the white cover be drawn before the reset changes the screen beneath it.
    co_await NextFrame{};
    co_await NextFrame{};

    const std::int32_t paid = PayOutAndReset();

    // Made clear before it is switched off, so that the next ascension's veil fades in from
    // nothing and not from white.
    SetCover(kClearWhite);
    // Undoes the hiding in LaunchHammerCopy; it must come after the reset, so the hammer returns
    // only with the new state.
    if (GameObject* hammer = hammerObject.get()) hammer->SetActive(true);
    ShowCover(false);
    HoldAutoUpgrade(false);

    if (GoodsMoveEffect* goods = GoodsMoveEffect::instance) {
        // The effect gets this ascension's payout, not the record's altagra total.
        goods->PlayEffect(altagraIconSprite, weaponUIPosition.get(), ascensionTabButton.get(), paid, kIconArrivalState);
    }
    const PlayerDataClass& data = SaveManager::data;
    // Checked after the reset, so the altagra just paid counts towards the threshold.
    if (!data.GetAscensionItemEnabled(kShopTutorialItem) && data.altagra >= kShopTutorialAltagra) {
        using Brannoc::Reflection::UI::Tutorial::TutorialManager;
        if (TutorialManager* tutorial = TutorialManager::instance) tutorial->PlayTutorial(kAltagraShopTutorial);
    }
}

void AscensionDirection_Panel::LaunchHammerCopy() {
    GameObject* hammer = hammerObject.get();
    if (hammer == nullptr) return;  // Awake has said what to set; the rest of the sequence runs
    // The original is hidden and stays in place, ready to be shown again; only the copy flies and
    // is destroyed.
    hammer->SetActive(false);

    Transform* from = hammer->transform();
    // Without its template the hammer only vanishes: the flight is decoration, the payout is not.
    GameObject* copy = Resources::Instantiate(kHammerTemplate, from->root());
    if (copy == nullptr) return;
    Transform* flying = copy->transform();
    flying->set_position(from->position());
    flying->set_eulerAngles(from->eulerAngles());
    flying->set_localScale(Vector3::One());
    if (auto* picture = copy->GetComponentInChildren<SpriteRenderer>(true)) {
        picture->set_color(Color::White());
        // The copy takes over the hammer's current sprite, which may differ from the template's.
        if (const auto* original = hammer->GetComponent<SpriteRenderer>()) picture->set_sprite(original->sprite());
    }

    DOScale(flying, 0.0f, kShrinkSeconds).SetEase(Ease::InBack);
    SoundManager::PlaySFX(kHammerSound, false);
    // The callbacks run after this method has returned, when the copy may already be gone, so they
    // hold a Ref and look the object up again.
    const Ref<GameObject> flight = copy;
    // The flight has two legs: the first slows down towards the turning point, the second starts
    // there with a spin and speeds up to the end. The second is started from the first one's
    // completion, so they never pull on the position together.
    DOMove(flying, kFlightTurn, kFlightLegSeconds).SetEase(Ease::OutQuart).OnComplete([flight] {
        GameObject* turning = flight.get();
        if (turning == nullptr) return;
        if (auto* body = turning->GetComponent<Rigidbody2D>()) body->angularVelocity = kFlightSpin;
        DOMove(turning->transform(), kFlightEnd, kFlightLegSeconds).SetEase(Ease::InQuart).OnComplete([flight] {
            // The sound plays even when the copy is already gone; only Destroy needs it.
            SoundManager::PlaySFX(kEndSound, false);
            if (GameObject* landed = flight.get()) Destroy(landed);
        });
    });
}

std::int32_t AscensionDirection_Panel::PayOutAndReset() {
    PlayerDataClass& data = SaveManager::data;
    // Worked out first, because the assignment below replaces the record that the payout is
    // computed from.
    const std::int32_t paid = Rules::AscensionAltagraPayout(data);
    // Money, altagra and fragments, the hammer and the weapon, the count and a full weapon.
    data = Rules::AscendedRecord(data);
    // data refers to the live record, so the order matters: the maximum is updated, copied into
    // the current value, and only then is the durability set up from the two. With a new maximum
    // of 100 the weapon starts at 100; copied earlier, it would start at the old maximum.
    if (SwordDurabilityManager* durability = SwordDurabilityManager::instance) {
        durability->UpdateSwordMaxDurability();
        data.swordDurability = data.swordMaxDurability;
        durability->InitSwordDurability();
    }
    // Saved at once: left for the next save, a quit or a cloud upload in between would
    // undo the ascension or lose the altagra.
    SaveManager::Save();

    // The views are refreshed once the record is final. Each is optional, and a missing one does
    // not affect the payout.
    if (UpgradeTabManager* screen = UpgradeTabManager::instance) screen->UpdateUI();
    if (SwordManager* sword = SwordManager::instance) sword->UpdateSprite();
    if (CharacterManager* blacksmith = CharacterManager::instance) blacksmith->UpdateHammerImage();
    // An optional hook, called after the save, so it reports an ascension that has already gone
    // through.
    if (ascensionAnalytics) ascensionAnalytics();
    return paid;
}
