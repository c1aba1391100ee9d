/*
 * Draws one dialog for either kind of collection entry and lets a hammer be worn as a costume.
 * PopupStart checks the argument in myArgs and copies it to parsedArgs, from which UpdateUI picks
 * picture, layout and terms and SetHammerCostume takes the tier to wear. A costume change writes
 * the record before saving and redrawing, so both see the new index, and closes the dialog last.
 * Both button handlers first check that the slot is still open.
 */
#include "progression/collection/collection_detail_popup.h"

#include <any>
#include <string>

#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/env_var.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/widgets/button.h"
#include "forging/attempt/character_manager.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/popup_manager.h"

using Brannoc::Assist::SoundManager;
using namespace Engine;

namespace {

// Whether args name an entry of one of the two lists.
bool IsEntry(const CollectionDetailPopupArgs& args) {
    // Ids start at 0 and the count is exclusive: with a count of 20, entry 19 is the last one
    // accepted.
    if (args.collectionType == CollectionDetailPopupArgs::kSword) {
        return args.collectionId >= 0 && args.collectionId < EnvVar::swordCount;
    }
    if (args.collectionType == CollectionDetailPopupArgs::kHammer) {
        return args.collectionId >= 0 && args.collectionId < EnvVar::hammerCount;
    }
    return false;
}

}  // namespace

bool CollectionDetail_Popup::IsHammer() const {
    return parsedArgs.collectionType == CollectionDetailPopupArgs::kHammer;
}

bool CollectionDetail_Popup::IsOpen() const {
    // With no popup manager the dialog counts as open, so the button handlers still act; HidePopup
    // then only plays its sound.
    return PopupManager::instance == nullptr ||
           PopupManager::instance->IsOpen(GameScenePopupIndex::CollectionDetail_Popup);
}

void CollectionDetail_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    // The pointer form of any_cast yields null for an empty or differently typed value instead of
    // throwing, so a wrong argument reaches the error branch below.
    const auto* args = std::any_cast<CollectionDetailPopupArgs>(&myArgs);
    if (args == nullptr || !IsEntry(*args)) {
        if (args == nullptr) {
            Log::Error("CollectionDetail_Popup: opened without a collection entry; closing");
        } else {
            Log::Error("CollectionDetail_Popup: no {} entry {} in the collection; closing", args->collectionType,
                       args->collectionId);
        }
        // An empty type makes IsHammer false, so a press on the costume button while the dialog
        // closes changes nothing.
        parsedArgs = {};
        if (PopupManager::instance)
            PopupManager::instance->HidePopup(GameScenePopupIndex::CollectionDetail_Popup, true);
        return;
    }
    parsedArgs = *args;
    UpdateUI();
}

void CollectionDetail_Popup::UpdateUI() {
    const std::int32_t k = parsedArgs.collectionId;
    const std::string id = std::to_string(k);
    const bool hammer = IsHammer();
    if (Image* icon = iconImage.get()) {
        icon->set_sprite(Resources::Load<Sprite>((hammer ? "Sprites/Hammer/" : "Sprites/Swords/") + id));
        // One Image serves both kinds, so size, position and scale are set on every draw;
        // otherwise a hammer's 2.5 scale would carry over to a weapon shown next.
        const float scale = hammer ? kHammerIconScale : kSwordIconScale;
        Transform* t = icon->transform();
        if (RectTransform* rect = icon->rectTransform()) rect->set_sizeDelta(hammer ? kHammerIconSize : kSwordIconSize);
        t->set_localPosition(hammer ? kHammerIconPosition : kSwordIconPosition);
        t->set_localScale({scale, scale, 1.0f});
    }
    if (LocalizedText* effect = effectText.get()) {
        effect->transform()->set_localPosition(hammer ? kHammerEffectPosition : kSwordEffectPosition);
        // Entry 0 is tested before the kind, so the first weapon and the first hammer both get the
        // no-effect term.
        effect->SetTerm(k == 0 ? kNoEffectTerm : hammer ? kHammerEffectTerm : kSwordEffectTerm);
    }
    if (LocalizedText* name = nameText.get()) name->SetTerm((hammer ? "HammerName" : "SwordName") + id);
    if (Button* button = equipCostumeButton.get()) {
        button->gameObject()->SetActive(hammer);
        if (hammer) {
            // No costume is stored as -1, which matches no entry, so the button then offers to
            // equip whichever hammer is shown.
            const bool worn = SaveManager::data.hammerCostumeIndex == k;
            if (auto* image = button->GetComponent<Image>()) image->set_color(worn ? kUnequipColor : Color::White());
            if (LocalizedText* label = equipCostumeButtonText.get()) label->SetTerm(worn ? kUnequipTerm : kEquipTerm);
        }
    }
    // The hammer list's costume mark follows the record. A list never shown has nothing to
    // redraw, and building it here, hidden, would build it twice.
    if (ListItemManagerScript* list = hammerListItemManager.get(); list != nullptr && list->isInit) {
        list->ReInit(EnvVar::hammerCount);
    }
}

void CollectionDetail_Popup::SetHammerCostume() {
    // A press during the close's shrink would toggle the choice back.
    if (!IsHammer() || !IsOpen()) return;
    SoundManager::PlaySFX(kPopSound);
    PlayerDataClass& data = SaveManager::data;
    const std::int32_t k = parsedArgs.collectionId;
    // A toggle: with tier 3 worn, pressing on 3 stores -1, while pressing on 5 stores 5 and so
    // replaces the old choice.
    data.hammerCostumeIndex = data.hammerCostumeIndex == k ? -1 : k;
    // Saved at once: the choice would otherwise wait for whatever saves next, and a quit
    // before that would lose it.
    SaveManager::Save();
    if (CharacterManager::instance) CharacterManager::instance->UpdateHammerImage();
    // Besides the dialog, this redraws an already built hammer list, moving its costume mark to
    // the new choice.
    UpdateUI();
    HidePopup();
}

void CollectionDetail_Popup::HidePopup() {
    // A second press while the dialog is closing neither repeats the sound nor asks for another
    // hide.
    if (!IsOpen()) return;
    SoundManager::PlaySFX(kPopSound, true);
    if (PopupManager::instance) PopupManager::instance->HidePopup(GameScenePopupIndex::CollectionDetail_Popup, true);
}
