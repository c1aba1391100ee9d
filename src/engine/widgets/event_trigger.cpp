/*
 * Forwards each pointer callback to the matching public event, passing the data on unchanged, so
 * listeners see the same positions the handler got.
 */
#include "engine/widgets/event_trigger.h"

namespace Engine {

void EventTrigger::OnPointerDown(const PointerEventData& event) { onPointerDown.Invoke(event); }

void EventTrigger::OnPointerUp(const PointerEventData& event) { onPointerUp.Invoke(event); }

void EventTrigger::OnPointerExit(const PointerEventData& event) { onPointerExit.Invoke(event); }

void EventTrigger::OnPointerClick(const PointerEventData& event) { onPointerClick.Invoke(event); }

}  // namespace Engine
