/*
 * Shows one shop item and sells it for altagra. PopupStart copies the touch's arguments into
 * parsedArgs, which the display and the purchase then work from, while ownership and altagra are
 * read live from SaveManager::data. PurchaseItem charges and saves first, then refreshes the
 * screens that depend on the item, and closes the dialog last.
 */
#include "progression/items/ascension_item_detail_popup.h"

#include <any>
#include <string>

#include "assist/sound_manager.h"
#include "assist/to_string_with_unit.h"
#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/durability/sword_durability_manager.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "progression/items/altagra_shop_item_lines_manager.h"
#include "ui/popup_manager.h"

using Brannoc::Assist::SoundManager;

void AscensionItemDetail_Popup::Awake() {
    // The purchase closes the dialog as the effect starts: inside the dialog it would
    // shrink away with it. It moves beside the dialog, keeping its place over the icon
    // (both are placed from the middle of their parents, and the dialog fills none).
    Engine::ParticleSystem* particle = boughtParticle.get();
    Engine::Transform* parent = transform()->parent();
    // Only an effect that is still a direct child of the dialog is moved, so one already placed
    // elsewhere stays put.
    if (particle == nullptr || parent == nullptr || particle->transform()->parent() != transform()) return;
    Engine::RectTransform* effect = particle->gameObject()->rectTransform();
    Engine::RectTransform* dialog = gameObject()->rectTransform();
    if (effect == nullptr || dialog == nullptr) return;
    // Taken before the parent changes, while both positions still have their old meaning: an
    // effect at (10, 40) in a dialog at (0, -100) lands at (10, -60).
    const Engine::Vector2 at = effect->anchoredPosition() + dialog->anchoredPosition();
    effect->SetParent(parent, false);
    // One place after the dialog among its siblings, so the effect is drawn over it.
    effect->SetSiblingIndex(transform()->GetSiblingIndex() + 1);
    effect->set_anchoredPosition(at);
}

void AscensionItemDetail_Popup::PopupStart() {
    PopupObjectParent::PopupStart();
    // The pointer form of any_cast yields null for a missing or different argument type instead of
    // throwing.
    const auto* args = std::any_cast<AscensionItemDetail_PopupArguments>(&myArgs);
    if (args == nullptr) {
        Engine::Log::Error("AscensionItemDetail_Popup: opened without the item's arguments; nothing can be bought");
        // Drops the item of an earlier opening; the empty id that remains makes PurchaseItem
        // return at once.
        parsedArgs = {};
    } else {
        parsedArgs = *args;
    }
    if (titleText) titleText->SetTerm(kTitleTermPrefix + parsedArgs.itemId);
    if (effectText) effectText->SetTerm(kEffectTermPrefix + parsedArgs.itemId);
    if (iconImage) iconImage->set_sprite(parsedArgs.iconSprite);
    if (costText) costText->set_text(Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(parsedArgs.cost));
    UpdateActivateStatus();
}

void AscensionItemDetail_Popup::HidePopup() {
    SoundManager::PlaySFX(kCloseSound, true);
    if (PopupManager::instance) PopupManager::instance->HidePopup(GameScenePopupIndex::AscensionItemDetail_Popup, true);
}

bool AscensionItemDetail_Popup::IsOwned() const { return SaveManager::data.GetAscensionItemEnabled(parsedArgs.itemId); }

void AscensionItemDetail_Popup::UpdateActivateStatus() {
    // All three are switched off first, so nothing from the previous item stays visible and the
    // chain below turns on at most one.
    if (buyButton) buyButton->gameObject()->SetActive(false);
    if (alreadyOwnedObject) alreadyOwnedObject->SetActive(false);
    if (youCantBuyItYetObject) youCantBuyItYetObject->SetActive(false);

    // Ownership first: an item owned under an older tree is owned whatever it needs now.
    if (IsOwned()) {
        if (alreadyOwnedObject) alreadyOwnedObject->SetActive(true);
    } else if (!parsedArgs.isPrevActivated) {
        if (youCantBuyItYetObject) youCantBuyItYetObject->SetActive(true);
    } else if (buyButton) {
        buyButton->gameObject()->SetActive(true);
        // Prerequisites come from the touch, but the altagra is compared live, so calling this
        // again after a change corrects the button.
        buyButton->set_interactable(SaveManager::data.altagra >= parsedArgs.cost);
    }
}

void AscensionItemDetail_Popup::PurchaseItem() {
    PlayerDataClass& data = SaveManager::data;
    // Repeats the conditions that the display expresses by hiding the button, so the charge does
    // not depend on what is on screen.
    if (parsedArgs.itemId.empty() || IsOwned() || !parsedArgs.isPrevActivated) return;
    if (data.altagra < parsedArgs.cost) return;

    data.altagra -= parsedArgs.cost;
    data.altagraShopItemBought.Add(parsedArgs.itemId);
    // Payment and ownership reach the save together, before any refresh runs.
    SaveManager::Save();

    UpdateActivateStatus();
    // Needs the item in the record already, because the shop's items read their ownership from
    // there.
    if (AltagraShopItemLinesManager* shop = AltagraShopItemLinesManager::instance) shop->UpdateAltagraShopItemStatus();
    SoundManager::PlaySFX(kBuySound);

    if (UpgradeTabManager::instance) UpgradeTabManager::instance->UpdateUI();
    if (SwordDurabilityManager::instance) {
        // Copied before the call so the change can be seen afterwards; data refers to the live
        // record, so a maximum going from 3 to 4 shows up in the comparison and triggers a second
        // save.
        const std::int32_t maximum = data.swordMaxDurability;
        const std::int32_t durability = data.swordDurability;
        SwordDurabilityManager::instance->UpdateSwordMaxDurabilityAndAddDurability();
        // A heart gained at once must not be lost by a quit before the next save.
        if (data.swordMaxDurability != maximum || data.swordDurability != durability) SaveManager::Save();
    }

    if (Engine::ParticleSystem* particle = boughtParticle.get()) {
        particle->gameObject()->SetActive(true);
        particle->Play();
    }
    if (ascensionTabGroup) ascensionTabGroup->UpdateButtonLockStatus();
    // Closes the slot directly, since this class's own HidePopup would add the close sound to the
    // purchase sound.
    if (PopupManager::instance) PopupManager::instance->HidePopup(GameScenePopupIndex::AscensionItemDetail_Popup, true);
}
