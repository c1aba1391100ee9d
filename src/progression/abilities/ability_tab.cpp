/*
 * Runs the abilities view: it shows what a reroll costs, asks first when a rare slot is at stake,
 * pays, draws, and plays the result slot by slot. Data changes at once and the pictures follow:
 * ExecuteRerollAbility deducts the price, rolls and saves before it starts the routine whose
 * flashes refresh the panels. Switching the view on starts a show-in routine of its own. Both
 * routines work on the same panels, so a reroll stops the show-in first.
 */
#include "progression/abilities/ability_tab.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "assist/sound_manager.h"
#include "assist/to_string_with_unit.h"
#include "assist/wait_for_second_pooler.h"
#include "base/log.h"
#include "base/random.h"
#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "progression/abilities/ability_item.h"
#include "rules/ability_rules.h"
#include "ui/popup_action.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using Brannoc::Assist::SoundManager;
using Brannoc::Assist::WaitForSecondPooler;

namespace {

// The record's slot, or an empty one where the list does not reach.
AbilitySlot ShownRecordSlot(std::size_t index) {
    const std::vector<AbilitySlot>& slots = SaveManager::data.abilityList;
    return index < slots.size() ? Rules::AbilityShownSlot(slots[index]) : AbilitySlot{};
}

// Ranks 3 and 4, the ones worth asking about before they are drawn again.
constexpr std::int32_t kFirstRareRank = 3;

}  // namespace

void AbilityTab::Awake() {
    RequireWire(static_cast<bool>(rerollButton), "AbilityTab", "rerollButton");
    RequireWire(static_cast<bool>(costText), "AbilityTab", "costText");
    // A mismatch is only logged: ItemAt gives null for a missing panel, and both routines skip
    // null ones.
    if (abilityItems.size() != static_cast<std::size_t>(Rules::kAbilitySlotCount)) {
        Engine::Log::Warning("AbilityTab: {} slot panels set; the record has {} ability slots", abilityItems.size(),
                             Rules::kAbilitySlotCount);
    }
}

void AbilityTab::OnEnable() { StartDirection(); }

AbilityItem* AbilityTab::ItemAt(std::size_t index) const {
    return index < abilityItems.size() ? abilityItems[index].get() : nullptr;
}

void AbilityTab::UpdateUI() {
    const PlayerDataClass& data = SaveManager::data;
    const std::int32_t locked = Rules::AbilityLockedCount(data.abilityList);
    const std::optional<std::int32_t> price = Rules::AbilityRerollPrice(locked);
    const bool gems = Rules::AbilityRerollUsesGems(locked);
    // With four locks the price is in gems, so only data.gem counts here, however much altagra is
    // held.
    const std::int32_t held = gems ? data.gem : data.altagra;
    // Six locks leave nothing to roll: the price shows as 0 and the button stays off.
    const bool canReroll = price.has_value() && held >= *price;

    if (Engine::Text* text = costText.get()) {
        text->set_text(Brannoc::Assist::ToStringWithUnit::GetValueWithUnit(static_cast<double>(price.value_or(0))));
        text->set_color(canReroll ? kAffordableColor : kUnaffordableColor);
    }
    if (Engine::Image* icon = costIconImage.get()) icon->set_sprite(gems ? gemSprite : altagraSprite);
    if (Engine::Button* button = rerollButton.get()) button->set_interactable(canReroll);
}

void AbilityTab::ShowEffectsInfo() {
    if (PopupManager::instance == nullptr) {
        Engine::Log::Warning("AbilityTab: no PopupManager to show the abilities' information");
        return;
    }
    PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup,
                                  PopupTermList{kInfoTitleTerm, kInfoContextTerm, kInfoWidth, kInfoHeight}, true);
}

void AbilityTab::RerollAbilityButtonTouched() {
    SoundManager::PlaySFX(kRerollSound);
    bool rareAtStake = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Rules::kAbilitySlotCount); ++i) {
        const AbilitySlot slot = ShownRecordSlot(i);
        // Locked slots are not drawn again: a locked rank 4 asks nothing, an unlocked rank 3 does.
        if (!slot.locked && slot.rank >= kFirstRareRank) rareAtStake = true;
    }
    if (!rareAtStake) {
        ExecuteRerollAbility();
        return;
    }
    if (PopupManager::instance == nullptr) {
        // A rare slot is never drawn again without the player's yes.
        Engine::Log::Warning("AbilityTab: no PopupManager to confirm rerolling a rank 3 or 4 ability; not rerolled");
        return;
    }
    // The reroll goes to the popup as its action, so nothing is paid before the answer.
    PopupManager::instance->Popup(GameScenePopupIndex::TwoWay_Popup,
                                  PopupTermList{kRerollHighTitleTerm, kRerollHighContextTerm}, true,
                                  PopupAction::Bind(this, &AbilityTab::ExecuteRerollAbility));
}

void AbilityTab::ExecuteRerollAbility() {
    PlayerDataClass& data = SaveManager::data;
    // Locks, price and currency are worked out again from the record, because the call may come
    // from the popup, some time after the button was last refreshed.
    const std::int32_t locked = Rules::AbilityLockedCount(data.abilityList);
    const std::optional<std::int32_t> price = Rules::AbilityRerollPrice(locked);
    // All six locked: nothing to roll, and the table's price of 0 must not buy a reroll.
    if (!price) return;
    // A reference into the record, so the subtraction below is the payment itself: 50 held at a
    // price of 30 leaves 20.
    std::int32_t& held = Rules::AbilityRerollUsesGems(locked) ? data.gem : data.altagra;
    if (held < *price) return;
    held -= *price;

    // A show-in still under way would hide panels that the flashes are about to play on.
    if (startDirectionHandle) {
        StopRoutine(startDirectionHandle);
        // The show-in hides the panels before it reveals them one by one; stopped midway, it would
        // leave the later ones hidden.
        for (const Engine::Ref<AbilityItem>& item : abilityItems) {
            if (item) item->gameObject()->SetActive(true);
        }
    }

    // The rules take their randomness from these two functions, one for floats and one for
    // integers. The result lists the slots that were drawn, which the flashes then follow.
    const std::vector<std::int32_t> rolled = Rules::RerollAbilities(
        data.abilityList, [](float a, float b) { return Engine::Random::Range(a, b); },
        [](std::int32_t a, std::int32_t b) { return Engine::Random::Range(a, b); });
    // The totals are recomputed before the save and the screen refresh, so that both work with the
    // new abilities.
    data.UpdateAbilityEffect();
    SaveManager::Save();
    if (UpgradeTabManager::instance != nullptr) UpgradeTabManager::instance->UpdateUI();
    UpdateUI();

    // A second reroll can come while the first one's flashes still run; two routines would animate
    // the same panels.
    StopRoutine(rerollHandle);
    rerollHandle = StartRoutine(RerollAbilityDirectionRoutine(rolled));
}

void AbilityTab::StartDirection() {
    UpdateUI();
    // Switching the view on again restarts the show-in from the first panel instead of running two
    // side by side.
    StopRoutine(startDirectionHandle);
    startDirectionHandle = StartRoutine(StartDirectionRoutine());
}

Engine::Routine AbilityTab::StartDirectionRoutine() {
    for (const Engine::Ref<AbilityItem>& item : abilityItems) {
        if (!item) continue;
        item->UpdateUI();
        // The panels are refreshed and hidden in one pass with no wait in it, so none stays
        // visible ahead of its turn.
        item->gameObject()->SetActive(false);
    }
    for (std::size_t i = 0; i < abilityItems.size(); ++i) {
        AbilityItem* item = ItemAt(i);
        if (item == nullptr) continue;
        item->gameObject()->SetActive(true);
        item->PlayStartAnimation();
        // Kind 3 is followed by a pause of 0.1 seconds, kind 2 by 0.05. The pause comes after the
        // panel, so the first one appears without delay.
        const float wait = item->shownSlot().kind > 2 ? kLongShowDelay : kShowDelay;
        co_await WaitForSecondPooler::GetWaitForRealSeconds(wait);
    }
}

// The list is taken by value because the routine goes on after the caller's own list is gone.
Engine::Routine AbilityTab::RerollAbilityDirectionRoutine(std::vector<std::int32_t> rolled) {
    for (const std::int32_t index : rolled) {
        const auto slotIndex = static_cast<std::size_t>(index);
        // The record already holds the new draw, so the pause announces the result: a new rank 3
        // waits 0.3 seconds, a new rank 1 only 0.05.
        const float wait = ShownRecordSlot(slotIndex).rank >= kFirstRareRank ? kRareFlashDelay : kFlashDelay;
        co_await WaitForSecondPooler::GetWaitForRealSeconds(wait);
        AbilityItem* item = ItemAt(slotIndex);
        if (item == nullptr) continue;
        item->PlayFlashAnimation();
        // The values change only now, under the flash that has just started.
        item->UpdateUI();
    }
    rerollHandle = {};
}
