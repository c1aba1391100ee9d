/*
 * Draws one star of the chart from the live save record. The bought list and the constellation's
 * points answer the two state queries, and the resulting panel state picks the tint of the panel
 * and its glow. The code here only reads the record.
 */
#include "progression/constellation/constellation_tab_item.h"

#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"

std::string_view ConstellationTabItem::GetConstellationId(std::string_view itemId) {
    // For "lyra_3" this gives "lyra"; without '_', find returns npos and substr keeps the whole
    // id. The result points into the caller's characters and must not outlive them.
    return itemId.substr(0, itemId.find('_'));
}

bool ConstellationTabItem::GetIsBought() const { return SaveManager::data.constellationBought.Contains(itemId); }

bool ConstellationTabItem::GetCanBuy() const {
    return SaveManager::data.GetConstellationPoint(GetConstellationId(itemId)) > 0;
}

void ConstellationTabItem::UpdatePanelImage() {
    TreeLineItem::UpdatePanelImage();
    const PanelState state = GetPanelState();
    Engine::Color tint = unactivatedColor;
    switch (state) {
        case PanelState::bought:
            tint = boughtColor;
            break;
        case PanelState::canBuy:
            tint = canBuyColor;
            break;
        case PanelState::prevUnlocked:
            tint = prevUnlockedColor;
            break;
        case PanelState::prevLocked:
            break;  // the tree has dimmed it already
    }
    if (Engine::Image* panel = panelImage.get()) panel->set_color(tint);
    if (Engine::Image* glow = glowImage.get()) {
        glow->gameObject()->SetActive(state != PanelState::prevLocked);
        // Only the alpha is replaced, and only now: the panel above has already taken the tint
        // with the alpha of its state colour.
        tint.a = state == PanelState::canBuy ? canBuyGlowAlpha : otherGlowAlpha;
        glow->set_color(tint);
    }
}
