/*
 * Works out a node's state from its prerequisites and its own answers, then shows it on the panel,
 * the icon and the lines leaving the node. Nothing is cached, so a change shows only after another
 * refresh.
 */
#include "ui/tree/tree_line_item.h"

#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "ui/tree/tree_line_line.h"
#include "ui/tree/tree_line_manager.h"

void TreeLineItem::Init() { UpdatePanelImage(); }

bool TreeLineItem::GetIsPrevBought() const {
    for (const auto& prev : prevItems) {
        if (!prev || !prev->GetIsBought()) return false;
    }
    return true;
}

TreeLineItem::PanelState TreeLineItem::GetPanelState() const {
    // Asked first, so a bought node stays bought even when a prerequisite is missing.
    if (GetIsBought()) return PanelState::bought;
    if (!GetIsPrevBought()) return PanelState::prevLocked;
    return GetCanBuy() ? PanelState::canBuy : PanelState::prevUnlocked;
}

TreeLineManager* TreeLineItem::GetLineManager() const { return treeLineManager.get(); }

void TreeLineItem::UpdatePanelImage() {
    // Back to white first, since the tint of a locked node would otherwise outlast its unlocking.
    if (panelImage) panelImage->set_color(Engine::Color::White());
    if (iconImage) iconImage->set_color(Engine::Color::White());

    // Done before the panel check, so a node without a panel image still lights its lines.
    if (TreeLineManager* manager = GetLineManager()) {
        const bool lit = GetLinesActivated();
        for (TreeLineLine* line : manager->GetNextLines(itemId)) line->SetActivated(lit);
    }

    if (!RequireWire(static_cast<bool>(panelImage), "TreeLineItem", "panelImage")) return;
    switch (GetPanelState()) {
        case PanelState::bought:
            panelImage->set_sprite(boughtPanel);
            break;
        case PanelState::prevLocked:
            panelImage->set_sprite(cannotBuyPrevLockedPanel);
            panelImage->set_color(unactivatedColor);
            if (iconImage) iconImage->set_color(unactivatedColor);
            break;
        case PanelState::canBuy:
            panelImage->set_sprite(canBuyPanel);
            break;
        case PanelState::prevUnlocked:
            panelImage->set_sprite(cannotBuyPrevUnlockedPanel);
            break;
    }
}
