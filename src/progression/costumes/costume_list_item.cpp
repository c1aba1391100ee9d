/*
 * Draws one costume of the shop's list from the save record and carries out its purchase and its
 * wearing. A purchase runs in two steps: the press checks the record and opens a question, and the
 * confirmation checks again, pays, saves and refreshes the views. Between the two the entry may
 * change or vanish, so the confirmation works from a copied costume number and handles it tests.
 * Wearing needs no question and rebuilds the list at once.
 */
#include "progression/costumes/costume_list_item.h"

#include <optional>
#include <string>

#include "assist/global_event_module.h"
#include "assist/global_event_module_event_names.h"
#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/saves/save_manager.h"
#include "effects/gem_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/number_format.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/attempt/character_manager.h"
#include "forging/durability/sword_durability_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "rules/costume_rules.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using namespace Engine;
using Brannoc::Assist::GlobalEventModule;
using Brannoc::Assist::GlobalEventModule_EventNames;
using Brannoc::Assist::SoundManager;
using Rules::CostumePurchaseCheck;
using Rules::CostumeStatus;

namespace {

constexpr const char* kNotEnoughTitle = "NotEnoughGemTitle";
constexpr const char* kNotEnoughContent = "NotEnoughGemContent";
constexpr const char* kAskTitle = "AreYouSureToBuyTitle";
constexpr const char* kAskContent = "AreYouSureToBuyContext";

// An entry without this button wired is simply skipped.
void Show(const Ref<Button>& button, bool shown) {
    if (Button* b = button.get()) b->gameObject()->SetActive(shown);
}

void AlertNotEnoughGems() {
    if (PopupManager* popups = PopupManager::instance) {
        popups->Popup(GameScenePopupIndex::Alert_Popup, PopupTermList{kNotEnoughTitle, kNotEnoughContent});
    }
}

}  // namespace

void CostumeListItem::SetId(std::int32_t _myId, ListItemManagerScript* _listManager) {
    // UpdateUI takes no id and reads myId, so the base class must receive the new id before the
    // redraw.
    ListItemParentScript::SetId(_myId, _listManager);
    UpdateUI();
}

void CostumeListItem::UpdateUI() {
    const std::int32_t i = myId;
    // The status is read once, and each of its values shows at most one of the purchase button,
    // the wear button and the worn mark.
    const CostumeStatus status = Rules::GetCostumeStatus(SaveManager::data, i);
    Show(purchaseButton, status == CostumeStatus::NotOwned);
    Show(equipButton, status == CostumeStatus::Owned);
    if (GameObject* worn = equipedObject.get()) worn->SetActive(status == CostumeStatus::Worn);

    // The price is written whatever the status; an id without a price gets 0 instead of reading an
    // empty optional.
    if (Text* cost = costumeCostText.get()) cost->set_text(NumberFormat::Format(Rules::CostumePrice(i).value_or(0), 0));

    // The id alone selects the art and the texts: costume 3 loads head, body and leftArm from
    // Sprites/Characters/3 and uses the terms CostumeName3 and CostumeEffect3.
    const std::string folder = "Sprites/Characters/" + std::to_string(i);
    if (Image* head = headImage.get()) head->set_sprite(Resources::Load<Sprite>(folder + "/head"));
    if (Image* body = bodyImage.get()) body->set_sprite(Resources::Load<Sprite>(folder + "/body"));
    if (Image* arm = armImage.get()) arm->set_sprite(Resources::Load<Sprite>(folder + "/leftArm"));

    if (LocalizedText* name = costumeNameText.get()) name->SetTerm("CostumeName" + std::to_string(i));
    if (LocalizedText* effect = effectText.get()) effect->SetTerm("CostumeEffect" + std::to_string(i));
}

void CostumeListItem::PurchaseCostume() {
    SoundManager::PlaySFX(kPurchaseSound, true);
    // The question may outlive what this entry shows: the list recycles entries.
    const std::int32_t costume = myId;
    // Only Allowed goes on to the question. Nothing is paid or reserved here, which is why
    // ConfirmPurchase has to repeat the check.
    switch (Rules::CheckCostumePurchase(SaveManager::data, costume)) {
        case CostumePurchaseCheck::NotEnoughGems:
            AlertNotEnoughGems();
            return;
        case CostumePurchaseCheck::AlreadyOwned:
        case CostumePurchaseCheck::NoSuchCostume:
            Log::Warning("CostumeListItem: costume {} is not for sale", costume);
            return;
        case CostumePurchaseCheck::Allowed:
            break;
    }
    PopupManager* popups = PopupManager::instance;
    // Without a popup there is no way to confirm, so the purchase is dropped, not made unasked.
    if (popups == nullptr) {
        Log::Warning("CostumeListItem: no PopupManager to ask whether to buy costume {}", costume);
        return;
    }
    // The callback gets handles in place of this, because ConfirmPurchase must be able to find out
    // that the entry or the list has gone.
    Ref<CostumeListItem> entry = this;
    Ref<ListItemManagerScript> list = listManager;
    popups->Popup(GameScenePopupIndex::TwoWay_Popup, PopupTermList{kAskTitle, kAskContent}, true,
                  [entry, list, costume] { ConfirmPurchase(entry, list, costume); });
}

// Static, so that it can finish the purchase when the entry that asked no longer exists.
void CostumeListItem::ConfirmPurchase(const Ref<CostumeListItem>& entry, const Ref<ListItemManagerScript>& list,
                                      std::int32_t costume) {
    // Checked again: gems may have been spent, or the costume bought, since the question.
    switch (Rules::CheckCostumePurchase(SaveManager::data, costume)) {
        case CostumePurchaseCheck::Allowed:
            break;
        case CostumePurchaseCheck::NotEnoughGems:
            Log::Info("CostumeListItem: gems fell short of costume {} before the purchase was confirmed", costume);
            AlertNotEnoughGems();
            return;
        case CostumePurchaseCheck::AlreadyOwned:
        case CostumePurchaseCheck::NoSuchCostume:
            Log::Info("CostumeListItem: costume {} was owned before the purchase was confirmed", costume);
            return;
    }
    SoundManager::PlaySFX(kPaidSound, true);

    PlayerDataClass& data = SaveManager::data;
    Rules::BuyCostume(data, costume);
    // The purchase is saved before any view is touched, so the steps below work from a record that
    // already holds it.
    SaveManager::Save();

    // Owning a costume gives its bonus even when it is not worn, so the forging screen and the
    // maximum durability are brought up to date now, not when the costume is put on.
    if (UpgradeTabManager* screen = UpgradeTabManager::instance) screen->UpdateUI();
    if (SwordDurabilityManager* durability = SwordDurabilityManager::instance) {
        // The durability call reports no result, so the value is compared around it through data,
        // which refers to the live record. Going from 3 to 4 saves a second time; staying at 3
        // does not.
        const std::int32_t before = data.swordDurability;
        durability->UpdateSwordMaxDurabilityAndAddDurability();
        // The heart just added would otherwise be lost to a quit before the next save.
        if (data.swordDurability != before) SaveManager::Save();
    }

    // The entry may have been recycled to another costume, or rebuilt away, while the
    // question was open: then the whole list is redrawn and the coins go to it.
    CostumeListItem* self = entry.get();
    // The null test must come first. An entry that asked about costume 4 and now shows costume 9
    // counts as another entry, although the object still exists.
    const bool sameEntry = self != nullptr && self->myId == costume;
    if (!sameEntry) {
        if (ListItemManagerScript* manager = list.get()) manager->ReInit(Rules::CostumeCount());
    }
    if (GemUIText* gems = GemUIText::instance) {
        // The coins fly to the entry's preview if it still shows this costume and has a head
        // picture, otherwise to the list; with neither left, the target stays null.
        Transform* target = nullptr;
        if (sameEntry && self->headImage) {
            target = self->headImage->transform()->parent();
        } else if (ListItemManagerScript* manager = list.get()) {
            target = manager->transform();
        }
        gems->ConsumeMoney(target);
    }
    // No ReInit ran in this case, so the entry has to redraw itself to replace its purchase
    // button.
    if (sameEntry) self->UpdateUI();

    // Raised last, so listeners find the record changed and the views already refreshed.
    GlobalEventModule::EmitEvent(GlobalEventModule_EventNames::InGame::OnCostumeBought);
}

void CostumeListItem::EquipCostume() {
    const std::int32_t costume = myId;
    // Only a costume not owned is refused. A call for the costume already worn passes, saves the
    // same index again and rebuilds the list.
    if (Rules::GetCostumeStatus(SaveManager::data, costume) == CostumeStatus::NotOwned) return;
    SaveManager::data.playerCostumeIndex = costume;
    SaveManager::Save();
    // LoadCostume takes no argument, so the new index has to be in the record before this call.
    if (CharacterManager* blacksmith = CharacterManager::instance) blacksmith->LoadCostume();
    // Rebuilding destroys this entry with the others: nothing of it is read afterwards.
    if (ListItemManagerScript* manager = listManager.get()) manager->ReInit(Rules::CostumeCount());
    // kWearSound is a static constant, so this line reads nothing of the entry that the rebuild
    // may have destroyed.
    SoundManager::PlaySFX(kWearSound, true);
}
