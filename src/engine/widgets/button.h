#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace Engine {

// A control that runs its click listeners when tapped: pressed and released over it while
// it accepts presses. A drag that starts on it cancels the click.
class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace Engine
