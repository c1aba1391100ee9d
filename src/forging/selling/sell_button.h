#pragma once

#include "engine/objects/component.h"

// The sell button of the forging screen: sells the current weapon through the 10x dialog.
class SellButton : public Engine::Component {
public:
    // Bound to the button's click.
    void SellSword();
};
