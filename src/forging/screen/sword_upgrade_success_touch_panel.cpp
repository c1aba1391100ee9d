/*
 * Shows a newly reached weapon or hammer and, on a touch, closes and sends its picture to the
 * collection button. Init has to run first: it stores isSword and fills in the picture that
 * Touched then reuses. Touched hides the panel before starting the flight, so the flying picture
 * is a separate pooled object that outlives the panel's display and goes back to the pool on
 * landing. For a weapon it then goes on to the review prompt and the selling tutorial, both driven
 * by the player record.
 */
#include "forging/screen/sword_upgrade_success_touch_panel.h"
#include "core/game_scene_popup_index.h"
#include "forging/forging_tutorials.h"

#include <string>
#include <string_view>

#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "core/env_var.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animator.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/text.h"
#include "engine/tweens/tweens.h"
#include "forging/screen/camera_manager.h"
#include "forging/screen/hammer_effect_manager.h"
#include "platform/store_review.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using namespace Engine;

SwordUpgradeSuccessTouch_Panel* SwordUpgradeSuccessTouch_Panel::instance = nullptr;

namespace {

// Levels past the last picture start over from 0, and a negative level wraps to the end: with 154
// pictures, 154 gives 0 and -1 gives 153.
std::int32_t WeaponPictureIndex(std::int32_t level) {
    std::int32_t index = level % EnvVar::swordCount;
    return index < 0 ? index + EnvVar::swordCount : index;
}

}  // namespace

void SwordUpgradeSuccessTouch_Panel::Awake() { instance = this; }

void SwordUpgradeSuccessTouch_Panel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SwordUpgradeSuccessTouch_Panel::Init(bool sword) {
    isSword = sword;
    const PlayerDataClass& data = SaveManager::data;
    auto* states = GetComponent<Animator>();
    std::string picture;
    std::string name;
    Vector3 picturePosition;
    if (isSword) {
        const std::int32_t index = WeaponPictureIndex(data.swordLevel);
        if (states) states->Play("TouchToCloseAnimation");
        picture = "Sprites/Swords/" + std::to_string(index);
        name = Localization::GetTerm("SwordName" + std::to_string(index));
        picturePosition = {0.0f, 187.0f, 0.0f};
    } else {
        // Hammers change picture and name every ten levels: levels 20 to 29 all give 2.
        const std::int32_t tier = data.hammerLevel / 10;
        if (states) states->Play("TouchToCloseAnimationForHammer");
        picture = "Sprites/Hammer/" + std::to_string(tier);
        name = Localization::GetTerm("HammerName" + std::to_string(tier));
        picturePosition = {50.0f, 187.0f, 0.0f};
    }
    if (Image* image = swordImage.get()) {
        image->set_sprite(Resources::Load<Sprite>(picture));
        image->transform()->set_localPosition(picturePosition);
    }
    if (Text* text = swordNameText.get()) text->set_text("[" + name + "]");
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/NewCollectionEarned_Highscore");
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/pop");
}

void SwordUpgradeSuccessTouch_Panel::Touched() {
    if (CameraManager::instance) CameraManager::instance->ZoomOut();
    if (HammerEffectManager::instance) HammerEffectManager::instance->StopGodRayEffect();
    gameObject()->SetActive(false);
    Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/SwordUpgradeSuccessTouch_PanelClose");

    // The picture flies into the collection button.
    using Brannoc::Assist::ResourceObjectPooler;
    GameObject* target = collectionButton.get();
    ResourceObjectPooler* pool = ResourceObjectPooler::instance;
    // Without a pool or a target there is no flight, but the prompt and tutorial below still run.
    GameObject* flying = (pool != nullptr && target != nullptr) ? pool->Instantiate(kFlyingPictureTemplate) : nullptr;
    if (flying != nullptr) {
        if (auto* image = flying->GetComponent<Image>()) {
            if (Image* source = swordImage.get()) image->set_sprite(source->sprite());
        }
        Transform* moving = flying->transform();
        // Placed at the root's origin first, then moved under the button while keeping its place
        // on screen. Local zero then means the button itself, which is where the tween ends.
        moving->SetParent(transform()->root(), false);
        moving->set_localPosition(Vector3::Zero());
        const float scale = isSword ? 1.0f : 2.0f;
        moving->set_localScale({scale, scale, 1.0f});
        moving->SetParent(target->transform(), true);
        if (auto* body = flying->GetComponent<Rigidbody2D>()) body->angularVelocity = 500.0f;
        // The callback runs a second later, when either object may be gone, so it holds references
        // it can check rather than raw pointers, and does not touch the panel.
        Ref<GameObject> flyingRef = flying;
        Ref<GameObject> targetRef = target;
        DOLocalMove(moving, Vector3::Zero(), 1.0f).SetEase(Ease::InBack).OnComplete([flyingRef, targetRef] {
            if (GameObject* landed = flyingRef.get(); landed && ResourceObjectPooler::instance) {
                ResourceObjectPooler::instance->ReturnTheObject(landed);
            }
            if (GameObject* button = targetRef.get()) {
                if (auto* states = button->GetComponent<Animator>()) {
                    states->set_enabled(true);
                    states->Play("CollectionAddedAnimation");
                }
            }
            Brannoc::Assist::SoundManager::PlaySFX("Sounds/SFX/pop");
        });
    }

    // The review prompt and the selling tutorial follow weapon records; a new hammer
    // says nothing of the weapon's record, which may still stand at a multiple of 5.
    if (!isSword) return;
    PlayerDataClass& data = SaveManager::data;
    // Asks at records 15, 20, 25 and so on until isReviewed is set; 14 and 17 do not qualify.
    if (data.preservedHighestSwordLevel > 14 && !data.isReviewed && data.preservedHighestSwordLevel % 5 == 0) {
        if (PopupManager::instance) {
            PopupManager::instance->Popup(GameScenePopupIndex::TwoWay_Popup,
                                          PopupTermList{"PostReviewTitle", "PostReviewContext"}, true, [] {
                                              // isReviewed is set here only in this callback, so a
                                              // prompt that ends without running it can come back
                                              // at a later touch.
                                              StoreReview::RequestReview();
                                              SaveManager::data.isReviewed = true;
                                              SaveManager::Save();
                                          });
        }
    }

    // The selling tutorial follows the first record.
    if (data.tutorialIndex == 1 && data.swordLevel > 0) {
        // Moved on and saved before the tutorial starts, so a later touch finds 2 and does not
        // start it again.
        data.tutorialIndex = 2;
        SaveManager::Save();
        ForgingTutorials::Play("sellWeaponTutorial");
    }
}
