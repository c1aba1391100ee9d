#pragma once

#include <string_view>

#include "base/math.h"
#include "base/object.h"
#include "ui/tree/tree_line_item.h"

namespace Engine {
class Image;
}  // namespace Engine

// One star of a constellation chart. It only shows: whether its constellation has points
// to spend (GetCanBuy) and whether it was bought; touching it does nothing, and nothing
// buys it. Its id is the constellation id, '_' and its number in the chart.
class ConstellationTabItem : public TreeLineItem {
public:
    // The star's tint by state over its white picture; a locked star takes unactivatedColor.
    Engine::Color canBuyColor{1.0f, 0.84f, 0.32f, 1.0f};
    Engine::Color prevUnlockedColor{0.78f, 0.84f, 1.0f, 0.8f};
    Engine::Color boughtColor = Engine::Color::White();
    // Optional halo behind the star, in the star's state colour at glowAlpha; off while locked.
    Engine::Ref<Engine::Image> glowImage;
    float canBuyGlowAlpha = 0.75f;
    float otherGlowAlpha = 0.25f;

    // The constellation a node id belongs to: the part before its first '_' (the whole id
    // when it has none).
    static std::string_view GetConstellationId(std::string_view itemId);

    // The id is in the record's constellationBought.
    bool GetIsBought() const override;
    // The node's constellation has more than 0 points.
    bool GetCanBuy() const override;
    // The tree's panel, then this chart's tints.
    void UpdatePanelImage() override;

    // The node's press: a constellation star grants nothing and costs nothing.
    void OnTouched() {}
};
