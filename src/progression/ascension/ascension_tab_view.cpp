/*
 * Fills the ascension view from the live record on each enable and turns a button press into an
 * ascension in two steps. The press only opens a two-way popup that carries TryAscension as its
 * bound action; that action hides the tab and hands over to the direction panel. Requirement and
 * payout both come from Rules, so the view computes neither itself.
 */
#include "progression/ascension/ascension_tab_view.h"

#include <string>

#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/number_format.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "progression/ascension/ascension_direction_panel.h"
#include "progression/ascension/ascension_tab.h"
#include "rules/ascension_rules.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using namespace Engine;

std::int32_t AscensionTabView::GetFragmentCountForAscension() {
    return Rules::FragmentCountForAscension(SaveManager::data);
}

void AscensionTabView::Awake() {
    // The other references may stay unwired: UpdateUI and TryAscension skip a null one.
    RequireWire(static_cast<bool>(ascensionButton), className(), "ascensionButton");
    RequireWire(static_cast<bool>(directionPanel), className(), "directionPanel");
}

void AscensionTabView::OnEnable() { UpdateUI(); }

void AscensionTabView::UpdateUI() {
    const PlayerDataClass& data = SaveManager::data;
    const std::int32_t required = GetFragmentCountForAscension();
    if (Image* hammer = hammerImage.get()) {
        // Integer division gives one picture per ten levels: hammerLevel 37 loads
        // "Sprites/Hammer/3".
        hammer->set_sprite(Resources::Load<Sprite>("Sprites/Hammer/" + std::to_string(data.hammerLevel / 10)));
    }
    if (Text* altagra = getAltagraCountText.get()) {
        altagra->set_text(NumberFormat::Format(Rules::AscensionAltagraPayout(data), 0));
    }
    if (LocalizedText* count = ascensionCount.get())
        count->SetParam("value", NumberFormat::Format(data.ascensionCount, 0));
    if (LocalizedText* needed = requiredFragmentCount.get())
        needed->SetParam("value", NumberFormat::Format(required, 0));
    // Holding exactly the required number is enough: with 30 required, 30 enables the button and
    // 29 does not.
    if (Button* button = ascensionButton.get()) button->set_interactable(data.weaponFragment >= required);
}

void AscensionTabView::OnAscensionButtonPressed() {
    PopupManager* popups = PopupManager::instance;
    // Without a popup manager the press does nothing, rather than ascend unconfirmed.
    if (popups == nullptr) return;
    popups->Popup(GameScenePopupIndex::TwoWay_Popup, PopupTermList{kConfirmTitleTerm, kConfirmContextTerm}, true,
                  PopupAction::Bind(this, &AscensionTabView::TryAscension));
}

void AscensionTabView::TryAscension() {
    if (AscensionTab* tab = ascensionTab.get()) tab->HideTab();
    if (AscensionDirection_Panel* panel = directionPanel.get()) panel->StartDirection();
}
