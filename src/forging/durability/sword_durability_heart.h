#pragma once

#include "engine/objects/component.h"

// One heart of the durability row. Its first two children are the left and right halves
// of a full heart, each with a 2D body that rests (no gravity) until the heart breaks.
class SwordDurabilityHeart : public Engine::Component {
public:
    // Throws the halves apart, spinning and falling, and removes them 3 s later; the heart
    // object itself stays as an empty place until the row is rebuilt.
    void Break();

private:
    Engine::Routine RemoveHalvesLater();
};
