#pragma once

#include "engine/objects/component.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/ui_event.h"

namespace Engine {

// Hands the pointer events of its object to listeners, for controls whose behaviour is
// wired in the scene (press-and-hold, picture swap). Like any click handler it takes the
// clicks of its object and of children that have no click handler of their own.
class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerExitHandler,
                     public PointerClickHandler {
public:
    UIEvent<const PointerEventData&> onPointerDown;
    UIEvent<const PointerEventData&> onPointerUp;
    UIEvent<const PointerEventData&> onPointerExit;
    UIEvent<const PointerEventData&> onPointerClick;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace Engine
