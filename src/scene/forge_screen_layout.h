#pragma once

#include "base/math.h"
#include "engine/objects/component.h"

// Lays the forging screen out for any canvas size (the UI scale changes it). The builders
// place its controls in the units of the 1080 x 1920 reference canvas; at the first frame
// each direct child with a point anchor is anchored anew by where it sits there: a control
// near the top edge keeps its distance from the top, one near the bottom its distance
// from the bottom, one in between keeps its share of the height between those bands; and
// across, a control in the left or right third keeps its distance from that side, one in
// the middle its distance from the centre. A canvas shorter than minHeight would crowd
// the controls into each other, so the screen is then laid out in a box minHeight tall
// and drawn smaller to fill the canvas: its controls grow less than the rest of the
// interface. Sits on the screen's object, a child of the canvas.
class ForgeScreenLayout : public Engine::Component {
public:
    static constexpr Engine::Vector2 kReference{1080.0f, 1920.0f};
    // Pivots this close to the top or the bottom edge (reference units) keep that edge.
    float topBand = 620.0f;
    float bottomBand = 700.0f;
    float minHeight = 1700.0f;

    // Where a point anchored control goes: its new anchor and offset for a pivot at
    // referencePoint (from the reference canvas's lower-left corner).
    struct Placement {
        Engine::Vector2 anchor;
        Engine::Vector2 offset;
    };
    Placement PlacementFor(Engine::Vector2 referencePoint) const;
    // The box the screen is laid out in on a canvas of canvasSize, and its scale.
    struct Box {
        Engine::Vector2 size;
        float scale = 1.0f;
    };
    Box BoxFor(Engine::Vector2 canvasSize) const;

    // Anchors every point anchored child anew (once; Awake does it).
    void Reanchor();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void FitBox();
    bool reanchored_ = false;
};
